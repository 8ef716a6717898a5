/*
 * Turns drawn frames into numbers a test can assert on: colour changes, brightness, contrast and
 * boxes in pixels. Most readings start with Take, which draws and copies a frame into a Screen;
 * the box helpers cut their results to the screen, because Screen::At indexes the pixel vector
 * without a bounds check. Text readings draw the frame with the text and again with its alpha at
 * 0, then compare the two inside the text's box. MeasureEveryText repeats that for each visible
 * interface and world text, so the scene must hold still between the frames: any other change
 * inside the box would count as glyph.
 */
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace kdtest {

namespace {

// Adds up the red, green and blue differences and leaves alpha out. Pure red against pure green
// gives 255 + 255 + 0 = 510.
int ChannelSumDifference(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {24, 16, 8})
        d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    return d;
}

// Takes the largest single channel difference instead of the sum, so the result stays within
// 0..255: pure red against pure green gives 255.
int ChannelDifference(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {24, 16, 8})
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return d;
}

// The part of the glyphs' pixels below which the reading lies: a stray star under one stroke
// does not decide it, a background that swallows a tenth of the text does.
constexpr double kPercentile = 0.1;
// Pixels changed by at least this share of the most changed one count as covered by a glyph:
// the strokes' inside, not their soft edges, as a text's contrast is read.
constexpr double kCoreShare = 0.85;

// Draws the frame with and without the text (hidden by `hide`, shown again by `show`) and
// reads the covered pixels inside `box`.
TextReading Measure(engine::Renderer& renderer, const Box& box, const std::function<void()>& hide,
                    const std::function<void()>& show) {
    // The order matters: the first frame needs the text still visible, and `show` runs before any
    // return, so the text is back whatever the reading finds.
    const Screen with = Take(renderer);
    hide();
    const Screen without = Take(renderer);
    show();
    TextReading r;
    int most = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) most = std::max(most, ChannelDifference(with.At(x, y), without.At(x, y)));
    // Below 8 levels of change the text counts as not drawn, and `covered` stays 0. An empty box
    // ends here too. Past this line at least the most changed pixel passes the share test below,
    // so `ratios` is not empty when it is indexed.
    if (most < 8) return r;
    std::vector<double> ratios;
    // The edges start swapped, so the first covered pixel sets both.
    r.left = box.x1;
    r.right = box.x0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            // With a largest change of 200 the cut is at 170: a soft edge that changed by 120 is
            // left out.
            if (ChannelDifference(with.At(x, y), without.At(x, y)) < kCoreShare * most) continue;
            ratios.push_back(ContrastRatio(Luminance(with.At(x, y)), Luminance(without.At(x, y))));
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x);
        }
    std::sort(ratios.begin(), ratios.end());
    r.covered = static_cast<int>(ratios.size());
    // The index is rounded down: 200 ratios give 0.1 * 199 = 19.9, so the twentieth lowest is
    // read; a single ratio gives index 0.
    r.contrast = ratios[static_cast<std::size_t>(kPercentile * static_cast<double>(ratios.size() - 1))];
    return r;
}

// A world text's place on the screen, with room to spare for its anchor and size.
Box AroundWorldText(engine::Renderer& renderer, engine::TextMesh& t) {
    const engine::RenderContext& c = renderer.context();
    const float ppu = c.pixelsPerUnit;
    const engine::TextLayoutResult& l = t.layout(ppu);
    const engine::Vector3 at = c.Project(t.transform().position());
    // The full width and height go to each side of the position, not half of them, so the box
    // holds the text whether it is anchored at an edge or at the centre.
    const float halfW = l.width * ppu + 8, halfH = l.height * ppu + 8;
    auto clampTo = [](float v, int n) { return std::clamp(static_cast<int>(std::lround(v)), 0, n); };
    return {clampTo(at.x - halfW, c.width), clampTo(at.y - halfH, c.height), clampTo(at.x + halfW, c.width),
            clampTo(at.y + halfH, c.height)};
}

