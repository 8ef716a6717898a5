#pragma once
// A mesh prepared ahead of time for the wireframe look: positions in the object's local
// space, three indices per triangle, and one colour per vertex (the colours mark which
// triangle edges are drawn as wires). The loader that makes these checks all three.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

struct ProcessedMeshData {
    std::string name;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    std::vector<engine::Color32> colors;
};
