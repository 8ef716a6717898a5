// Procedural sprites: the registry and its errors, the rasterizer's shapes, and sprite
// definitions read from data files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/DataLoader.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// Pixels are packed as 0xRRGGBBAA with alpha in the lowest byte, so 0xFF0000FF is opaque red.
std::uint32_t Alpha(std::uint32_t p) { return p & 0xff; }
std::uint32_t Red(std::uint32_t p) { return p >> 24; }
std::uint32_t Blue(std::uint32_t p) { return (p >> 8) & 0xff; }

// Draws shapes straight through RasterizeSprite, without the registry or the texture store, so the
// raster tests leave no sprites behind. The definition is kept because At needs its width.
struct Raster {
    SpriteDef def;
    std::vector<std::uint32_t> px;
    explicit Raster(std::vector<ShapeOp> shapes, int w = 32, int h = 32) {
        def.width = w;
        def.height = h;
        def.shapes = std::move(shapes);
        px = RasterizeSprite(def);
    }
    // Rows follow one another, so pixel (16, 6) of a 32 wide image is at 6 * 32 + 16 = 208. There
    // is no range check: x and y must lie inside the image.
    std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * def.width + x]; }
};

TEST(RenderSpriteRaster, ShapesCoverTheirInsidesWithSoftEdges) {
    const Paint white = Paint::Solid(Color::White());
    // The points are chosen to tell a shape from its near misses. The ring's (26, 15) is about
    // 10.5 from the centre and must be solid, so the thickness lies on both sides of radius 10.
    // The rounded box spans x 4 to 28 and y 8 to 24, so (4, 8) is empty only because of the corner
    // radius. The turned box would swap its inside and outside points if the 90 degrees were
    // ignored.
    struct Case {
        const char* what;
        ShapeOp shape;
        // These are pixel indices. A pixel's centre lies half a pixel further on, so (16, 28) is
        // sampled at (16.5, 28.5).
        std::vector<std::pair<int, int>> inside, outside, edge;
    } cases[] = {
        {"circle", ShapeOp::Circle({16, 16}, 10, white), {{16, 16}, {8, 16}}, {{2, 2}, {16, 28}}, {{16, 6}}},
        {"ring", ShapeOp::Ring({16, 16}, 10, 4, white), {{16, 6}, {26, 15}}, {{16, 16}, {2, 2}}, {}},
        {"rounded box", ShapeOp::Box({16, 16}, {24, 16}, 6, white), {{5, 16}, {16, 9}}, {{4, 8}, {16, 26}}, {}},
        {"turned box", ShapeOp::Box({16, 16}, {20, 4}, 0, white, 90), {{16, 8}, {16, 24}}, {{8, 16}, {24, 16}}, {}},
        {"polygon", ShapeOp::Polygon({{4, 28}, {16, 4}, {28, 28}}, white), {{16, 20}}, {{4, 4}, {28, 4}}, {}},
        {"star", ShapeOp::Star({16, 16}, 14, 5, 4, 90, white), {{15, 7}, {16, 16}}, {{6, 6}, {26, 26}}, {}},
        {"line", ShapeOp::Line({{4, 16}, {28, 16}}, 4, white), {{16, 16}, {4, 15}}, {{16, 20}, {16, 11}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raster r({c.shape});
        for (auto [x, y] : c.inside) EXPECT_EQ(255u, Alpha(r.At(x, y))) << x << "," << y;
        for (auto [x, y] : c.outside) EXPECT_EQ(0u, Alpha(r.At(x, y))) << x << "," << y;
        // The circle's (16, 6) has its centre about 9.5 from the middle, just within radius 10, so
        // the smoothed edge must leave it partly covered. A hard-edged circle would give 255 here
        // and fail.
        for (auto [x, y] : c.edge) {
            EXPECT_GT(Alpha(r.At(x, y)), 0u);
            EXPECT_LT(Alpha(r.At(x, y)), 255u);
        }
    }
}

TEST(RenderSpriteRaster, PaintsOutlinesGlowsAndLayers) {
    // A left-to-right gradient from red to blue.
    Raster grad({ShapeOp::Box({16, 16}, {32, 32}, 0, Paint::Linear(Color(1, 0, 0), {0, 0}, Color(0, 0, 1), {32, 0}))});
    // The first pixel's centre is at 0.5 of 32, so red is already slightly down, at about 251. The
    // limits leave room for that.
    EXPECT_GT(Red(grad.At(0, 16)), 240u);
    EXPECT_GT(Blue(grad.At(31, 16)), 240u);
    // Pixel 16 has its centre at 16.5 / 32 = 0.516, which gives red near 123 instead of exactly
    // 128.
    EXPECT_NEAR(128, static_cast<int>(Red(grad.At(16, 16))), 8);
    Raster radial({ShapeOp::Circle({16, 16}, 16, Paint::Radial(Color(1, 0, 0), Color(0, 0, 1), {16, 16}, 16))});
    EXPECT_GT(Red(radial.At(16, 16)), 240u);
    // This pixel is about 14.5 from the centre of a gradient with radius 16, so blue should be
    // near 0.91 * 255 = 231.
    EXPECT_GT(Blue(radial.At(16, 1)), 200u);

    // The outline sits on the edge, over the fill; the glow reaches beyond it, under it.
    Raster rim({ShapeOp::Circle({16, 16}, 8, Paint::Solid(Color(1, 0, 0)))
                    .WithOutline(Color(0, 0, 1), 2)
                    .WithGlow(Color(0, 0, 1, 1), 6)});
    // The centre stays pure red, which shows that neither the outline nor the glow tints the
    // inside of the fill.
    EXPECT_EQ(0xFF0000FFu, rim.At(16, 16));
    // The pixel's centre is about 7.5 from the middle, inside an outline of width 2 that straddles
    // radius 8.
    EXPECT_GT(Blue(rim.At(16, 8)), 200u);
    // About 11.5 from the middle, this pixel is past the outline but within the glow's reach of 8
    // + 6 = 14, so it is partly covered. The corner pixel, about 22 away, must stay empty.
    EXPECT_GT(Alpha(rim.At(16, 4)), 0u);
    EXPECT_LT(Alpha(rim.At(16, 4)), 200u);
    EXPECT_EQ(0u, Alpha(rim.At(0, 0)));

    // Later shapes cover earlier ones; additive ones add light.
    Raster stack({ShapeOp::Circle({16, 16}, 10, Paint::Solid(Color(1, 0, 0))),
                  ShapeOp::Circle({16, 16}, 4, Paint::Solid(Color(0, 0, 1)))});
    // Opaque blue with no red left: the normal blend replaces what is below it.
    EXPECT_EQ(0x0000FFFFu, stack.At(16, 16));
    Raster add({ShapeOp::Circle({16, 16}, 10, Paint::Solid(Color(1, 0, 0))),
                ShapeOp::Circle({16, 16}, 4, Paint::Solid(Color(0, 0, 1))).Additive()});
    // Red is kept and blue is added to it, while alpha stays at 255.
    EXPECT_EQ(0xFF00FFFFu, add.At(16, 16));
    // Transparent pixels take their neighbours' colour, so filtering does not darken edges.
    Raster bleed({ShapeOp::Circle({16, 16}, 8, Paint::Solid(Color(0, 1, 0)))});
    // The pixel's centre is about 9.5 from the middle of a circle with radius 8, so nothing covers
    // it, yet its green must be there.
    EXPECT_EQ(0u, Alpha(bleed.At(16, 6)));
    EXPECT_GT((bleed.At(16, 6) >> 16) & 0xff, 200u);
}

// The sprite registry and the texture store are shared by the whole program and outlast a test.
// That is why tests here use their own sprite names, and why some compare waiting counts with a
// starting value. The sink is removed again after each test so that it collects only that test's
// messages.
class RenderSpriteRegistry : public ::testing::Test {
protected:
    void SetUp() override { Log::AddSink(log); }
    void TearDown() override { Log::RemoveSink(log); }
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
};

TEST_F(RenderSpriteRegistry, MissingNamesGiveEmptyCheckedHandles) {
    EXPECT_FALSE(Sprites::Has("test.missing"));
    SpriteRef missing = Sprites::Get("test.missing");
    EXPECT_FALSE(missing);
    EXPECT_EQ(nullptr, missing.Get());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "no sprite named 'test.missing'"));
    // An empty handle throws when used, so a missing sprite is reported at the point of use
    // instead of reading through null.
    EXPECT_THROW((void)missing->width, MissingReferenceError);
    EXPECT_FALSE(Sprites::Find("test.missing"));
    EXPECT_EQ(1, log->Count(LogLevel::Error));  // Find does not log
}

