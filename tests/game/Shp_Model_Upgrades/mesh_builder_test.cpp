// Building a mesh from prepared data: once at the first enabling with data, again on request,
// and the two errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/Wireframe_Mesh/MeshDataBuilder.h"
#include "support/Harness.h"

namespace {

// Keeps the entries whose message mentions the builder, so that a count or an emptiness check is
// not upset by lines from other parts of the engine.
std::vector<engine::CaptureSink::Entry> BuilderLines(const engine::CaptureSink& log) {
    std::vector<engine::CaptureSink::Entry> out;
    for (const auto& e : log.entries) {
        if (e.message.find("MeshDataBuilder") != std::string::npos) out.push_back(e);
    }
    return out;
}

// The smallest complete data set: three corners, one face and a colour per corner. It is shared,
// so a test can hand it to the builder and still compare with it afterwards.
std::shared_ptr<ProcessedMeshData> Triangle() {
    auto d = std::make_shared<ProcessedMeshData>();
    d->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    d->triangles = {0, 1, 2};
    d->colors = {engine::Color32(255, 0, 0), engine::Color32(0, 255, 0), engine::Color32(0, 0, 255)};
    return d;
}

TEST(MeshDataBuilder, BuildsOnceAtTheFirstEnablingAndKeepsThatMesh) {
    kdtest::Harness h;
    engine::GameObject* g = h.rt().CreateGameObject("Hull");
    auto* filter = g->AddComponent<engine::MeshFilter>();
    // Switched off while the builder is added and given its data, so that its first enabling
    // already finds the data.
    g->SetActive(false);
    auto* builder = g->AddComponent<MeshDataBuilder>();
    auto data = Triangle();
    builder->processedData = data;
    g->SetActive(true);
    ASSERT_TRUE(builder->isInitialized);
    // Holding this pointer keeps the first mesh alive, so the later identity checks cannot be
    // fooled by a new mesh at a reused address.
    std::shared_ptr<engine::Mesh> first = filter->sharedMesh();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->vertices(), data->vertices);
    EXPECT_EQ(first->triangles(), data->triangles);
    EXPECT_EQ(first->colors32(), data->colors);

    h.Frames(1);  // the start step finds it built
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(filter->sharedMesh(), first) << "a later enabling does not rebuild";

    // An explicit request builds again although the builder is already initialized.
    builder->ForceReprocess();
    EXPECT_NE(filter->sharedMesh(), first) << "a new mesh replaces the old one";
    EXPECT_EQ(filter->sharedMesh()->triangles(), data->triangles);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST(MeshDataBuilder, WithoutDataItIsSilentUntilAskedToBuild) {
    kdtest::Harness h;
    engine::GameObject* g = h.rt().CreateGameObject("Hull");
    g->AddComponent<engine::MeshFilter>();
    // The object is active here, so the builder is enabled before it has any data.
    auto* builder = g->AddComponent<MeshDataBuilder>();
    h.Frames(1);
    EXPECT_TRUE(BuilderLines(h.log()).empty());
    EXPECT_FALSE(builder->isInitialized);
    // Only now is the missing data an error, and the flag stays false so that the builder does not
    // count as built.
    builder->ForceReprocess();
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "[MeshDataBuilder] No processed data assigned on Hull!"));
    EXPECT_FALSE(builder->isInitialized);
}

TEST(MeshDataBuilder, WithoutAMeshFilterItNamesTheObject) {
    kdtest::Harness h;
    engine::GameObject* g = h.rt().CreateGameObject("Hull");
    // With the data in place before the enabling, the missing filter is the one thing left to
    // complain about.
    g->SetActive(false);
    g->AddComponent<MeshDataBuilder>()->processedData = Triangle();
    g->SetActive(true);
    const auto lines = BuilderLines(h.log());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].message, "[MeshDataBuilder] No MeshFilter component found on Hull!");
    EXPECT_FALSE(g->GetComponent<MeshDataBuilder>()->isInitialized);
}

}  // namespace
