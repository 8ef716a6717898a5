// Sprite definitions from data files. A file looks like
//   {"sprites": {"ship": {"size": [64, 64], "pixelsPerUnit": 64, "pivot": [0.5, 0.5],
//                         "shapes": [{"shape": "circle", "radius": 20, "fill": "cyan"}]}}}
// Colours are palette names ("cyan", "magenta@0.5" for an alpha) or "#RRGGBB" / "#RRGGBBAA".
// A paint is a colour, {"linear": {"from", "to", "start", "end"}} or
// {"radial": {"inner", "outer", "center", "radius"}}. Shapes: circle, ring, box, polygon,
// regular, star, line; each may have "outline": {"color", "width"}, "glow": {"color",
// "radius"} and "blend": "normal" | "additive". A missing "center" is the sprite's centre.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/data/DataLoader.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// What a file may ask for: enough for any sprite the game draws, small enough that a hostile
// file cannot ask for gigabytes or minutes of drawing.
constexpr int kMaxSide = 4096;
// A 4096x4096 sprite keeps to kMaxSide but has 16777216 pixels and is refused by this limit;
// 4096x1024 is exactly 4194304 and passes.
constexpr long long kMaxPixels = 2048LL * 2048LL;
constexpr std::size_t kMaxShapes = 256;
constexpr std::size_t kMaxPoints = 1024;
constexpr int kMaxCorners = 256;
constexpr float kMaxCoordinate = 65536.0f;  // positions, in pixels, either side of the texture
constexpr float kMaxLength = 65536.0f;      // radii, widths and sizes, in pixels
// Drawing costs about pixels x corners per shape; this bounds a sprite to well under a second.
constexpr long long kMaxDrawWork = 1LL << 27;

const Limits kCoordinate = Limits::Between(-kMaxCoordinate, kMaxCoordinate);
const Limits kLength = Limits::Between(0, kMaxLength);
const Limits kPositiveLength = {0, kMaxLength, true, false};

