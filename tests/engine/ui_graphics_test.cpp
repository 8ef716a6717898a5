// Images, texts, the interface draw source and the immediate-mode overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;

namespace {

// Checks interface drawing at two levels: the triangles a component builds in its rect's local
// space, and the vertices that reach a DrawList in screen pixels. The fixture puts a Canvas in its
// own Runtime at 1080x1920; Make hangs a component under it and Collect runs the interface source
// into a new list. Geometry tests pair this area sum with point probes, since the sum alone can't
// tell where triangles lie. It takes absolute cross products, so winding doesn't matter.
float Area(const std::vector<Vector2>& tris) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Runtime::BuildScope b(rt);
        canvasObj = rt.CreateGameObjectWith<RectTransform>("Canvas");
        canvasObj->AddComponent<Canvas>();
    }
    void TearDown() override { Screen::SetSize(540, 960); }
    template <class T>
    T* Make(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        GameObject* g = rt.CreateGameObjectWith<RectTransform>(name, parent ? parent : &canvasObj->transform());
        // Anchors and pivot sit at the middle, so pos runs from the parent's centre to the rect's
        // centre and size is the real size. The cast holds because the object was created with a
        // RectTransform.
        static_cast<RectTransform*>(&g->transform())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return g->AddComponent<T>();
    }
    DrawList Collect() {
        DrawList list;
        RenderContext ctx;
        ctx.width = Screen::width();
        ctx.height = Screen::height();
        InterfaceSource().Collect(list, ctx);
        return list;
    }
    Runtime rt;
    GameObject* canvasObj = nullptr;
};

// The uv a sliced image gives a local point: the corner pieces map one canvas unit (times the
// border scale) to one sprite pixel, whatever the rect's size.
TEST_F(GraphicsTest, SlicedImageKeepsItsCornersAtTheirOwnSize) {
    SpriteDef def;
    def.width = def.height = 100;
    def.border = {20, 10, 30, 40};  // left, bottom, right, top
    const SpriteRef sprite = Sprites::Register("test_sliced", def);
    auto* img = Make<Image>("Card", {0, 0}, {600, 200});
    img->SetSprite(sprite);
    std::vector<Vector2> pos, uv;
    img->type = ImageType::Simple;
    img->BuildGeometry(pos, uv);
    EXPECT_EQ(pos.size(), 6u) << "simple: one quad";

    img->type = ImageType::Sliced;
    // The texture's uv of a point inside a piece, from the piece's triangles.
    auto uvAt = [&](Vector2 p) {
        for (std::size_t i = 0; i + 2 < pos.size(); i += 3) {
            const Vector2 a = pos[i], b = pos[i + 1], c = pos[i + 2];
            // l1, l2 and l3 are the point's barycentric weights. None is negative inside the
            // triangle, and the same weights blend the corner uvs. The small tolerance keeps
            // points on a shared edge from falling between two pieces.
            const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
            const float l1 = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
            const float l2 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
            const float l3 = 1 - l1 - l2;
            if (l1 >= -1e-4f && l2 >= -1e-4f && l3 >= -1e-4f) return uv[i] * l1 + uv[i + 1] * l2 + uv[i + 2] * l3;
        }
        ADD_FAILURE() << "no piece covers " << p.x << "," << p.y;
        return Vector2{-1, -1};
    };
    struct Case {
        float scale;
        Vector2 local;  // from the rect's centre; the rect spans -300..300 and -100..100
        Vector2 uv;     // expected; v runs down the texture
    };
    // Third case: the middle piece is 600 - 20 - 30 = 550 wide and 200 - 10 - 40 = 150 high. The
    // rect's centre is 280 from its left edge and 90 above its bottom, so u = 0.2 + 0.5 * 280 /
    // 550 = 0.455 and v = 0.9 - 0.5 * 90 / 150 = 0.6.
    const Case cases[] = {
        {1, {-300 + 10, -100 + 5}, {0.10f, 0.95f}},                      // inside the bottom-left corner, unstretched
        {1, {300 - 15, 100 - 20}, {0.85f, 0.20f}},                       // inside the top-right corner
        {1, {0, 0}, {0.2f + 0.5f * 280 / 550, 0.9f - 0.5f * 90 / 150}},  // the middle stretches over its uv span
        {2, {-300 + 20, -100 + 10}, {0.10f, 0.95f}},                     // twice the border scale: corners twice as big
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.local.x << "," << c.local.y);
        img->borderScale = c.scale;
        // Replaces what the vectors held: the count stays 54 (3 x 3 pieces, 2 triangles, 3 points)
        // on every pass.
        img->BuildGeometry(pos, uv);
        EXPECT_EQ(pos.size(), 54u) << "nine quads";
        EXPECT_NEAR(Area(pos), 600 * 200, 1) << "the pieces tile the rect";
        const Vector2 got = uvAt(c.local);
        EXPECT_NEAR(got.x, c.uv.x, 1e-3f);
        EXPECT_NEAR(got.y, c.uv.y, 1e-3f);
    }

    // A rect narrower than its borders: they shrink together and the middle column goes.
    img->borderScale = 1;
    // The side borders need 20 + 30 = 50 units but have 25, so they halve to 10 and 15 with
    // nothing between them. The height still holds its borders, so three rows remain: 2 x 3 x 6 =
    // 36 points.
    img->rectTransform()->SetSizeDelta({25, 200});
    img->BuildGeometry(pos, uv);
    EXPECT_EQ(pos.size(), 36u) << "two columns of three";
    EXPECT_NEAR(Area(pos), 25 * 200, 1);
    // The point is 9 units from the left edge; 9 / 10 of the 20-pixel border is pixel 18.
    EXPECT_NEAR(uvAt({-12.5f + 9, 0}).x, 0.18f, 1e-3f) << "the left border is 10 of 25 units, 20 pixels";

    // Without a border a sliced image draws as a simple one.
    img->SetSprite(SpriteRef());
    img->BuildGeometry(pos, uv);
    EXPECT_EQ(pos.size(), 6u);
}