TEST_F(RenderSpriteRegistry, RegisteringAgainChangesTheSpriteInPlace) {
    SpriteDef d;
    d.width = 20;
    d.height = 10;
    d.pixelsPerUnit = 10;
    d.pivot = {0.5f, 0};
    d.shapes.push_back(ShapeOp::Circle({10, 5}, 4, Paint::Solid(Palette::Cyan)));
    SpriteRef s = Sprites::Register("test.redefined", d);
    ASSERT_TRUE(s);
    // 20 x 10 pixels at 10 pixels per unit make 2 x 1 units.
    EXPECT_EQ(Vector2(2, 1), s->worldSize());
    const TextureStore::Texture* t = TextureStore::Get(s->texture);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(200u, t->pixels.size());
    // Kept as a number, since the next registration changes the texture's revision and the old
    // value is needed to compare with.
    const std::uint32_t revision = t->revision;
    d.shapes[0].fill = Paint::Solid(Palette::Magenta);
    SpriteRef again = Sprites::Register("test.redefined", d);
    // Handles taken before the change must go on working, so the second registration returns the
    // same sprite.
    EXPECT_EQ(s, again);
    EXPECT_GT(TextureStore::Get(s->texture)->revision, revision);
    d.width = 40;  // a new size gets a new texture, the handle stays
    Sprites::Register("test.redefined", d);
    EXPECT_EQ(40, s->width);
    EXPECT_EQ(s, Sprites::Get("test.redefined"));

    // A sprite over part of a texture someone else owns.
    TextureId sheet = TextureStore::Create(64, 64, std::vector<std::uint32_t>(64 * 64, 0xFFFFFFFF));
    // The rectangle starts at (16, 0) and is 16 x 32 pixels. At 32 pixels per unit that is 0.5 x 1
    // units, whatever the size of the whole sheet.
    SpriteRef part = Sprites::Register("test.part", sheet, 16, 0, 16, 32, 32);
    EXPECT_EQ(Vector2(0.5f, 1.0f), part->worldSize());
    EXPECT_EQ(0, log->Count(LogLevel::Error));
}

