#pragma once
// Meshes from vertices, triangles and 32-bit vertex colours. A MeshFilter holds the mesh of
// its object; a MeshRenderer on the same object draws it, projected on the CPU through the
// camera (perspective too). Faces are not culled. A material whose shader is a "Wireframe"
// draws the mesh's edges instead, in the material's colour.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RendererComponent.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    std::uint32_t ToRGBA32() const {
        return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | std::uint32_t(a);
    }
    bool operator==(const Color32&) const = default;
};

class Mesh {
public:
    Mesh() = default;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Color32>& colors32() const { return colors_; }

    // Setting the vertices keeps the triangles only while their indices still fit.
    void SetVertices(std::vector<Vector3> vertices);
    // Rejected, with an error in the log, when the count is not a multiple of three or an
    // index is outside the vertices.
    bool SetTriangles(std::vector<int> triangles);
    // One per vertex, else rejected with an error; an empty list clears them (white).
    bool SetColors32(std::vector<Color32> colors);
    void Clear();

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Local-space box of the vertices, as of the last RecalculateBounds.
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Bumped on every change.
    std::uint32_t version() const { return version_; }

    // The distinct edges of the triangles (vertex index pairs, shared edges once), for
    // wireframe drawing; worked out again after a change.
    const std::vector<std::pair<int, int>>& Edges() const;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Color32> colors_;
    Bounds bounds_;
    std::uint32_t version_ = 1;
    mutable std::vector<std::pair<int, int>> edges_;
    mutable std::uint32_t edgesVersion_ = 0;
};

class MeshFilter : public Component {
public:
    // The mesh drawn; may be shared with other filters.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // The mesh, made empty when there is none.
    Mesh& mesh();

private:
    std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer : public RendererComponent {
public:
    MeshRenderer();

    Bounds bounds() const override;
    void Collect(DrawList& list, const RenderContext& context) const override;

protected:
    Material* DefaultMaterial() const override { return Materials::DefaultMesh(); }
};

}  // namespace engine