TEST_F(GraphicsTest, FillAmountIsClampedAndShapesTheImage) {
    auto* img = Make<Image>("Bar", {0, 0}, {200, 100});
    const float amounts[][2] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {3, 1}};
    for (auto [in, out] : amounts) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out);
    }
    img->type = ImageType::Filled;
    std::vector<Vector2> pos, uv;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        // Measured from the centre of a rect that spans -100..100 by -50..50. A quarter from the
        // left fills x from -100 to -50, so (-90, 0) is inside and (-40, 0) is not.
        Vector2 probeInside, probeOutside;  // local points
    };
    // Each case fills a whole number of eighths, so the area is that share of the rect.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {-90, 0}, {-40, 0}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {90, 0}, {40, 0}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {0, -40}, {0, 10}},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, {0, 40}, {0, -10}},
        {FillMethod::Radial360, FillOrigin::RadialTop, 0.25f, {20, 30}, {-20, 30}},  // clockwise from the top
        // Corners sit at the eighths: from the bottom, clockwise, past the left side and the top to
        // the top-right corner.
        {FillMethod::Radial360, FillOrigin::RadialBottom, 0.625f, {-50, 10}, {90, 10}},
    };
    auto inside = [&](Vector2 p) {
        for (std::size_t i = 0; i + 2 < pos.size(); i += 3) {
            const Vector2 a = pos[i], b = pos[i + 1], c = pos[i + 2];
            // A point is inside when it lies on the same side of all three edges. Either sign will
            // do, so winding doesn't matter, and edge points count.
            const float d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            const float d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
            const float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
        }
        return false;
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        img->BuildGeometry(pos, uv);
        // The radial share goes by corners, not true angles. From the bottom, 0.625 is five
        // eighths of 2500 each, 12500 in all; a true 225 degree sweep would cut the top edge at x
        // = 50 and give 11250.
        EXPECT_NEAR(Area(pos), 200 * 100 * c.amount, 0.5f) << static_cast<int>(c.method) << " " << c.origin;
        EXPECT_TRUE(inside(c.probeInside)) << static_cast<int>(c.method) << " " << c.origin;
        EXPECT_FALSE(inside(c.probeOutside)) << static_cast<int>(c.method) << " " << c.origin;
    }
    // pos still holds the last case's triangles, so an empty result also shows that BuildGeometry
    // clears it.
    img->SetFillAmount(0);
    img->BuildGeometry(pos, uv);
    EXPECT_TRUE(pos.empty());
}

