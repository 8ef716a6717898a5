/*
 * Keeps mesh data consistent and turns it into screen-space triangles on the CPU. The setters
 * check counts and indices against the vertices, and each accepted change raises a version number
 * that makes the cached edge list rebuild. Drawing takes the vertices from local to camera space,
 * cuts them at the near plane when the view is perspective, then projects them into one batch
 * handed to the draw list with a single item. Wireframe materials stroke the edge list instead of
 * filling depth-sorted triangles. The scratch buffers are shared by every mesh renderer, so
 * collecting has to stay on one thread.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/Stroke.h"

namespace engine {

// Red sits in the top byte and alpha in the lowest, and each cast keeps only the low eight bits
// after the shift: 0x11223344 becomes r 17, g 34, b 51, a 68.
Color32 Color32::From(const Color& c) {
    std::uint32_t v = c.ToRGBA32();
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// ---------------------------------------------------------------- Mesh

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    const int n = vertexCount();
    // Indices were checked against the old vertices, so one past the new end would read out of
    // bounds when drawing. Colours stay even if the count no longer matches; readers compare the
    // sizes and ignore them then.
    if (std::any_of(triangles_.begin(), triangles_.end(), [n](int i) { return i >= n; })) triangles_.clear();
    RecalculateBounds();
}

// Everything is checked before anything is stored, so a rejected list leaves the old triangles and
// the version as they were. Set the vertices first: with none, every index is refused.
bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh: {0} triangle indices is not a multiple of 3; the triangles were not set",
                   static_cast<int>(triangles.size()));
        return false;
    }
    const int n = vertexCount();
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= n) {
            Log::Error("Mesh: triangle index {0} at {1} is outside the {2} vertices; the triangles were not set",
                       triangles[i], static_cast<int>(i), n);
            return false;
        }
    }
    triangles_ = std::move(triangles);
    // Makes Edges() rebuild. The bounds depend on the vertices alone and need no update here.
    ++version_;
    return true;
}

bool Mesh::SetColors32(std::vector<Color32> colors) {
    // An empty list passes whatever the vertex count, which is how colours are removed.
    if (!colors.empty() && colors.size() != vertices_.size()) {
        Log::Error("Mesh: {0} colours for {1} vertices; the colours must be one per vertex",
                   static_cast<int>(colors.size()), vertexCount());
        return false;
    }
    colors_ = std::move(colors);
    ++version_;
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    colors_.clear();
    bounds_ = Bounds();
    ++version_;
}

void Mesh::RecalculateBounds() {
    // Raised before the early return so that emptying the vertices also counts as a change;
    // SetVertices relies on this line for its own version bump.
    ++version_;
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// The cache is filled from a const method without a lock, so two threads must not call this on one
// mesh. The returned reference shows new contents after the next change and call.
const std::vector<std::pair<int, int>>& Mesh::Edges() const {
    if (edgesVersion_ == version_) return edges_;
    edges_.clear();
    // Meshes made for wireframes repeat vertices per triangle: join edges by position.
    // Keyed by the bits of the coordinates, which order well even for NaN.
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, int> first;
    std::vector<int> canon(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const Vector3& v = vertices_[i];
        auto key = std::make_tuple(std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                   std::bit_cast<std::uint32_t>(v.z));
        // emplace keeps the entry already there, so each vertex maps to the first one at its
        // position. If vertices 1 and 3 coincide, both get 1, and the pairs returned still index
        // the real vertex list.
        canon[i] = first.emplace(key, static_cast<int>(i)).first->second;
    }
    // Wireframe meshes mark their edges in the vertex colours: an edge is a wire where both
    // ends have the same channel dark (so the diagonal of a quad can be left out). Colours
    // that mark no edge at all (plain colours) draw every edge.
    const bool colored = colors_.size() == vertices_.size();
    // The same channel must be dark at both ends. Corners (0, 255, 255) and (0, 0, 255) share a
    // dark red and make a wire; (0, 255, 255) and (255, 0, 255) share none and do not.
    auto marked = [this](int i, int j) {
        const Color32& a = colors_[static_cast<std::size_t>(i)];
        const Color32& b = colors_[static_cast<std::size_t>(j)];
        return (a.r < 128 && b.r < 128) || (a.g < 128 && b.g < 128) || (a.b < 128 && b.b < 128);
    };
    std::vector<std::pair<int, int>> all, wires;
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            int i = triangles_[t + k], j = triangles_[t + (k + 1) % 3];
            int a = canon[static_cast<std::size_t>(i)], b = canon[static_cast<std::size_t>(j)];
            // Two corners at one position leave an edge without length, so it is dropped.
            if (a == b) continue;
            // Neighbouring triangles often walk a shared edge in opposite directions. Putting the
            // smaller index first makes 5-2 and 2-5 the same pair, so the duplicate can be removed
            // below.
            all.emplace_back(std::min(a, b), std::max(a, b));
            // The colours are looked up by the triangle's own corners, not the joined ones,
            // because vertices at one position can carry different marks.
            if (colored && marked(i, j)) wires.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    if (!wires.empty()) all.swap(wires);
    // unique only removes neighbours that are equal, so the sort has to come first.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    edges_ = std::move(all);
    edgesVersion_ = version_;
    return edges_;
}

// ---------------------------------------------------------------- MeshFilter

Mesh& MeshFilter::mesh() {
    // Created on first use, so this never returns a null reference, while sharedMesh() can still
    // be null. A mesh shared with other filters is returned as it is, and edits reach them all.
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    return *mesh_;
}

// ---------------------------------------------------------------- MeshRenderer

namespace {

// The colour is packed with red in the top byte and alpha in the lowest.
struct ViewVertex {
    Vector3 view;  // camera space
    std::uint32_t rgba;
};

// Scratch space reused from frame to frame.
struct MeshScratch {
    std::vector<ViewVertex> view;
    std::vector<std::pair<float, std::uint32_t>> order;  // triangle depth, first index
    TriangleBatch batch;
};

MeshScratch& Scratch() {
    static MeshScratch s;
    return s;
}

// Blends each byte on its own so that no channel carries into the next. t must lie in 0 to 1 to
// keep results within a byte; 0 and 255 at 0.5 give 127.5, rounded to 128.
std::uint32_t MixRgba(std::uint32_t a, std::uint32_t b, float t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float x = static_cast<float>((a >> shift) & 0xff), y = static_cast<float>((b >> shift) & 0xff);
        out |= static_cast<std::uint32_t>(std::lround(x + (y - x) * t)) << shift;
    }
    return out;
}

// Multiplies channels as fractions of 255, with 127 added to round to nearest. 255 leaves the
// other value unchanged, and 128 by 128 gives 16511 / 255 = 64.
std::uint32_t Modulate(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t x = (a >> shift) & 0xff, y = (b >> shift) & 0xff;
        out |= ((x * y + 127) / 255) << shift;
    }
    return out;
}

DrawVertex ToScreen(const Matrix4& cameraToScreen, const ViewVertex& v) {
    Vector4 p = cameraToScreen * Vector4(v.view, 1.0f);
    // Keeps the division finite for a point level with the camera. Perspective callers cut at the
    // near plane first, so this is only a last guard.
    float w = std::fabs(p.w) > 1e-9f ? p.w : 1e-9f;
    return {p.x / w, p.y / w, 0, 0, v.rgba};
}

// The ends must lie on opposite sides of the near plane, or the divisor could be zero. From z 1 to
// z 5 with the plane at 2, t is 0.25, for position and colour alike.
ViewVertex Between(const ViewVertex& a, const ViewVertex& b, float nearZ) {
    float t = (nearZ - a.view.z) / (b.view.z - a.view.z);
    return {a.view + (b.view - a.view) * t, MixRgba(a.rgba, b.rgba, t)};
}

// Adds one triangle, cut at the near plane where it crosses it.
void AddTriangle(TriangleBatch& batch, const Matrix4& toScreen, const ViewVertex* tri, bool perspective, float nearZ) {
    // One plane cuts a triangle into at most four corners: two in front plus two crossings.
    ViewVertex poly[4];
    int n = 0;
    if (!perspective) {
        poly[0] = tri[0];
        poly[1] = tri[1];
        poly[2] = tri[2];
        n = 3;
    } else {
        for (int i = 0; i < 3; ++i) {
            const ViewVertex& a = tri[i];
            const ViewVertex& b = tri[(i + 1) % 3];
            // Walking the edges in order and adding a point at each crossing keeps the outline in
            // order. With one corner in front the result is three points, with none it is empty.
            bool ina = a.view.z >= nearZ, inb = b.view.z >= nearZ;
            if (ina) poly[n++] = a;
            if (ina != inb) poly[n++] = Between(a, b, nearZ);
        }
        if (n < 3) return;
    }
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    for (int i = 0; i < n; ++i) batch.vertices.push_back(ToScreen(toScreen, poly[i]));
    // Splits the outline into a fan around its first point: four corners give 0-1-2 and 0-2-3.
    for (int i = 1; i + 1 < n; ++i) {
        batch.indices.push_back(base);
        batch.indices.push_back(base + static_cast<std::uint32_t>(i));
        batch.indices.push_back(base + static_cast<std::uint32_t>(i) + 1);
    }
}

}  // namespace

MeshRenderer::MeshRenderer() { SetSharedMaterial(Materials::DefaultMesh()); }

// World-space box around the eight transformed corners of the local box, so a rotated mesh may get
// a looser fit than its vertices need. Without a mesh or vertices it is a box of no size at the
// object's position.
Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    if (!mesh || mesh->vertices().empty()) return Bounds(transform().position(), Vector3(0));
    const Bounds& local = mesh->bounds();
    const Matrix4& m = transform().localToWorldMatrix();
    Vector3 lo = local.min(), hi = local.max();
    Bounds out(Vector3(m * Vector4(lo, 1)), Vector3(0));
    for (int i = 1; i < 8; ++i) {
        // Each bit of i picks the high or low side of one axis: 5 takes high x, low y, high z.
        // Corner 0 already seeded the box.
        Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(Vector3(m * Vector4(p, 1)));
    }
    return out;
}

void MeshRenderer::Collect(DrawList& list, const RenderContext& ctx) const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    if (!mesh || mesh->triangles().empty()) return;
    const Material& mat = DrawMaterial();
    const std::uint32_t tint = mat.color().ToRGBA32();
    const auto& verts = mesh->vertices();
    const auto& colors = mesh->colors32();
    const bool colored = colors.size() == verts.size();

    MeshScratch& s = Scratch();
    s.view.resize(verts.size());
    const Matrix4 toView = ctx.worldToCamera * transform().localToWorldMatrix();
    bool anyInFront = false;
    for (std::size_t i = 0; i < verts.size(); ++i) {
        s.view[i].view = Vector3(toView * Vector4(verts[i], 1.0f));
        s.view[i].rgba = colored ? Modulate(colors[i].ToRGBA32(), tint) : tint;
        anyInFront = anyInFront || s.view[i].view.z >= ctx.nearClip;
    }
    if (ctx.perspective && !anyInFront) return;
    // The vertices are already in camera space, so the camera transform is undone before the
    // world-to-screen matrix is applied. Cutting needs the camera-space step in between.
    const Matrix4 toScreen = ctx.worldToScreen * glm::inverse(ctx.worldToCamera);
    // The whole mesh gets one depth, taken at the centre of its bounds; its triangles are ordered
    // only among themselves.
    DrawItem item = BaseItem(ctx.Depth(bounds().center));
    s.batch.Clear();

    if (mat.wireframe()) {
        const MaterialProps& ids = MaterialProps::Get();
        const float fill = Mathf::Clamp01(mat.FloatOr(ids.fillAlpha, 0.0f));
        if (fill > 0.0f) {
            // Scales the alpha byte alone: alpha 200 with a fill of 0.25 becomes 50. The faces go
            // into the batch before the strokes, so the wires come after them.
            const std::uint32_t faded =
                (tint & 0xFFFFFF00u) | static_cast<std::uint32_t>(std::lround((tint & 0xff) * fill));
            const auto& tris = mesh->triangles();
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                ViewVertex tri[3];
                for (int k = 0; k < 3; ++k) tri[k] = {s.view[static_cast<std::size_t>(tris[t + k])].view, faded};
                AddTriangle(s.batch, toScreen, tri, ctx.perspective, ctx.nearClip);
            }
        }
        // Half the thickness, but at least 0.25, so a thin wire does not vanish: the default 1.5
        // gives 0.75, while 0.2 is raised from 0.1 to 0.25.
        const float halfWidth = std::max(0.25f, mat.FloatOr(ids.wireThickness, 1.5f) * 0.5f);
        for (const auto& [a, b] : mesh->Edges()) {
            ViewVertex p = {s.view[static_cast<std::size_t>(a)].view, tint};
            ViewVertex q = {s.view[static_cast<std::size_t>(b)].view, tint};
            if (ctx.perspective) {
                bool inp = p.view.z >= ctx.nearClip, inq = q.view.z >= ctx.nearClip;
                if (!inp && !inq) continue;
                // At most one end is behind here, so the other is a valid point in front to cut
                // towards.
                if (!inp) p = Between(q, p, ctx.nearClip);
                if (!inq) q = Between(p, q, ctx.nearClip);
            }
            DrawVertex sp = ToScreen(toScreen, p), sq = ToScreen(toScreen, q);
            StrokePoint stroke[2] = {{{sp.x, sp.y}, halfWidth, tint}, {{sq.x, sq.y}, halfWidth, tint}};
            AppendStroke(s.batch, stroke, 2, false, true);
        }
    } else {
        // No depth buffer: draw the triangles from the farthest to the nearest (a flat mesh
        // keeps its own order).
        const auto& tris = mesh->triangles();
        s.order.clear();
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            // The sum of the three depths orders triangles just as their average would, without
            // the division.
            float z = s.view[static_cast<std::size_t>(tris[t])].view.z +
                      s.view[static_cast<std::size_t>(tris[t + 1])].view.z +
                      s.view[static_cast<std::size_t>(tris[t + 2])].view.z;
            s.order.emplace_back(z, static_cast<std::uint32_t>(t));
        }
        // std::sort may reorder equal items, so ties fall back to the index position; that is what
        // preserves the order of a flat mesh.
        std::sort(s.order.begin(), s.order.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        for (const auto& [z, t] : s.order) {
            const ViewVertex tri[3] = {s.view[static_cast<std::size_t>(tris[t])],
                                       s.view[static_cast<std::size_t>(tris[t + 1])],
                                       s.view[static_cast<std::size_t>(tris[t + 2])]};
            if (ctx.perspective && tri[0].view.z < ctx.nearClip && tri[1].view.z < ctx.nearClip &&
                tri[2].view.z < ctx.nearClip) {
                continue;
            }
            AddTriangle(s.batch, toScreen, tri, ctx.perspective, ctx.nearClip);
        }
    }
    s.batch.AddTo(list, item);
}

}  // namespace engine
