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

double Channel(std::uint32_t p, int shift) {
    const double c = static_cast<double>((p >> shift) & 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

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
    const Screen with = Take(renderer);
    hide();
    const Screen without = Take(renderer);
    show();
    TextReading r;
    int most = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) most = std::max(most, ChannelDifference(with.At(x, y), without.At(x, y)));
    if (most < 8) return r;
    std::vector<double> ratios;
    r.left = box.x1;
    r.right = box.x0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            if (ChannelDifference(with.At(x, y), without.At(x, y)) < kCoreShare * most) continue;
            ratios.push_back(ContrastRatio(Luminance(with.At(x, y)), Luminance(without.At(x, y))));
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x);
        }
    std::sort(ratios.begin(), ratios.end());
    r.covered = static_cast<int>(ratios.size());
    r.contrast = ratios[static_cast<std::size_t>(kPercentile * static_cast<double>(ratios.size() - 1))];
    return r;
}

// A world text's place on the screen, with room to spare for its anchor and size.
Box AroundWorldText(engine::Renderer& renderer, engine::TextMesh& t) {
    const engine::RenderContext& c = renderer.context();
    const float ppu = c.pixelsPerUnit;
    const engine::TextLayoutResult& l = t.layout(ppu);
    const engine::Vector3 at = c.Project(t.transform().position());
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

double Luminance(std::uint32_t p) { return 0.2126 * Channel(p, 24) + 0.7152 * Channel(p, 16) + 0.0722 * Channel(p, 8); }

double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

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
        const bool fits = t->text().find('\n') != std::string::npos ||
                          t->preferredWidth() <= t->rectTransform()->rect().width + 0.5f;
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