TEST_F(GraphicsTest, CanvasesDrawInHierarchyOrderWithGroupAlpha) {
    auto* back = Make<Image>("Back", {0, 0}, {400, 400});
    back->SetColor(Color(1, 0, 0, 1));
    // A child of Back, so it's drawn after it and takes on its group's alpha too.
    auto* front = Make<Image>("Front", {100, 0}, {100, 100}, &back->transform());
    front->SetColor(Color(0, 0, 1, 0.5f));
    back->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    front->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* hidden = Make<Image>("Hidden", {0, 0}, {10, 10});
    hidden->gameObject().SetActive(false);

    DrawList list = Collect();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].pass, DrawPass::Interface);
    // The back quad: screen pixels, y down, centred on the screen.
    const DrawVertex& bl = list.vertices[list.indices[list.items[0].firstIndex]];
    // The first index leads to the bottom-left corner. Half of 400 comes off the centre x, giving
    // 340, and goes onto the centre y, giving 1160.
    EXPECT_FLOAT_EQ(bl.x, 540 - 200);
    EXPECT_FLOAT_EQ(bl.y, 960 + 200);
    EXPECT_EQ(bl.rgba, Color(1, 0, 0, 0.5f).ToRGBA32());
    const DrawVertex& f = list.vertices[list.indices[list.items[1].firstIndex]];
    // The factors are the image's own alpha, its group and its parent's group.
    EXPECT_EQ(f.rgba, Color(0, 0, 1, 0.125f).ToRGBA32());  // 0.5 x 0.5 x 0.5
    EXPECT_FLOAT_EQ(f.x, 540 + 100 - 50);
}

TEST_F(GraphicsTest, CharacterSpacingWidensTheTextByItsEmShare) {
    auto* t = Make<Text>("Label", {0, 0}, {2000, 200});
    t->fontSize = 40;
    t->SetText("KESTREL");
    const float plain = t->preferredWidth();
    ASSERT_GT(plain, 100.0f);
    t->SetCharacterSpacing(50);  // half an em between characters
    // Spacing is in hundredths of an em and goes between characters: seven letters have six gaps,
    // and 6 * 0.5 * 40 adds 120.
    EXPECT_NEAR(t->preferredWidth(), plain + 6 * 0.5f * 40, 0.01f);
    t->SetCharacterSpacing(-10);
    EXPECT_NEAR(t->preferredWidth(), plain - 6 * 0.1f * 40, 0.01f);
    // The drawn glyphs spread the same way.
    t->SetCharacterSpacing(0);
    // The last letter has all six gaps to its left, so a full em of spacing shifts it by 240.
    const float first = t->layout().quads.back().min.x;
    t->SetCharacterSpacing(100);
    EXPECT_NEAR(t->layout().quads.back().min.x - first, 6 * 40.0f, 0.01f);
}

TEST_F(GraphicsTest, TextWrapsAlignsAndTruncates) {
    auto* t = Make<Text>("Label", {0, 0}, {300, 1000});
    t->fontSize = 40;
    t->SetText("one two three four five six seven");
    const TextLayoutResult& wrapped = t->layout();
    ASSERT_GT(wrapped.lines.size(), 2u);
    for (const TextLine& l : wrapped.lines) EXPECT_LE(l.width, 300.0f);

    t->alignment = TextAnchor::UpperRight;
    t->SetText("right");
    const TextLayoutResult& right = t->layout();
    ASSERT_EQ(right.lines.size(), 1u);
    // Quad positions count from the rect's left edge, so its right edge is 300, not 150. The slack
    // is there because a glyph need not fill its advance.
    EXPECT_NEAR(right.quads.back().max.x, 300.0f, 4.0f);

    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->SetText("one two three four five six seven");
    EXPECT_EQ(t->layout().lines.size(), 1u);

    // Lines below the rect are dropped, the first one always shows.
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->rectTransform()->SetSizeDelta({300, 10});
    // No line at size 40 fits in 10 units, yet one is kept. The overflow mode set next is a plain
    // field, which layout() takes up without SetText or Rebuild.
    EXPECT_EQ(t->layout().lines.size(), 1u);
    t->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_GT(t->layout().lines.size(), 2u);
}

