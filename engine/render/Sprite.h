#pragma once
// Sprites: a rectangle of a texture with its pixels-per-unit and pivot. The game's sprites
// are procedural: content describes each one with shapes and colours (SpriteDef), drawn once
// into a texture by a small anti-aliased rasterizer, and registers it under a name.
//
// SpriteDef coordinates are the texture's pixels: (0, 0) is the top-left corner, y runs
// down, and a pixel's centre is at (x + 0.5, y + 0.5). Angles are degrees counter-clockwise
// as seen on the screen.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class DataNode;

// Widths in pixels of a sprite's edges, for nine-slice drawing.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    std::string name;
    TextureId texture = 0;
    int x = 0, y = 0, width = 0, height = 0;  // the rectangle in the texture, in pixels
    float pixelsPerUnit = 100.0f;
    Vector2 pivot{0.5f, 0.5f};  // 0..1 across the rectangle, (0, 0) at its bottom-left
    // Pixels from each edge that a sliced interface image keeps unstretched (its corners).
    SpriteBorder border{};
    // Size in world units at scale 1.
    Vector2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

// A checked handle to a registered sprite. Empty when the name was missing; reaching through
// an empty handle throws MissingReferenceError like an empty Ref. Registered sprites live for
// the whole program, so a handle never dangles.
class SpriteRef {
public:
    SpriteRef() = default;
    SpriteRef(std::nullptr_t) {}
    explicit SpriteRef(const Sprite* sprite) : sprite_(sprite) {}
    explicit operator bool() const { return sprite_ != nullptr; }
    const Sprite* Get() const { return sprite_; }
    const Sprite& operator*() const { return Checked(); }
    const Sprite* operator->() const { return &Checked(); }
    const Sprite& Checked() const;
    bool operator==(const SpriteRef&) const = default;

private:
    const Sprite* sprite_ = nullptr;
};

// How a shape's inside is coloured.
struct Paint {
    enum class Kind : std::uint8_t { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    Color from = Color::White();  // solid colour; linear start; radial centre
    Color to = Color::White();    // linear end; radial edge
    Vector2 start{0, 0};          // linear: where `from` is; radial: the centre
    Vector2 end{0, 0};            // linear: where `to` is
    float radius = 0;             // radial: where `to` is reached

    static Paint None() { return {}; }
    static Paint Solid(const Color& c) { return {Kind::Solid, c, c, {}, {}, 0}; }
    static Paint Linear(const Color& from, const Vector2& start, const Color& to, const Vector2& end) {
        return {Kind::Linear, from, to, start, end, 0};
    }
    static Paint Radial(const Color& inner, const Color& outer, const Vector2& centre, float radius) {
        return {Kind::Radial, inner, outer, centre, {}, radius};
    }
};

struct ShapeOp {
    enum class Kind : std::uint8_t { Circle, Ring, Box, Polygon, Line };
    Kind kind = Kind::Circle;
    Vector2 center{0, 0};         // circle, ring, box
    float radius = 0;             // circle; ring: the middle of its band
    float thickness = 1;          // ring band width; line width
    Vector2 size{0, 0};           // box: full width and height
    float cornerRadius = 0;       // box
    float rotation = 0;           // box
    std::vector<Vector2> points;  // polygon corners; line points
    bool closed = false;          // line: joins the last point to the first
    Paint fill;                   // the inside (a line's stroke)
    Color outline = Color::Clear();
    float outlineWidth = 0;  // centred on the shape's edge
    Color glow = Color::Clear();
    float glowRadius = 0;   // soft halo beyond the edge, drawn under the shape
    bool additive = false;  // adds light instead of covering what is below

    static ShapeOp Circle(const Vector2& center, float radius, const Paint& fill);
    static ShapeOp Ring(const Vector2& center, float radius, float thickness, const Paint& fill);
    static ShapeOp Box(const Vector2& center, const Vector2& size, float cornerRadius, const Paint& fill,
                       float rotation = 0);
    static ShapeOp Polygon(std::vector<Vector2> points, const Paint& fill);
    // A regular polygon; rotation 90 puts a corner at the top.
    static ShapeOp RegularPolygon(const Vector2& center, float radius, int sides, float rotation, const Paint& fill);
    static ShapeOp Star(const Vector2& center, float outerRadius, float innerRadius, int tips, float rotation,
                        const Paint& fill);
    static ShapeOp Line(std::vector<Vector2> points, float width, const Paint& stroke, bool closed = false);

    ShapeOp& WithOutline(const Color& color, float width) {
        outline = color;
        outlineWidth = width;
        return *this;
    }
    ShapeOp& WithGlow(const Color& color, float radius) {
        glow = color;
        glowRadius = radius;
        return *this;
    }
    ShapeOp& Additive() {
        additive = true;
        return *this;
    }
};

struct SpriteDef {
    int width = 64, height = 64;  // texture size in pixels
    float pixelsPerUnit = 64.0f;
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border{};        // see Sprite::border
    std::vector<ShapeOp> shapes;  // drawn in order, later ones on top
    Vector2 centre() const { return {width * 0.5f, height * 0.5f}; }
};

// Draws a definition into RGBA pixels (0xRRGGBBAA, straight alpha, top row first).
std::vector<std::uint32_t> RasterizeSprite(const SpriteDef& def);

class Sprites {
public:
    // Draws the definition into a new texture (or the sprite's old one) and registers it. A
    // name registered again keeps its handle: the sprite changes in place.
    static SpriteRef Register(const std::string& name, const SpriteDef& def);
    // A sprite over part of an existing texture.
    static SpriteRef Register(const std::string& name, TextureId texture, int x, int y, int width, int height,
                              float pixelsPerUnit, Vector2 pivot = {0.5f, 0.5f});
    // A missing name logs an error and gives an empty handle.
    static SpriteRef Get(std::string_view name);
    // The same without the error, for optional sprites.
    static SpriteRef Find(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();

    // Sprite definitions from a data file: {"sprites": {"name": {definition}, ...}}. Bad data
    // throws DataError naming the file and the place in it. Returns how many were registered.
    static int LoadFile(const std::string& path);
    static int LoadFromString(std::string fileName, std::string_view text);
    static int Load(const DataNode& root);
    // One definition: {"size": [w, h], "pixelsPerUnit": n, "pivot": [x, y], "shapes": [...]}.
    static SpriteDef ParseDef(const DataNode& node);
};

// The sprites one file draws, registered together by `registerAll` the first time any builder
// asks for them; asking again costs a comparison. Once matters in a window: the sprites are
// rasterised on the other cores while the first scene loads, and registering one again would
// throw that work away and draw it on the main thread. Main thread only, like the registry:
// those cores run the rasterizer alone, on copies of the definitions.
//   void RegisterHomeArt() {
//       static engine::SpriteGroup sprites{RegisterSprites};
//       sprites.Register();
//   }
class SpriteGroup {
public:
    explicit constexpr SpriteGroup(void (*registerAll)()) : registerAll_(registerAll) {}
    SpriteGroup(const SpriteGroup&) = delete;
    SpriteGroup& operator=(const SpriteGroup&) = delete;
    void Register();
    // Every group registers anew when next asked for: a fresh start-up.
    static void ForgetAll();

private:
    void (*registerAll_)();
    std::uint32_t registeredIn_ = 0;  // the start-up it was registered in; 0: none yet
};

}  // namespace engine