std::string PathOf(const engine::GameObject& g) {
    std::string path = g.name();
    for (const engine::Transform* t = g.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace

// The component's object must have a RectTransform. Taking the minimum and maximum of all four
// corners also covers a rotated element. The vertical axis is flipped: on a screen 1080 high,
// corners from 100 to 300 become rows 780 to 980.
Box Screen::Of(const engine::Component& c) const {
    engine::Vector3 corners[4];
    c.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) xs[i] = corners[i].x, ys[i] = corners[i].y;
    auto clampX = [&](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, w); };
    auto clampY = [&](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, h); };
    // The canvas works in screen pixels from the bottom-left.
    return {clampX(*std::min_element(xs, xs + 4)), clampY(h - *std::max_element(ys, ys + 4)),
            clampX(*std::max_element(xs, xs + 4)), clampY(h - *std::min_element(ys, ys + 4))};
}

// Both screens must have the same size, as the bounds are checked against this one only. Pixels
// outside the screen are skipped, so a point well off it gives 0.
int Screen::ChangeAt(const Screen& before, const engine::RenderContext& ctx, engine::Vector3 world) const {
    const engine::Vector3 p = ctx.Project(world);
    int best = 0;
    for (int y = static_cast<int>(p.y) - 4; y <= static_cast<int>(p.y) + 4; ++y)
        for (int x = static_cast<int>(p.x) - 4; x <= static_cast<int>(p.x) + 4; ++x)
            if (x >= 0 && y >= 0 && x < w && y < h)
                best = std::max(best, ChannelSumDifference(At(x, y), before.At(x, y)));
    return best;
}

// Searches a square of 2 * radius + 1 pixels a side, so a radius of 3 reads up to 7x7; off the
// screen the result is 0.
int Screen::BrightestNear(const engine::RenderContext& ctx, engine::Vector3 world, int radius) const {
    const engine::Vector3 p = ctx.Project(world);
    int best = 0;
    for (int y = static_cast<int>(p.y) - radius; y <= static_cast<int>(p.y) + radius; ++y)
        for (int x = static_cast<int>(p.x) - radius; x <= static_cast<int>(p.x) + radius; ++x)
            if (x >= 0 && y >= 0 && x < w && y < h) best = std::max(best, ChannelSum(At(x, y)));
    return best;
}

// `lo` is the top-left corner: it adds `half` to the world's y because rows count downwards. A
// point far off the screen has both corners clamped to the same edge, which makes the box empty.
Box AroundWorld(const engine::RenderContext& ctx, engine::Vector3 world, float half) {
    const engine::Vector3 lo = ctx.Project(world + engine::Vector3(-half, half, 0));
    const engine::Vector3 hi = ctx.Project(world + engine::Vector3(half, -half, 0));
    auto clampTo = [](float v, int n) { return std::clamp(static_cast<int>(std::lround(v)), 0, n); };
    return {clampTo(lo.x, ctx.width), clampTo(lo.y, ctx.height), clampTo(hi.x, ctx.width), clampTo(hi.y, ctx.height)};
}

// The frame is built first so that the pixels show the scene's present state. A failed read marks
// the test as failed but does not stop it.
Screen Take(engine::Renderer& renderer) {
    Screen s;
    renderer.BuildFrame();
    EXPECT_TRUE(renderer.ReadPixels(s.px, s.w, s.h));
    return s;
}

void SaveIfAsked(engine::Renderer& renderer, const std::string& name) {
    if (const char* dir = std::getenv("KD_SHOTS")) {
        renderer.BuildFrame();
        renderer.SavePng(std::string(dir) + "/" + name + ".png");
    }
}

Screen Take(Harness& h) { return Take(h.renderer()); }

void SaveIfAsked(Harness& h, const std::string& name) { SaveIfAsked(h.renderer(), name); }