TEST_F(RenderSpriteRegistry, SpritesAreDrawnWhenFirstNeededOrAllAtOnceAndComeOutTheSame) {
    // The five sprites differ in width, radius and box angle, so a picture that ended up in
    // another sprite's texture would be noticed.
    std::vector<SpriteDef> defs(5);
    for (std::size_t i = 0; i < defs.size(); ++i) {
        SpriteDef& d = defs[i];
        d.width = 24 + 8 * static_cast<int>(i);
        d.height = 20;
        // centre() is worked out from the size, so width and height have to be set first.
        d.shapes.push_back(ShapeOp::Circle(d.centre(), 6.0f + static_cast<float>(i), Paint::Solid(Palette::Cyan))
                               .WithOutline(Palette::Magenta, 1.5f)
                               .WithGlow(Palette::Amber.WithAlpha(0.5f), 3));
        d.shapes.push_back(ShapeOp::Box({6, 6}, {8, 5}, 1,
                                        Paint::Linear(Palette::White, {2, 4}, Palette::Blue, {10, 8}),
                                        15.0f * static_cast<float>(i)));
    }
    // Sprites registered elsewhere may still be waiting, so the checks below count from this
    // number.
    const std::size_t waitingBefore = TextureStore::WaitingCount();
    std::vector<SpriteRef> sprites;
    for (std::size_t i = 0; i < defs.size(); ++i)
        sprites.push_back(Sprites::Register("test.lazy" + std::to_string(i), defs[i]));
    EXPECT_EQ(waitingBefore + defs.size(), TextureStore::WaitingCount()) << "registering draws nothing";
    int w = 0, h = 0;
    // The size comes from the definition, so layout code can ask for it without paying for the
    // drawing.
    ASSERT_TRUE(TextureStore::SizeOf(sprites[0]->texture, w, h));
    EXPECT_EQ(24, w);
    EXPECT_EQ(waitingBefore + defs.size(), TextureStore::WaitingCount()) << "asking the size draws nothing";

    // Get draws a waiting texture on the spot. Comparing it with a direct RasterizeSprite call
    // shows that the delay changes no pixel.
    EXPECT_EQ(RasterizeSprite(defs[0]), TextureStore::Get(sprites[0]->texture)->pixels);  // first use
    // Prepare returns only when nothing is waiting any more, so the count below can be checked
    // against 0 at once.
    TextureStore::Prepare(3);                                                             // the rest, on three threads
    EXPECT_EQ(0u, TextureStore::WaitingCount());
    for (std::size_t i = 1; i < defs.size(); ++i)
        EXPECT_EQ(RasterizeSprite(defs[i]), TextureStore::Get(sprites[i]->texture)->pixels) << i;

    // Registered again, the sprite waits to be drawn anew, as a new revision of its texture.
    const TextureId texture = sprites[2]->texture;
    const std::uint32_t revision = TextureStore::Get(texture)->revision;
    // Only the fill changes and the size stays, so the sprite keeps its texture id and just the
    // revision goes up.
    SpriteDef recoloured = defs[2];
    recoloured.shapes[0].fill = Paint::Solid(Palette::Lime);
    Sprites::Register("test.lazy2", recoloured);
    // Exactly 1, without the starting count, because Prepare has emptied the queue.
    EXPECT_EQ(1u, TextureStore::WaitingCount());
    EXPECT_EQ(texture, sprites[2]->texture);
    // This Get does the redrawing, so the new revision and pixels are read after it.
    const TextureStore::Texture* redrawn = TextureStore::Get(texture);
    EXPECT_GT(redrawn->revision, revision);
    EXPECT_EQ(RasterizeSprite(recoloured), redrawn->pixels);
    EXPECT_EQ(0, log->Count(LogLevel::Error));
}