TEST(RichTextTest, ColourTagsNestAndMalformedOnesStayText) {
    struct Case {
        const char* text;
        const char* visible;
    };
    // A tag that doesn't parse stays as text and opens nothing, so a colour close after it has
    // nothing to close and vanishes. Tags other than colour, such as b, stay at both ends.
    const Case cases[] = {
        {"<color=#FF0000>red</color> plain", "red plain"},
        {"<color=red>a<color=#00FF0080>b</color>c</color>", "abc"},
        {"<color=#12>x</color>", "<color=#12>x"},  // bad value: literal, and the stray close is dropped
        {"olor=red>cut</color>", "olor=red>cut"},  // a log cut inside a tag
        {"<b>bold?</b>", "<b>bold?</b>"},
        {"a < b", "a < b"},
        {"<color='yellow'>y</color>", "y"},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Strip(c.text), c.visible) << c.text;

    std::vector<RichChar> chars;
    const Color base(0.5f, 0.5f, 0.5f, 1);
    // Closing a tag returns to the colour around it: c is red again after the nested b, and d is
    // back at base. The hex pair 80 is alpha, 128 of 255.
    RichText::Parse("<color=red>a<color=#00FF0080>b</color>c</color>d", base, true, chars);
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(chars[1].color, Color(0, 1, 0, 128 / 255.0f));
    EXPECT_EQ(chars[2].color, Color(1, 0, 0, 1));
    EXPECT_EQ(chars[3].color, base);
    RichText::Parse("<color=red>a</color>", base, false, chars);
    // 11 characters of opening tag, the letter and 8 of closing tag. A count of 20, not 24, also
    // shows that Parse replaces the vector's contents.
    EXPECT_EQ(chars.size(), 20u);  // rich text off: every character shows
}

TEST_F(GraphicsTest, TypingRevealsVisibleCharactersOnly) {
    auto* t = Make<Text>("Label", {0, 0}, {2000, 200});
    t->SetText("<color=red>ab</color> cd");
    t->maxVisibleCharacters = 2;
    EXPECT_EQ(t->layout().quads.size(), 2u);
    t->maxVisibleCharacters = 4;  // the space counts
    // The four are a, b, the space and c; the space uses up the limit but makes no quad.
    EXPECT_EQ(t->layout().quads.size(), 3u);
    EXPECT_EQ(RichText::VisibleLength(t->text()), 5);
}

