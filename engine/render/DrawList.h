#pragma once
// The frame's draw list: everything that is drawn becomes coloured, textured triangles in
// screen pixels (origin top-left, y down), sorted before drawing. Renderers, particles, the
// interface and overlays each add to it; the SDL back end only draws what is here.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Runtime;

using TextureId = std::uint32_t;  // 0 means untextured (plain colour)

enum class BlendMode : std::uint8_t { Alpha, Additive, Multiply, None };

struct DrawVertex {
    float x, y;          // screen pixels
    float u, v;          // texture coordinates in [0, 1]
    std::uint32_t rgba;  // 0xRRGGBBAA
};

// Ordering: pass first (world, then screen-space interface, then developer overlay), then
// sorting layer, then order in layer, then depth (farther first), then submission order.
enum class DrawPass : std::uint8_t { World = 0, Interface = 1, Overlay = 2 };

struct DrawItem {
    DrawPass pass = DrawPass::World;
    std::int16_t sortingLayer = 0;
    std::int32_t sortingOrder = 0;
    float depth = 0;  // larger is farther from the camera
    TextureId texture = 0;
    BlendMode blend = BlendMode::Alpha;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t sequence = 0;  // set by the list
    // Optional clip rectangle in screen pixels (w <= 0: none).
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

class DrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        items.clear();
    }
    // Adds triangles; `verts` are appended and `idx` are relative to them.
    void Add(DrawItem item, const DrawVertex* verts, std::uint32_t vertexCount, const std::uint32_t* idx,
             std::uint32_t indexCount) {
        const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), verts, verts + vertexCount);
        item.firstIndex = static_cast<std::uint32_t>(indices.size());
        item.indexCount = indexCount;
        for (std::uint32_t i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
        item.sequence = static_cast<std::uint32_t>(items.size());
        items.push_back(item);
    }
    // A quad from four corners in order top-left, top-right, bottom-right, bottom-left.
    void AddQuad(const DrawItem& item, const DrawVertex (&corners)[4]) {
        static constexpr std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        Add(item, corners, 4, idx, 6);
    }

    // Puts the items in drawing order (pass, sorting layer, order, farther first, then
    // submission order). Sorts in place without allocating.
    void Sort();

    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawItem> items;
};

// The drawing order used by DrawList::Sort: true when `a` is drawn before `b`.
inline bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
}

// What a draw source needs to place world things on the screen.
struct RenderContext {
    int width = 540;  // target size in pixels
    int height = 960;
    Matrix4 worldToScreen{1.0f};  // world point -> screen pixels (x right, y down), z = depth
    Vector3 cameraPosition{0, 0, -10};
    bool perspective = false;
    float pixelsPerUnit = 1.0f;  // for an orthographic camera: screen pixels per world unit
    double time = 0;             // game time, for animated effects
    double unscaledTime = 0;
    Vector3 Project(const Vector3& world) const {
        Vector4 p = worldToScreen * Vector4(world, 1.0f);
        if (p.w != 0.0f && p.w != 1.0f) return Vector3(p.x / p.w, p.y / p.w, p.z / p.w);
        return Vector3(p);
    }

    // False when no camera renders the world (interface-only scenes): then worldToScreen is
    // the identity and world-pass items should not be added.
    bool hasCamera = false;
    std::uint32_t cullingMask = 0;  // the layers the camera draws (bit n: layer n)
    // World point -> the camera's own space (x right, y up, z forward, in world units).
    Matrix4 worldToCamera{1.0f};
    // For a perspective camera: screen pixels per world unit at distance 1 (height / (2 tan(fov/2))).
    float focalPixels = 0.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Distance along the camera's view direction; use it for DrawItem::depth.
    float Depth(const Vector3& world) const { return (worldToCamera * Vector4(world, 1.0f)).z; }
    // Screen pixels per world unit at a world point (constant for an orthographic camera).
    float PixelsPerUnitAt(const Vector3& world) const {
        if (!perspective) return pixelsPerUnit;
        float z = Depth(world);
        return z > 1e-6f ? focalPixels / z : 0.0f;
    }
};

class DrawSourceHost;