TEST_F(RenderSpriteRegistry, SpritesDrawnInTheBackgroundComeOutTheSameAndAChangeWhileDrawingWins) {
    // The same number and colour give the same definition each time, so the expected pixels can be
    // drawn afresh for comparison. Widths run from 40 to 84, which gives each sprite a picture of
    // its own.
    auto def = [](int i, Color fill) {
        SpriteDef d;
        d.width = 40 + 4 * i;
        d.height = 30;
        d.shapes.push_back(
            ShapeOp::Circle(d.centre(), 9.0f, Paint::Solid(fill)).WithGlow(Palette::Amber.WithAlpha(0.5f), 4));
        return d;
    };
    const std::size_t waitingBefore = TextureStore::WaitingCount();
    std::vector<SpriteRef> sprites;
    for (int i = 0; i < 12; ++i)
        sprites.push_back(Sprites::Register("test.background" + std::to_string(i), def(i, Palette::Cyan)));
    // The two workers draw while the test goes on, so how far they are at each later line differs
    // from run to run. The checks must hold for any timing.
    TextureStore::PrepareInBackground(2);
    // Asked at once: each is taken made, made here or waited for, never half made.
    EXPECT_EQ(RasterizeSprite(def(0, Palette::Cyan)), TextureStore::Get(sprites[0]->texture)->pixels);
    // Registered anew while the workers may still draw the old look: the new look is what shows.
    Sprites::Register("test.background11", def(11, Palette::Lime));
    for (int i = 1; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Sprite 11 was registered again in lime. If a worker's finished cyan picture could
        // replace the newer definition, this comparison would fail.
        const Color fill = i == 11 ? Palette::Lime : Palette::Cyan;
        EXPECT_EQ(RasterizeSprite(def(i, fill)),
                  TextureStore::Get(sprites[static_cast<std::size_t>(i)]->texture)->pixels);
    }
    // Each of the twelve has been drawn by now, including the one that was registered twice.
    EXPECT_EQ(waitingBefore, TextureStore::WaitingCount());
    EXPECT_EQ(0, log->Count(LogLevel::Error));
}

