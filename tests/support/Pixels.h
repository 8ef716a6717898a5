#pragma once
// Reading what the player sees: the drawn frame's pixels, an element's box on the screen,
// colour differences and the contrast of a text against whatever is drawn behind it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

namespace kdtest {

struct Box {
    int x0, y0, x1, y1;  // pixels, top row first, exclusive ends
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int area() const { return Empty() ? 0 : (x1 - x0) * (y1 - y0); }
};

struct Screen {
    std::vector<std::uint32_t> px;  // 0xRRGGBBAA
    int w = 0, h = 0;
    std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
    // An interface element's rectangle on the screen, cut to the screen (empty when it is off it).
    Box Of(const engine::Component& c) const;
    // The largest colour change within 4 px of a world point against another screen.
    int ChangeAt(const Screen& before, const engine::RenderContext& ctx, engine::Vector3 world) const;
    // The brightest ChannelSum within `radius` px of a world point.
    int BrightestNear(const engine::RenderContext& ctx, engine::Vector3 world, int radius) const;
};

// A box of `half` world units around a world point, on the screen (cut to it).
Box AroundWorld(const engine::RenderContext& ctx, engine::Vector3 world, float half);

// Builds the current frame and reads it back.
Screen Take(engine::Renderer& renderer);
Screen Take(Harness& h);
// With KD_SHOTS=DIR the current frame goes to DIR/NAME.png, to look at.
void SaveIfAsked(engine::Renderer& renderer, const std::string& name);
void SaveIfAsked(Harness& h, const std::string& name);

// A pixel's channels, 0..255.
inline int Red(std::uint32_t rgba) { return static_cast<int>((rgba >> 24) & 0xff); }
inline int Green(std::uint32_t rgba) { return static_cast<int>((rgba >> 16) & 0xff); }
inline int Blue(std::uint32_t rgba) { return static_cast<int>((rgba >> 8) & 0xff); }
// Red, green and blue added up, 0..765: how bright a glow or a flash drew.
inline int ChannelSum(std::uint32_t rgba) { return Red(rgba) + Green(rgba) + Blue(rgba); }
// The ship model's two looks: the amber of a part still flying in, the cyan of a landed
// part's wire.
inline bool EntryAmber(std::uint32_t rgba) {
    return Red(rgba) > 190 && Green(rgba) > 120 && Green(rgba) < 210 && Blue(rgba) < 100;
}
inline bool WireCyan(std::uint32_t rgba) { return Red(rgba) < 120 && Green(rgba) > 190 && Blue(rgba) > 190; }
// One colour channel (shift 24 red, 16 green, 8 blue) in linear light.
double Channel(std::uint32_t rgba, int shift);
// Relative luminance of a pixel (sRGB), 0..1.
double Luminance(std::uint32_t pixel);
// The contrast ratio of two luminances, 1..21.
double ContrastRatio(double a, double b);
// The largest per-pixel channel sum difference inside the box.
int Difference(const Screen& a, const Screen& b, const Box& box);
double MeanLuminance(const Screen& s, const Box& b);
// The contrast of a label: its most common colour is the background, the pixel furthest from
// it in luminance is the text. An empty box (the label is off screen) fails the test and gives 0.
double TextContrast(const Screen& s, const Box& b);

// How a text stands out from what is behind it: the frame is drawn with and without the text;
// over the pixels the glyphs cover most, the ratio between the two. Stars, panels and
// gradients behind the text count, as the player sees them. `covered` is how many pixels
// the measure read (0: the text draws nothing).
struct TextReading {
    double contrast = 0;  // a low percentile of the covered pixels' ratios
    int covered = 0;
    int left = 0, right = 0;  // the columns of the leftmost and rightmost covered pixels
};
TextReading MeasureText(engine::Renderer& renderer, engine::Text& text);

// Every active, non-empty text of the loaded scenes that is drawn on the screen, interface
// and world texts, with its contrast; for screens whose every text must be readable.
struct TextOnScreen {
    std::string path;  // the object's name with its parents', for failure messages
    std::string text;
    TextReading reading;
    // An interface text fits its rectangle on one line (one that wraps or runs over is cut
    // or crowds what is beside it); texts with line breaks of their own, and world texts, pass.
    bool fits = true;
};
std::vector<TextOnScreen> MeasureEveryText(engine::Renderer& renderer);

}  // namespace kdtest
