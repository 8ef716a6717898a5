/*
 * Loads the ship's meshes from JSON into one process-wide list and builds the object tree that
 * shows them. LoadShipModel has to run before BuildShipModel: it registers the two materials the
 * builder fetches by name and fills the list the builder walks. Pieces are checked while they are
 * copied, so a fault ends the load before the list is replaced. Each built part carries one
 * animator whose rows point at that part's pieces.
 */
#include "content/ship_model/ShipModel.h"

#include "engine/audio/ClipSynth.h"
#include "engine/data/DataLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Palette.h"
#include "engine/render/VirtualCamera.h"
#include "game/Shp_Model_Upgrades/SpaceShipObjectAnimator.h"
#include "game/Wireframe_Mesh/MeshDataBuilder.h"

namespace content {

namespace {

using engine::DataNode;
using engine::Limits;
using engine::Vector3;

// The single store behind LoadShipModel, ShipModelPieces and BuildShipModel, created on first use
// and empty until a load succeeds.
std::vector<ShipModelPiece>& Pieces() {
    static std::vector<ShipModelPiece> pieces;
    return pieces;
}

// The exact size is required, so a fourth number is an error instead of being dropped unnoticed.
Vector3 ReadVector(const DataNode& node) {
    if (!node.IsArray() || node.Size() != 3) node.Fail("an array of 3 numbers");
    return {node.At(0).AsFloat(), node.At(1).AsFloat(), node.At(2).AsFloat()};
}

engine::Color32 ReadColor(const DataNode& node) {
    if (!node.IsArray() || node.Size() != 4) node.Fail("an array of 4 integers from 0 to 255 (r, g, b, a)");
    auto channel = [&node](std::size_t i) {
        // The range is checked before the cast; without it 256 would wrap to 0 in eight bits.
        return static_cast<std::uint8_t>(node.At(i).AsInt(Limits::Between(0, 255)));
    };
    return {channel(0), channel(1), channel(2), channel(3)};
}

// Vertices are read first because both later checks need their count: triangle indices must lie
// below it and colours must equal it.
ShipModelPiece ReadPiece(const DataNode& m) {
    m.CheckFields({"name", "part", "origin", "vertices", "triangles", "colors"});
    auto data = std::make_shared<ProcessedMeshData>();
    data->name = m.GetString("name");
    ShipModelPiece piece;
    piece.part = m.GetInt("part", Limits::Between(0, ShipModelPartCount - 1));
    piece.origin = ReadVector(m["origin"]);

    const DataNode vertices = m["vertices"];
    if (!vertices.IsArray() || vertices.Size() == 0) vertices.Fail("a non-empty array of vertices");
    for (const DataNode& v : vertices.Elements()) data->vertices.push_back(ReadVector(v));

    const DataNode triangles = m["triangles"];
    // Three indices make one triangle, so 7 entries fail with 7 % 3 = 1.
    if (!triangles.IsArray() || triangles.Size() == 0 || triangles.Size() % 3 != 0) {
        triangles.Fail("whole triangles: a non-empty array of a multiple of 3 indices");
    }
    // The empty case has already failed above, so count is at least 1 and the index range is
    // valid: 8 vertices allow 0 to 7.
    const int count = static_cast<int>(data->vertices.size());
    for (const DataNode& t : triangles.Elements()) data->triangles.push_back(t.AsInt(Limits::Between(0, count - 1)));

    const DataNode colors = m["colors"];
    if (!colors.IsArray() || colors.Size() != data->vertices.size()) {
        colors.Fail("one colour per vertex (" + std::to_string(count) + ")");
    }
    for (const DataNode& c : colors.Elements()) data->colors.push_back(ReadColor(c));
    // From here the mesh is held through a pointer to const, so the builders that share it cannot
    // change it.
    piece.data = std::move(data);
    return piece;
}

void RegisterMaterials() {
    namespace P = engine::Palette;
    engine::Material* wire = engine::Materials::Register(ShipWireMaterial, "Unlit/Wireframe");
    wire->SetColor(P::Cyan);
    wire->SetFloat("_WireThickness", 2.0f);
    wire->SetFloat("_FillAlpha", 0.1f);
    // Brighter and thicker while a part flies in, so the new part stands out.
    engine::Material* entry = engine::Materials::Register(ShipEntryMaterial, "Unlit/Wireframe");
    entry->SetColor(P::Amber);
    entry->SetFloat("_WireThickness", 3.0f);
    entry->SetFloat("_FillAlpha", 0.2f);
}

// What each part is called in the scene, how it flies in, and where its camera looks from.
struct PartLook {
    const char* name;
    Vector3 offset;  // the entry's start displacement
    Vector3 cameraPosition;
};
// Indexed by part number, so the row order must match the "part" values in the JSON: part 2 is
// Engines. A missing row would still compile and leave a null name, which BuildShipModel appends
// to a string.
constexpr PartLook kParts[ShipModelPartCount] = {
    {"Hull", {0, 10, 0}, {0, 4, -9}},        {"OuterWings", {0, 0, -10}, {8, 4, -5}},
    {"Engines", {0, -6, -6}, {4, 2, -9}},    {"Cannons", {0, 0, 10}, {8, 3, 5}},
    {"TwinFins", {0, 10, 0}, {5, 4, -7}},    {"Pods", {0, -8, 0}, {6, -2, -3}},
    {"Thrusters", {0, 0, -10}, {0, 2, -10}}, {"Canards", {0, 6, 6}, {4, 3, 7}},
    {"Sensors", {0, 8, 4}, {3, 4, 5}},       {"ShieldRing", {0, 12, 0}, {0, 10, -8}},
};

}  // namespace

// Fills a local list and swaps it in at the end, so a throw leaves the earlier pieces in place.
// The materials and sounds are registered before that point and stay registered.
void LoadShipModel() {
    RegisterMaterials();
    engine::ClipSynth::LoadFile("ship_model_sounds.json");
    engine::DataFile file = engine::DataFile::Find("ship_model.json");
    const DataNode meshes = file.Root()["meshes"];
    std::vector<ShipModelPiece> pieces;
    bool present[ShipModelPartCount] = {};
    for (const DataNode& m : meshes.Elements()) {
        pieces.push_back(ReadPiece(m));
        // ReadPiece has limited the part to 0 to 9, which keeps this index inside the array.
        // Several pieces may mark the same part.
        present[pieces.back().part] = true;
    }
    for (int p = 0; p < ShipModelPartCount; ++p) {
        if (!present[p]) meshes.Fail("a mesh for every part 0 to 9; part " + std::to_string(p) + " has none");
    }
    // Replaces the list instead of appending, so a second load doesn't double the pieces.
    Pieces() = std::move(pieces);
}

// The reference stays bound to the same vector across a reload, but pointers to its elements do
// not survive one.
const std::vector<ShipModelPiece>& ShipModelPieces() { return Pieces(); }

ShipModel BuildShipModel(engine::Runtime& rt, engine::Transform* parent) {
    ShipModel model;
    model.root = rt.CreateGameObject("ShipModel", parent);
    engine::Material* wire = engine::Materials::Get(ShipWireMaterial);
    engine::Material* entry = engine::Materials::Get(ShipEntryMaterial);
    for (int p = 0; p < ShipModelPartCount; ++p) {
        engine::GameObject* part =
            rt.CreateGameObject(std::string("ShipPart_") + kParts[p].name, &model.root->transform());
        auto* animator = part->AddComponent<Shp_Model_Upgrades::SpaceShipObjectAnimator>();
        animator->offsetPosition = kParts[p].offset;
        animator->originalMat = wire;
        animator->initialMat = entry;
        // Restarts for each part: its first piece waits 0.5 s, the second 0.65 s, the third 0.8 s.
        float delay = 0.5f;
        // Scans the whole list for each part, so the pieces of one part may be scattered through
        // the file; they fly in by file order.
        for (const ShipModelPiece& piece : Pieces()) {
            if (piece.part != p) continue;
            engine::GameObject* g = rt.CreateGameObject(piece.data->name, &part->transform());
            g->transform().SetLocalPosition(piece.origin);
            g->AddComponent<engine::MeshFilter>();
            g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(wire);
            // Shares ownership of the mesh with the list, so a built ship keeps its data even
            // after a reload replaces the pieces.
            g->AddComponent<MeshDataBuilder>()->processedData = piece.data;
            Shp_Model_Upgrades::AnimatedObject row;
            row.objectToAnimate = &g->transform();
            row.animationDelay = delay;
            animator->objectsToAnimate.push_back(row);
            // Pieces of one part arrive one after another.
            delay += 0.15f;
        }
        engine::GameObject* camera = rt.CreateGameObject("PartCamera", &part->transform());
        camera->transform().SetPosition(kParts[p].cameraPosition);
        camera->transform().LookAt({0, 0, 0});
        // Below every view of the ring, so a part camera never takes the screen from the
        // selected view.
        camera->AddComponent<engine::VirtualCamera>()->priority = 1;
        // Pushed in loop order, so parts[p] is part number p.
        model.parts.push_back(part);
    }
    return model;
}

}  // namespace content