// Anything that adds to the draw list each frame registers one of these with the renderer.
class DrawSource {
public:
    DrawSource() = default;
    // A copy is drawn by no renderer until it is added to one.
    DrawSource(const DrawSource&) {}
    DrawSource& operator=(const DrawSource&) { return *this; }
    // A source that goes away is dropped by every renderer that draws it.
    virtual ~DrawSource();
    virtual void Collect(DrawList& list, const RenderContext& context) = 0;

private:
    friend class DrawSourceHost;
    // The renderers that draw it. Each side keeps the link, so whichever goes first leaves
    // nothing dangling behind it.
    std::vector<DrawSourceHost*> hosts_;
};

// What draws sources each frame: the Renderer. A part of the engine below the renderer (the
// particles of a physics world) shows its source through this, found in its own runtime.
class DrawSourceHost {
public:
    // Sources are asked for their triangles each frame, in the order they were added; a source
    // added twice is drawn once.
    virtual void AddSource(DrawSource* source) = 0;
    virtual void RemoveSource(DrawSource* source) = 0;
    // The newest host among the subsystems of `runtime`, or null.
    static DrawSourceHost* Newest(const Runtime& runtime);

protected:
    ~DrawSourceHost() = default;
    // A host keeps the source's side of the link with these, as it adds and removes it.
    void LinkTo(DrawSource& source) { source.hosts_.push_back(this); }
    void UnlinkFrom(DrawSource& source) { std::erase(source.hosts_, this); }
};

// How a texture is sampled when drawn larger or smaller than its pixels.
enum class TextureFilter : std::uint8_t { Linear, Nearest };

// CPU-side textures (RGBA pixels); the back end uploads them when first drawn or changed.
// A texture may be made lazily: its pixels come from its maker on the first Get, or from
// Prepare, which runs every waiting maker on several threads, or from PrepareInBackground.
// The store itself is used from one thread only; other threads only run makers.
class TextureStore {
public:
    using Maker = std::function<std::vector<std::uint32_t>()>;
    struct PendingPixels;
    struct Texture {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA, row major, top row first
        std::uint32_t revision = 1;
        bool alive = false;
        TextureFilter filter = TextureFilter::Linear;
        Maker maker;                             // set while the pixels are still to be made
        std::shared_ptr<PendingPixels> pending;  // being made on another thread
        // A convex outline (texture coordinates in [0, 1]) outside which every pixel is fully
        // clear, with a texel to spare for filtering; no corners when cutting would save little.
        // Kept up to date with the pixels.
        Vector2 outline[8];
        std::uint8_t outlineCorners = 0;
    };
    // A size that does not match the pixel count is refused with an error (Create returns 0).
    static TextureId Create(int width, int height, std::vector<std::uint32_t> pixels);
    // A texture whose pixels `maker` makes when first needed; it must give width x height.
    static TextureId CreateLazy(int width, int height, Maker maker);
    // New pixels, possibly at a new size.
    static void Update(TextureId id, int width, int height, std::vector<std::uint32_t> pixels);
    static void UpdateLazy(TextureId id, int width, int height, Maker maker);
    // Makes the pixels of every lazy texture now, on up to `threads` threads (0: one per core).
    static void Prepare(unsigned threads = 0);
    // Starts making them on `threads` other threads (0: one fewer than the cores this process
    // may use, at least one) and returns at once. Get takes a texture that is ready, makes one
    // not yet begun itself and waits only for one being made. The threads end when all are made.
    static void PrepareInBackground(unsigned threads = 0);
    // Lazy textures whose pixels are not made yet.
    static std::size_t WaitingCount();
    static void Release(TextureId id);
    // Counts as a change (the back end uploads again).
    static void SetFilter(TextureId id, TextureFilter filter);
    // Makes a lazy texture's pixels first.
    static const Texture* Get(TextureId id);
    // The size alone, leaving a lazy texture's pixels unmade; false when there is no texture.
    static bool SizeOf(TextureId id, int& width, int& height);
    static std::size_t Count();
    // Works out `t.outline` from its pixels.
    static void FindOutline(Texture& t);
};

// A quad (corners as DrawList::AddQuad takes them) that shows all of `texture` cut down to
// the texture's outline, in `out`, with the same texture points on the same screen points:
// the pixels left out are clear, and a software GL driver pays for every pixel it samples.
// Returns the number of corners, or 0 when the quad is to be drawn whole (part of a
// texture, corners of different colours, not a parallelogram on the screen, no outline).
int CutToOutline(const TextureStore::Texture& texture, const DrawVertex (&quad)[4], DrawVertex (&out)[8]);

}  // namespace engine
