#pragma once
// Screen-space strokes for lines and wireframes: a strip of triangles with a one-pixel soft
// edge on each side, so lines look smooth on a renderer that does not anti-alias.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

struct StrokePoint {
    Vector2 position;     // screen pixels
    float halfWidth = 0;  // pixels
    std::uint32_t rgba = 0xFFFFFFFFu;
};

// Triangles gathered for one draw item.
struct TriangleBatch {
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    void AddTo(DrawList& list, const DrawItem& item) const {
        if (!indices.empty()) {
            list.Add(item, vertices.data(), static_cast<std::uint32_t>(vertices.size()), indices.data(),
                     static_cast<std::uint32_t>(indices.size()));
        }
    }
};

// Appends a polyline (mitred joins; `loop` joins the end to the start). `squareCaps` extends
// open ends by half the width, so separate strokes meet without gaps.
void AppendStroke(TriangleBatch& batch, const StrokePoint* points, int count, bool loop, bool squareCaps = false);

}  // namespace engine