// A file's sprites are registered by the first builder that asks; the others must not
// register them again, or a texture drawn in the background is thrown away and drawn again.
int g_groupRegistrations = 0;
// The counter tells how often the group really ran this function, which the registry alone would
// not show, as registering a name again keeps the same handle.
void RegisterTestGroup() {
    ++g_groupRegistrations;
    SpriteDef d;
    d.width = d.height = 16;
    d.shapes.push_back(ShapeOp::Circle(d.centre(), 5, Paint::Solid(Palette::Lime)));
    Sprites::Register("test.group", d);
}

TEST_F(RenderSpriteRegistry, AGroupRegistersOnceUntilAFreshStartUp) {
    static SpriteGroup group{RegisterTestGroup};
    // Set back here so that the counts below cover only this test's calls.
    g_groupRegistrations = 0;
    group.Register();
    const TextureId texture = Sprites::Get("test.group")->texture;
    // Drawn now so that a needless second registration would show up twice below, as a waiting
    // texture and as a newer revision.
    TextureStore::Prepare(1);
    const std::uint32_t revision = TextureStore::Get(texture)->revision;
    group.Register();
    group.Register();
    EXPECT_EQ(1, g_groupRegistrations) << "asked again, the group registers nothing";
    EXPECT_EQ(0u, TextureStore::WaitingCount()) << "the drawn texture is kept";
    EXPECT_EQ(revision, TextureStore::Get(texture)->revision);

    // ForgetAll takes no group, yet it must reset this one too. The two Register calls after it
    // then run the function once, which brings the count from 1 to 2.
    SpriteGroup::ForgetAll();  // a fresh start-up draws every group anew
    group.Register();
    group.Register();
    EXPECT_EQ(2, g_groupRegistrations);
    // Prepare left nothing waiting, so the single sprite of the group is the only one in the
    // queue.
    EXPECT_EQ(1u, TextureStore::WaitingCount());
    EXPECT_EQ(texture, Sprites::Get("test.group")->texture) << "the handle and its texture stay";
    EXPECT_EQ(0, log->Count(LogLevel::Error));
}