TEST_F(GraphicsTest, AMissingFontIsReportedOnceAndDrawsNothing) {
    auto capture = std::make_shared<CaptureSink>();
    Log::AddSink(capture);
    FontAtlas::SetFontFiles("/nonexistent/font.ttf", "/nonexistent/font-bold.ttf");
    auto* t = Make<Text>("Label", {0, 0}, {400, 100});
    t->SetText("hello");
    DrawList list = Collect();
    list = Collect();
    EXPECT_TRUE(list.items.empty());
    EXPECT_TRUE(t->layout().fontMissing);
    EXPECT_EQ(capture->Count(LogLevel::Error), 1);
    FontAtlas::SetFontFiles("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    t->Rebuild();
    EXPECT_FALSE(t->layout().fontMissing);
    // The checks above are EXPECT, which carry on after a failure, so the sink is removed in
    // either case.
    Log::RemoveSink(capture);
}

TEST_F(GraphicsTest, FontFilesAreEachRuntimesOwn) {
    {
        // SetFontFiles names no runtime; while this one exists the call goes to it. The block ends
        // its life before the fixture's runtime is asked for a font.
        Runtime other;
        FontAtlas::SetFontFiles("/nonexistent/other.ttf", "/nonexistent/other-bold.ttf");
        EXPECT_EQ(FontAtlas::FontFile(true), "/nonexistent/other-bold.ttf");
    }
    EXPECT_NE(FontAtlas::Get(false, 40), nullptr) << "another runtime's font files leave this one's texts alone";
}

// Draws a dimmed box with text in it, laid out for 1200x800 and scaled to the real screen; calls
// counts the OnGUI runs.
class Overlay : public GuiBehaviour {
public:
    void OnGUI() override {
        ++calls;
        // The smaller ratio, so that the layout fits on both axes. Dividing the screen by it gives
        // the size in layout units: 2400x1600 has s = 2, w = 1200 and h = 800.
        const float s = std::min(Screen::width() / 1200.0f, Screen::height() / 800.0f);
        Gui::matrix = glm::scale(Matrix4(1.0f), Vector3(s, s, 1));
        const float w = Screen::width() / s, h = Screen::height() / s;
        Gui::color = Color(0, 0, 0, 0.5f);
        Gui::Box(Rect((w - 0.8f * w) / 2, 50, 0.8f * w, 0.4f * h), "");
        // The colour stays set from one control to the next; without this the text would be tinted
        // by the box's half-transparent black.
        Gui::color = Color::White();
        GuiStyle style;
        style.fontSize = 35;
        style.wordWrap = true;
        Gui::TextArea(Rect((w - 0.8f * w) / 2 + 20, 70, 0.8f * w - 40, 0.4f * h - 40), "<color=red>x</color>", style);
    }
    int calls = 0;
};

TEST_F(GraphicsTest, OverlayDrawsActiveBehavioursThroughTheMatrix) {
    Screen::SetSize(2400, 1600);
    auto* o = rt.CreateGameObject("Log")->AddComponent<Overlay>();
    DrawList list;
    RenderContext ctx;
    ctx.width = 2400;
    ctx.height = 1600;
    OverlaySource().Collect(list, ctx);
    EXPECT_EQ(o->calls, 1);
    ASSERT_GE(list.items.size(), 3u);  // box, text area, one glyph
    for (const DrawItem& it : list.items) EXPECT_EQ(it.pass, DrawPass::Overlay);
    // s = 2: the box spans (120, 50)-(1080, 370) in scaled units.
    const DrawVertex* box = &list.vertices[list.indices[list.items[0].firstIndex]];
    EXPECT_FLOAT_EQ(box[0].x, 240);
    EXPECT_FLOAT_EQ(box[0].y, 100);
    EXPECT_FLOAT_EQ(box[2].x, 2160);
    EXPECT_FLOAT_EQ(box[2].y, 740);
    const DrawVertex& glyph = list.vertices[list.indices[list.items.back().firstIndex]];
    EXPECT_EQ(glyph.rgba, Color(1, 0, 0, 1).ToRGBA32());

    o->SetEnabled(false);
    list.Clear();
    OverlaySource().Collect(list, ctx);
    EXPECT_EQ(o->calls, 1);
    EXPECT_TRUE(list.items.empty());
}

}  // namespace

namespace {

TEST(FontAtlasGrowth, TheTextureFollowsTheAtlasWhenItGrowsAfterFirstUse) {
    engine::FontAtlas* atlas = engine::FontAtlas::Get(false, 96);
    if (!atlas) GTEST_SKIP() << "no font installed";
    atlas->GetGlyph(U'A');
    engine::TextureId id = atlas->texture();
    const int before = atlas->height();
    // Enough distinct glyphs to need more rows than the first texture had.
    for (char32_t c = 0x20; c < 0x250 && atlas->height() == before; ++c) atlas->GetGlyph(c);
    ASSERT_GT(atlas->height(), before);
    // Growth keeps the id, so one taken before it still finds the texture.
    ASSERT_EQ(atlas->texture(), id);
    const engine::TextureStore::Texture* t = engine::TextureStore::Get(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->height, atlas->height());
    // One entry per pixel: a new height with the old buffer would pass the line above and fail
    // here.
    EXPECT_EQ(t->pixels.size(), static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height));
}

}  // namespace
