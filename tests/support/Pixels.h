#pragma once
// The drawn screen as a test reads it: boxes around interface elements, colour differences
// and the contrast of a label against its background.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "support/Harness.h"

namespace kdtest {

struct Box {
    int x0, y0, x1, y1;  // pixels, top row first, exclusive ends
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

struct Screen {
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
    // An interface element's rectangle on the screen, cut to the screen (empty when it is off it).
    Box Of(const engine::Component& c) const;
    // The largest colour change within 4 px of a world point against another screen.
    int ChangeAt(const Screen& before, const engine::RenderContext& ctx, engine::Vector3 world) const;
};

// Builds the frame and reads its pixels.
Screen Take(Harness& h);
// With KD_SHOTS=DIR the screen just taken goes to DIR/NAME.png, to look at.
void SaveIfAsked(Harness& h, const std::string& name);

// One colour channel (shift 24 red, 16 green, 8 blue) in linear light, and the luminance.
double Channel(std::uint32_t rgba, int shift);
double Luminance(std::uint32_t rgba);
// The largest per-pixel channel sum difference inside the box.
int Difference(const Screen& a, const Screen& b, const Box& box);
double MeanLuminance(const Screen& s, const Box& b);
// The contrast of a label: its most common colour is the background, the pixel furthest from
// it in luminance is the text. An empty box (the label is off screen) fails the test and gives 0.
double TextContrast(const Screen& s, const Box& b);

}  // namespace kdtest
