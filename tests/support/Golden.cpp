/*
 * Checks a rendered frame against a stored PNG while allowing for small rounding differences. The
 * frame is read into an Image, then either saved as the new reference, which skips the test, or
 * compared pixel by pixel with the loaded one. Both sides hold rows without padding in the same
 * channel order, so equal indices mean the same pixel. A diff picture is built along the way and
 * written only when too many pixels differ.
 */
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kdtest {

namespace {

namespace fs = std::filesystem;

// Pixels may differ by this much per channel (other SDL builds round differently)...
constexpr int kChannelTolerance = 6;
// ...and this share of pixels may differ by more (edges of triangles).
constexpr double kMismatchShare = 0.002;

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA
};

bool LoadPng(const std::string& path, Image& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // Brings whatever pixel format the PNG had to the one layout that the comparison expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h);
    // Copied row by row because a surface's pitch may be larger than width × 4 bytes.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
        std::copy(row, row + rgba->w, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w);
    }
    SDL_FreeSurface(rgba);
    return true;
}

bool SavePng(const std::string& path, const Image& img) {
    // SDL takes a writable pointer and the surface borrows these pixels, so the copy must outlive
    // it.
    std::vector<std::uint32_t> copy = img.pixels;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), img.width, img.height, 32, img.width * 4,
                                                        SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

// Compares with the reference; on a mismatch writes "<name>.actual.png" and "<name>.diff.png".
}  // namespace

void ExpectMatchesGolden(engine::Renderer& renderer, const std::string& name) {
    Image actual;
    ASSERT_TRUE(renderer.ReadPixels(actual.pixels, actual.width, actual.height));
    const std::string golden = std::string(KD_TEST_DATA) + "/render/" + name + ".png";
    const char* update = std::getenv("KD_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(SavePng(golden, actual)) << golden;
        // Skipping also returns from here, so a freshly written reference is never compared with
        // itself.
        GTEST_SKIP() << "wrote " << golden;
    }
    Image expected;
    ASSERT_TRUE(LoadPng(golden, expected)) << "no reference " << golden << " (run with KD_UPDATE_GOLDEN=1)";
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    Image diff{actual.width, actual.height, std::vector<std::uint32_t>(actual.pixels.size())};
    std::size_t bad = 0;
    int worst = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        int d = 0;
        // Shifts 8, 16 and 24 pick blue, green and red; alpha is left out. The largest difference
        // of the three counts, so a pixel off by 6 passes and one off by 7 is bad.
        for (int shift = 8; shift < 32; shift += 8)
            d = std::max(d, std::abs(Channel(actual.pixels[i], shift) - Channel(expected.pixels[i], shift)));
        worst = std::max(worst, d);
        if (d > kChannelTolerance) ++bad;
        // Mismatches in red over a dimmed copy of the reference.
        std::uint32_t e = expected.pixels[i];
        // A quarter of each colour at full opacity: 0x80 becomes 0x20.
        std::uint32_t dim =
            ((Channel(e, 24) / 4) << 24) | ((Channel(e, 16) / 4) << 16) | ((Channel(e, 8) / 4) << 8) | 0xff;
        diff.pixels[i] = d > kChannelTolerance ? 0xFF2020FFu : dim;
    }
    const double share = static_cast<double>(bad) / static_cast<double>(actual.pixels.size());
    // For 540 × 960 = 518400 pixels the limit is 1036.8, so 1036 bad pixels pass and 1037 fail.
    if (share > kMismatchShare) {
        SavePng(name + ".actual.png", actual);
        SavePng(name + ".diff.png", diff);
        ADD_FAILURE() << name << ": " << bad << " pixels (" << share * 100 << " %) differ by more than "
                      << kChannelTolerance << " (worst " << worst << "); wrote "
                      << (fs::current_path() / (name + ".diff.png"));
    }
}

}  // namespace kdtest