TEST_F(RenderSpriteRegistry, LoadsDefinitionsFromData) {
    const char* text = R"({"sprites": {
        "test.json.ship": {"size": [48, 48], "pixelsPerUnit": 48, "pivot": [0.5, 0.25], "shapes": [
            {"shape": "polygon", "points": [[24, 4], [44, 44], [4, 44]], "fill": "cyan",
             "outline": {"color": "#FFFFFF", "width": 2}, "glow": {"color": "cyan@0.5", "radius": 4}},
            {"shape": "circle", "radius": 5, "fill": {"radial": {"inner": "white", "outer": "#3D7BFFCC", "center": [24, 24], "radius": 5}}},
            {"shape": "regular", "radius": 20, "sides": 6, "outline": {"color": [1, 0.5, 0, 1], "width": 1}},
            {"shape": "line", "points": [[0, 0], [47, 47]], "width": 1.5, "fill": "amber", "blend": "additive"}
        ]},
        "test.json.dot": {"size": [8, 8], "shapes": [{"shape": "circle", "center": [4, 4], "radius": 3, "fill": "lime"}]}
    }})";
    // The result is the number of sprites registered, here the ship and the dot.
    EXPECT_EQ(2, Sprites::LoadFromString("sprites.json", text));
    SpriteRef ship = Sprites::Get("test.json.ship");
    ASSERT_TRUE(ship);
    EXPECT_EQ(Vector2(0.5f, 0.25f), ship->pivot);
    EXPECT_EQ(Vector2(1, 1), ship->worldSize());
    // Get draws the texture first if needed. Index 24 * 48 + 24 is pixel (24, 24), and the shift
    // by 8 drops alpha so that only the colour is compared. The additive diagonal line crosses
    // this pixel too and can only add light to it.
    const TextureStore::Texture* t = TextureStore::Get(ship->texture);
    // The centre circle's inside is white.
    EXPECT_EQ(0xFFFFFFu, t->pixels[24 * 48 + 24] >> 8);
    EXPECT_TRUE(Sprites::Has("test.json.dot"));
    EXPECT_FLOAT_EQ(64.0f, Sprites::Get("test.json.dot")->pixelsPerUnit);  // the default
}

TEST_F(RenderSpriteRegistry, BadDataNamesTheFileAndThePlace) {
    // Each message is just a piece that the error text must contain. Where it is a path, it leads
    // to the faulty value: /sprites/a/size/0 is the width of sprite a. The first case also asks
    // for the file name in front of the path.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"sprites": {"a": {"size": [8, 8], "shapes": [{"shape": "blob"}]}}})",
         "sprites.json: /sprites/a/shapes/0/shape"},
        {R"({"sprites": {"a": {"size": [8, 8], "shapes": [{"shape": "circle", "fill": "cyan"}]}}})",
         "/shapes/0/radius"},
        {R"({"sprites": {"a": {"size": [8, 8], "shapes": [{"shape": "circle", "radius": 2, "fill": "teal"}]}}})",
         "palette colour"},
        {R"({"sprites": {"a": {"size": [8, 8], "shapes": [{"shape": "circle", "radius": 2, "fill": "#12345"}]}}})",
         "#RRGGBB"},
        {R"({"sprites": {"a": {"size": [8, 8], "shapes": [{"shape": "circle", "radius": 2, "fil": "cyan"}]}}})", "fil"},
        {R"({"sprites": {"a": {"size": [8, 8], "shapes": [{"shape": "circle", "radius": 2}]}}})", "draws nothing"},
        {R"({"sprites": {"a": {"size": [0, 8], "shapes": []}}})", "/sprites/a/size/0"},
        {R"({"sprites": {"a": {"size": [8, 8], "shapes": [{"shape": "polygon", "points": [[0, 0], [1, 1]], "fill": "red"}]}}})",
         "at least 3"},
        {R"({"sprites": {"a": {"size": [8, 8], "shapes": [{"shape": "ring", "radius": 2, "thickness": 1, "fill": "red@2"}]}}})",
         "alpha from 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Sprites::LoadFromString("sprites.json", c.text);
            // Reached only if the load did not throw, so bad data that is accepted fails the test.
            // Only DataError is caught, and an exception of another type fails it as well.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            // find gives npos when the piece is not in the message. The full text is printed then,
            // to show what was reported instead.
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.message)) << e.what();
        }
    }
    // A file with an error registers none of its sprites.
    EXPECT_THROW(Sprites::LoadFromString("sprites.json", R"({"sprites": {
        "test.json.good": {"size": [8, 8], "shapes": [{"shape": "circle", "radius": 2, "fill": "red"}]},
        "test.json.bad": {"size": [8, 8], "shapes": [{"shape": "circle", "fill": "red"}]}}})"),
                 DataError);
    // The good sprite stands first in the text, so this shows that the whole file is checked
    // before the first sprite is registered.
    EXPECT_FALSE(Sprites::Has("test.json.good"));
}

}  // namespace
