#pragma once
// The ship model of the ship model scene: ten parts of a 3D ship drawn as wireframes, read
// from the prepared meshes in ship_model.json and checked at start-up.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/Wireframe_Mesh/ProcessedMeshData.h"

namespace engine {
class VirtualCamera;
}

namespace content {

// One power level shows one more part.
inline constexpr int ShipModelPartCount = 10;

struct ShipModelPiece {
    int part = 0;               // the part (power level − 1) it belongs to
    engine::Vector3 origin{0};  // where the piece sits in the ship; its vertices are around it
    std::shared_ptr<const ProcessedMeshData> data;
};

// Reads and checks ship_model.json and the scene's sounds from the data search path: whole
// triangles, indices inside the vertices, one colour per vertex, every part present. A fault
// throws engine::DataError naming the file and the entry. Also registers the two materials.
void LoadShipModel();
const std::vector<ShipModelPiece>& ShipModelPieces();

// The shared wire materials: the normal look and the look during a part's entry.
inline constexpr const char* ShipWireMaterial = "ShipModel/Wire";
inline constexpr const char* ShipEntryMaterial = "ShipModel/WireEntry";

struct ShipModel {
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> parts;  // in power-level order
};

// Every part, authored active, each with its pieces (mesh filter, renderer, builder), its
// entry animator and a part camera. Works inside a scene build and on a live runtime.
ShipModel BuildShipModel(engine::Runtime& rt, engine::Transform* parent = nullptr);

}  // namespace content
