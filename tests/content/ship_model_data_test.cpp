// The prepared ship meshes: what ships is whole and draws as outlines, and a broken file
// stops the start with an error naming the file and the entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/ship_model/ShipModel.h"
#include "engine/data/DataLoader.h"
#include "engine/render/Mesh.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Turns loaded piece data into an engine mesh, so that the tests can ask the engine what it
// accepted and which edges it would draw. Vertices go in first because the triangle indices and
// the colours both refer to them.
engine::Mesh MeshOf(const ProcessedMeshData& d) {
    engine::Mesh mesh;
    mesh.SetVertices(d.vertices);
    mesh.SetTriangles(d.triangles);
    mesh.SetColors32(d.colors);
    return mesh;
}

// Returns the first piece with that name, or null when there is none. The pointer is borrowed from
// the loaded list, so use it before the ship model is loaded again.
const ProcessedMeshData* Named(const std::string& name) {
    for (const auto& p : content::ShipModelPieces()) {
        if (p.data->name == name) return p.data.get();
    }
    return nullptr;
}

TEST(ShipModelData, EveryPartHasWholeMeshesThatDrawAsOutlines) {
    kdtest::Harness h;  // loads the shipped data
    std::vector<int> perPart(content::ShipModelPartCount, 0);
    for (const auto& piece : content::ShipModelPieces()) {
        SCOPED_TRACE(piece.data->name);
        // The part number is used directly as an index, so it must lie from 0 to
        // ShipModelPartCount - 1.
        ++perPart[static_cast<std::size_t>(piece.part)];
        engine::Mesh mesh = MeshOf(*piece.data);
        ASSERT_EQ(mesh.triangles().size(), piece.data->triangles.size()) << "the engine took every triangle";
        ASSERT_EQ(mesh.colors32().size(), piece.data->vertices.size());
        // Each flat face is wired along its outline only: fewer wires than triangle sides.
        EXPECT_LT(mesh.Edges().size(), mesh.triangles().size());
    }
    for (int p = 0; p < content::ShipModelPartCount; ++p)
        EXPECT_GE(perPart[static_cast<std::size_t>(p)], 1) << "part " << p;
    // The hull: a tapered box open at the front (12 edges) with a pointed nose (4 more).
    const ProcessedMeshData* hull = Named("Hull");
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(MeshOf(*hull).Edges().size(), 16u);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

// Lets a test load its own ship_model.json through the normal search path. The temporary directory
// stands before the built-in one, so the test's file is found first while other data still comes
// from the built-in directory. The process id in its name keeps parallel runs apart.
class BrokenShipModel : public ::testing::Test {
protected:
    void SetUp() override {
        h_ = std::make_unique<kdtest::Harness>();  // the built-in data and its search path
        dir_ = fs::temp_directory_path() / ("kd-shipmodel-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The path is saved after the harness has set it up and before it is replaced, so TearDown
        // can put back exactly that one.
        saved_ = engine::DataFile::SearchPath();
        engine::DataFile::SetSearchPath({dir_.string(), content::BuiltInDataDir()});
    }
    void TearDown() override {
        // The path must be restored before the reload. The reload then brings back the shipped
        // pieces in place of whatever the last case left, and the directory can go.
        engine::DataFile::SetSearchPath(saved_);
        content::LoadShipModel();
        fs::remove_all(dir_);
    }
    // The message of the error a load of `text` throws, or "" when it loads.
    std::string LoadError(const std::string& text) {
        // Opening with "wb" empties the file, so each case fully replaces the text of the one
        // before.
        std::FILE* f = std::fopen((dir_ / "ship_model.json").c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        try {
            content::LoadShipModel();
        } catch (const engine::DataError& e) {
            return e.what();
        }
        return "";
    }
    std::unique_ptr<kdtest::Harness> h_;
    fs::path dir_;
    std::vector<std::string> saved_;
};

// Writes one mesh entry with three fixed vertices, so the valid indices are 0 to 2 and three
// colours are needed. Triangles and colours are pasted in as raw JSON, which lets a case pass
// malformed lists.
std::string Mesh(int part, const std::string& triangles, const std::string& colors) {
    return R"({"name":"P)" + std::to_string(part) + R"(","part":)" + std::to_string(part) +
           R"(,"origin":[0,0,0],"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":)" + triangles + R"(,"colors":)" +
           colors + "}";
}

// Puts the given entry at index 0 and adds a sound entry for each part from 1 up. Any error must
// then come from the first entry, and a first entry for part 3 leaves part 0 with no mesh at all.
std::string File(const std::string& first) {
    std::string text = R"({"meshes":[)" + first;
    const std::string good = R"([[255,0,0,255],[0,255,0,255],[0,0,255,255]])";
    for (int p = 1; p < content::ShipModelPartCount; ++p) text += "," + Mesh(p, "[0,1,2]", good);
    return text + "]}";
}

TEST_F(BrokenShipModel, IsRejectedNamingTheFileTheEntryAndWhatIsWrong) {
    const std::string good = R"([[255,0,0,255],[0,255,0,255],[0,0,255,255]])";
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // "" when it loads
    };
    // The paths in the messages count from 0: "/triangles/2" is the third index, the 3 in [0,1,3],
    // and "/colors/1/1" is the second channel of the second colour, the 256.
    const Case cases[] = {
        {"a sound file", File(Mesh(0, "[0,1,2]", good)), ""},
        {"half a triangle", File(Mesh(0, "[0,1,2,0]", good)), "/meshes/0/triangles: expected whole triangles"},
        {"an index past the vertices", File(Mesh(0, "[0,1,3]", good)),
         "/meshes/0/triangles/2: expected an integer from 0 to 2"},
        {"a negative index", File(Mesh(0, "[0,-1,2]", good)), "/meshes/0/triangles/1"},
        {"a colour short", File(Mesh(0, "[0,1,2]", R"([[255,0,0,255],[0,255,0,255]])")),
         "/meshes/0/colors: expected one colour per vertex (3)"},
        {"a colour channel out of range", File(Mesh(0, "[0,1,2]", R"([[255,0,0,255],[0,256,0,255],[0,0,255,255]])")),
         "/meshes/0/colors/1/1"},
        {"a part without a mesh", File(Mesh(3, "[0,1,2]", good)), "part 0 has none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = LoadError(c.text);
        // The sound case needs its own check, because searching for an empty string succeeds in
        // any text and would prove nothing.
        if (c.message.empty()) {
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_NE(error.find("ship_model.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