// Gives the digit's value, so 'F' is 15, or -1 for anything else. tolower is undefined for
// negative values, which a plain char can hold, hence the cast to unsigned char.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts an array, a '#' string or a palette name. The '@' suffix is cut off before the '#' and
// palette branches, so it works for both and multiplies whatever alpha the colour already has. The
// checks rely on Fail not returning: the code after each one uses the value as if it had passed.
Color ParseColor(const DataNode& node) {
    if (node.IsArray()) {
        std::size_t n = node.Size();
        if (n != 3 && n != 4) node.Fail("a colour: [r, g, b] or [r, g, b, a] from 0 to 1");
        Limits unit = Limits::Between(0, 1);
        return {node.At(0).AsFloat(unit), node.At(1).AsFloat(unit), node.At(2).AsFloat(unit),
                n == 4 ? node.At(3).AsFloat(unit) : 1.0f};
    }
    if (!node.IsString()) node.Fail("a colour: a palette name, \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    std::string text = node.AsString();
    float alpha = 1.0f;
    if (auto at = text.find('@'); at != std::string::npos) {
        char* end = nullptr;
        alpha = std::strtof(text.c_str() + at + 1, &end);
        if (end == text.c_str() + at + 1 || *end != '\0' || !(alpha >= 0.0f && alpha <= 1.0f)) {
            node.Fail("an alpha from 0 to 1 after '@' in \"" + text + "\"");
        }
        text.resize(at);
    }
    if (!text.empty() && text[0] == '#') {
        // The length includes the '#'. Eight digits fill the 32 bits of v exactly, so no shift
        // below can push one out.
        if (text.size() != 7 && text.size() != 9) node.Fail("\"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
        std::uint32_t v = 0;
        for (std::size_t i = 1; i < text.size(); ++i) {
            int d = HexDigit(text[i]);
            if (d < 0) node.Fail("hexadecimal digits in \"" + text + "\"");
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        if (text.size() == 9) return Color::Hex(v >> 8, (v & 0xff) / 255.0f * alpha);
        return Color::Hex(v, alpha);
    }
    const Color* c = Palette::Find(text);
    if (!c) node.Fail("a palette colour (cyan, magenta, amber, lime, white, ...), got \"" + text + "\"");
    return c->WithAlpha(c->a * alpha);
}

Vector2 ParseVec2(const DataNode& node, const Limits& limits = kCoordinate) {
    if (!node.IsArray() || node.Size() != 2) node.Fail("a pair of numbers [x, y]");
    return {node.At(0).AsFloat(limits), node.At(1).AsFloat(limits)};
}

// The fallback is for a missing field only. A field that is present but malformed still fails in
// ParseVec2.
Vector2 Vec2Or(const DataNode& node, std::string_view field, Vector2 fallback) {
    return node.Has(field) ? ParseVec2(node[field]) : fallback;
}

// Whatever is not an object goes to ParseColor, which also reports wrong types. For an object,
// "linear" is looked up before "radial", and one with neither reaches the Fail at the end, which
// is why no return follows it.
Paint ParsePaint(const DataNode& node) {
    if (!node.IsObject()) return Paint::Solid(ParseColor(node));
    node.CheckFields({"linear", "radial"});
    if (node.Has("linear")) {
        DataNode g = node["linear"];
        g.CheckFields({"from", "to", "start", "end"});
        return Paint::Linear(ParseColor(g["from"]), ParseVec2(g["start"]), ParseColor(g["to"]), ParseVec2(g["end"]));
    }
    if (node.Has("radial")) {
        DataNode g = node["radial"];
        g.CheckFields({"inner", "outer", "center", "radius"});
        return Paint::Radial(ParseColor(g["inner"]), ParseColor(g["outer"]), ParseVec2(g["center"]),
                             g.GetFloat("radius", kPositiveLength));
    }
    node.Fail("a colour or a gradient {\"linear\": ...} / {\"radial\": ...}");
}

std::vector<Vector2> ParsePoints(const DataNode& node, std::size_t minimum) {
    if (!node.IsArray() || node.Size() < minimum || node.Size() > kMaxPoints)
        node.Fail("an array of at least " + std::to_string(minimum) + " and at most " + std::to_string(kMaxPoints) +
                  " [x, y] points");
    std::vector<Vector2> pts;
    for (const DataNode& p : node.Elements()) pts.push_back(ParseVec2(p));
    return pts;
}

// Reads the fields that several kinds share, builds the shape for its kind, then adds outline,
// glow and blend. The size in def must be set already, since the default centre comes from def.
ShapeOp ParseShape(const DataNode& node, const SpriteDef& def) {
    node.CheckFields({"shape", "center", "radius", "thickness", "size", "corner", "rotation", "points", "sides",
                      "innerRadius", "tips", "width", "closed", "fill", "outline", "glow", "blend"});
    // GetChoice returns the position in its list, so the enum and the list must keep the same
    // order; a new kind goes in the same place in both.
    enum { Circle, Ring, Box, Polygon, Regular, Star, Line };
    std::size_t kind = node.GetChoice("shape", {"circle", "ring", "box", "polygon", "regular", "star", "line"});
    const Vector2 center = Vec2Or(node, "center", def.centre());
    const Paint fill = node.Has("fill") ? ParsePaint(node["fill"]) : Paint::None();
    // Regular polygons and stars put corner 0 at this angle, measured counter-clockwise from the
    // right, so 90 degrees places it at the top. A box stays level at 0.
    const float rotation =
        node.GetFloatOr("rotation", kind == Regular || kind == Star ? 90.0f : 0.0f, Limits::Between(-36000, 36000));
    ShapeOp s;
    switch (kind) {
        case Circle: s = ShapeOp::Circle(center, node.GetFloat("radius", kPositiveLength), fill); break;
        case Ring:
            s = ShapeOp::Ring(center, node.GetFloat("radius", kPositiveLength),
                              node.GetFloat("thickness", kPositiveLength), fill);
            break;
        case Box:
            s = ShapeOp::Box(center, ParseVec2(node["size"], kLength), node.GetFloatOr("corner", 0.0f, kLength), fill,
                             rotation);
            break;
        // Points are texture pixels as given; center and rotation have no effect on polygons and
        // lines.
        case Polygon: s = ShapeOp::Polygon(ParsePoints(node["points"], 3), fill); break;
        case Regular:
            s = ShapeOp::RegularPolygon(center, node.GetFloat("radius", kPositiveLength),
                                        node.GetInt("sides", Limits::Between(3, kMaxCorners)), rotation, fill);
            break;
        case Star:
            s = ShapeOp::Star(center, node.GetFloat("radius", kPositiveLength),
                              node.GetFloat("innerRadius", kPositiveLength),
                              node.GetInt("tips", Limits::Between(2, kMaxCorners)), rotation, fill);
            break;
        default:
            s = ShapeOp::Line(ParsePoints(node["points"], 2), node.GetFloat("width", kPositiveLength), fill,
                              node.GetBoolOr("closed", false));
            break;
    }
    if (node.Has("outline")) {
        DataNode o = node["outline"];
        o.CheckFields({"color", "width"});
        s.WithOutline(ParseColor(o["color"]), o.GetFloat("width", kPositiveLength));
    }
    if (node.Has("glow")) {
        DataNode g = node["glow"];
        g.CheckFields({"color", "radius"});
        s.WithGlow(ParseColor(g["color"]), g.GetFloat("radius", kPositiveLength));
    }
    // Index 1 is "additive". It governs the fill and the outline; the glow is added to the image
    // whatever the blend.
    if (node.Has("blend") && node.GetChoice("blend", {"normal", "additive"}) == 1) s.Additive();
    // Looks at kinds and sizes and not at alpha, so a fully transparent fill still counts as
    // drawing something.
    if (fill.kind == Paint::Kind::None && s.outlineWidth <= 0 && s.glowRadius <= 0) {
        node.Fail("a \"fill\", an \"outline\" or a \"glow\" (the shape draws nothing)");
    }
    return s;
}

}  // namespace

// The order matters: the size is read before the shapes, whose default centre and drawing cost
// depend on it. A missing "pixelsPerUnit" or "pivot" keeps the value a default SpriteDef has.
SpriteDef Sprites::ParseDef(const DataNode& node) {
    node.CheckFields({"size", "pixelsPerUnit", "pivot", "shapes"});
    SpriteDef def;
    DataNode size = node["size"];
    if (!size.IsArray() || size.Size() != 2) size.Fail("the texture size [width, height] in pixels");
    def.width = size.At(0).AsInt(Limits::Between(1, kMaxSide));
    def.height = size.At(1).AsInt(Limits::Between(1, kMaxSide));
    const long long pixels = static_cast<long long>(def.width) * def.height;
    if (pixels > kMaxPixels)
        size.Fail("at most " + std::to_string(kMaxPixels) + " pixels, got " + std::to_string(pixels));
    def.pixelsPerUnit = node.GetFloatOr("pixelsPerUnit", def.pixelsPerUnit, Limits::Between(1e-3, 1e5));
    def.pivot = Vec2Or(node, "pivot", def.pivot);
    DataNode shapes = node["shapes"];
    if (!shapes.IsArray() || shapes.Size() > kMaxShapes)
        shapes.Fail("an array of at most " + std::to_string(kMaxShapes) + " shapes");
    long long work = 0;
    for (const DataNode& s : shapes.Elements()) {
        def.shapes.push_back(ParseShape(s, def));
        // A circle, ring or box has no points and counts as 1. At 2048x2048 each costs 4194304
        // steps, so 32 of them reach 2^27 exactly and pass, and the 33rd fails. The test sits
        // inside the loop so that the error names the shape that went over.
        work += pixels * static_cast<long long>(std::max<std::size_t>(1, def.shapes.back().points.size()));
        if (work > kMaxDrawWork)
            s.Fail("shapes that draw in at most " + std::to_string(kMaxDrawWork) +
                   " pixel steps (pixels x corners, summed over the shapes); this one goes past it");
    }
    return def;
}

int Sprites::Load(const DataNode& root) {
    root.CheckFields({"sprites"});
    DataNode sprites = root["sprites"];
    if (!sprites.IsObject()) sprites.Fail("an object of sprite definitions by name");
    // Parse everything before registering anything, so bad data changes nothing.
    std::vector<std::pair<std::string, SpriteDef>> defs;
    for (const std::string& name : sprites.Keys()) defs.emplace_back(name, ParseDef(sprites[name]));
    for (const auto& [name, def] : defs) Register(name, def);
    return static_cast<int>(defs.size());
}

// The temporary DataFile lives until Load returns, as temporaries last to the end of the full
// expression, so nodes may refer to it throughout.
int Sprites::LoadFile(const std::string& path) { return Load(DataFile::Open(path).Root()); }

int Sprites::LoadFromString(std::string fileName, std::string_view text) {
    return Load(DataFile::FromString(std::move(fileName), text).Root());
}

}  // namespace engine