// Undoes the sRGB curve, which is linear near black: levels up to 10 of 255 take the division,
// higher ones the power.
double Channel(std::uint32_t p, int shift) {
    const double c = static_cast<double>((p >> shift) & 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(std::uint32_t p) { return 0.2126 * Channel(p, 24) + 0.7152 * Channel(p, 16) + 0.0722 * Channel(p, 8); }

// The order of the arguments does not matter. The 0.05 keeps black from dividing by zero: white on
// black gives 1.05 / 0.05 = 21.
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

int Difference(const Screen& a, const Screen& b, const Box& box) {
    int worst = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) worst = std::max(worst, ChannelSumDifference(a.At(x, y), b.At(x, y)));
    return worst;
}

// An empty box gives 0, as the divisor is at least 1.
double MeanLuminance(const Screen& s, const Box& b) {
    double sum = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) sum += Luminance(s.At(x, y));
    return sum / std::max(1, (b.x1 - b.x0) * (b.y1 - b.y0));
}

double TextContrast(const Screen& s, const Box& b) {
    if (b.Empty()) {
        ADD_FAILURE() << "the text's box (" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1
                      << ") has no pixel on the " << s.w << "x" << s.h << " screen: it is off screen";
        return 0;
    }
    // Alpha is forced to 255 so that pixels of the same visible colour count as one.
    std::vector<std::uint32_t> seen;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) seen.push_back(s.At(x, y) | 0xFF);
    // Sorting puts equal colours side by side, so the longest run is the most common colour. On a
    // tie the lower value wins, since a later run must be strictly longer.
    std::sort(seen.begin(), seen.end());
    std::uint32_t common = seen.front();
    std::size_t best = 0;
    for (std::size_t i = 0; i < seen.size();) {
        std::size_t j = i;
        while (j < seen.size() && seen[j] == seen[i]) ++j;
        if (j - i > best) best = j - i, common = seen[i];
        i = j;
    }
    const double bg = Luminance(common);
    // A box of a single colour keeps this ratio of 1.
    double ratio = 1;
    for (std::uint32_t p : seen) {
        const double l = Luminance(p);
        ratio = std::max(ratio, (std::max(l, bg) + 0.05) / (std::min(l, bg) + 0.05));
    }
    return ratio;
}

// The first frame only supplies the screen size that the box is cut to. The colour is saved before
// hiding, since SetAlpha(0) would lose the text's own alpha.
TextReading MeasureText(engine::Renderer& renderer, engine::Text& text) {
    const Screen frame = Take(renderer);
    const Box box = frame.Of(text);
    const engine::Color colour = text.color();
    return Measure(
        renderer, box, [&] { text.SetAlpha(0); }, [&] { text.SetColor(colour); });
}

std::vector<TextOnScreen> MeasureEveryText(engine::Renderer& renderer) {
    std::vector<TextOnScreen> out;
    for (engine::Text* t : engine::FindObjectsByType<engine::Text>()) {
        if (!t->isActiveAndEnabled() || t->text().empty() || t->color().a <= 0.0f) continue;
        const TextReading reading = MeasureText(renderer, *t);
        if (reading.covered == 0) continue;  // hidden under something, faded out or off the screen
        // Half a unit of slack absorbs rounding: in a rectangle 200 wide, a text of 200.4 fits and
        // one of 201 does not.
        const bool fits =
            t->text().find('\n') != std::string::npos || t->preferredWidth() <= t->rectTransform()->rect().width + 0.5f;
        out.push_back({PathOf(t->gameObject()), t->text(), reading, fits});
    }
    for (engine::TextMesh* t : engine::FindObjectsByType<engine::TextMesh>()) {
        if (!t->isActiveAndEnabled() || t->text().empty() || t->color().a <= 0.0f) continue;
        const engine::Color colour = t->color();
        const TextReading reading = Measure(
            renderer, AroundWorldText(renderer, *t), [&] { t->SetAlpha(0); }, [&] { t->SetColor(colour); });
        if (reading.covered == 0) continue;
        out.push_back({PathOf(t->gameObject()), t->text(), reading});
    }
    return out;
}

}  // namespace kdtest
