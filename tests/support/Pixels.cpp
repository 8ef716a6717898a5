#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace kdtest {

Box Screen::Of(const engine::Component& c) const {
    // The canvas works in screen pixels from the bottom-left.
    engine::Vector3 corners[4];
    c.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) xs[i] = corners[i].x, ys[i] = corners[i].y;
    auto clampX = [&](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, w); };
    auto clampY = [&](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, h); };
    return {clampX(*std::min_element(xs, xs + 4)), clampY(h - *std::max_element(ys, ys + 4)),
            clampX(*std::max_element(xs, xs + 4)), clampY(h - *std::min_element(ys, ys + 4))};
}

namespace {
int ChannelSumDifference(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {24, 16, 8})
        d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    return d;
}

}  // namespace

int Screen::ChangeAt(const Screen& before, const engine::RenderContext& ctx, engine::Vector3 world) const {
    const engine::Vector3 p = ctx.Project(world);
    int best = 0;
    for (int y = static_cast<int>(p.y) - 4; y <= static_cast<int>(p.y) + 4; ++y)
        for (int x = static_cast<int>(p.x) - 4; x <= static_cast<int>(p.x) + 4; ++x)
            if (x >= 0 && y >= 0 && x < w && y < h) best = std::max(best, ChannelSumDifference(At(x, y), before.At(x, y)));
    return best;
}

Screen Take(Harness& h) {
    Screen s;
    h.renderer().BuildFrame();
    EXPECT_TRUE(h.renderer().ReadPixels(s.px, s.w, s.h));
    return s;
}

void SaveIfAsked(Harness& h, const std::string& name) {
    if (const char* dir = std::getenv("KD_SHOTS")) h.renderer().SavePng(std::string(dir) + "/" + name + ".png");
}

double Channel(std::uint32_t p, int shift) {
    const double c = static_cast<double>((p >> shift) & 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(std::uint32_t p) { return 0.2126 * Channel(p, 24) + 0.7152 * Channel(p, 16) + 0.0722 * Channel(p, 8); }

int Difference(const Screen& a, const Screen& b, const Box& box) {
    int worst = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) worst = std::max(worst, ChannelSumDifference(a.At(x, y), b.At(x, y)));
    return worst;
}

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
    std::vector<std::uint32_t> seen;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) seen.push_back(s.At(x, y) | 0xFF);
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
    double ratio = 1;
    for (std::uint32_t p : seen) {
        const double l = Luminance(p);
        ratio = std::max(ratio, (std::max(l, bg) + 0.05) / (std::min(l, bg) + 0.05));
    }
    return ratio;
}

}  // namespace kdtest
