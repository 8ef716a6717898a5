// What the player sees: the ship's wireframe in the middle of the screen, amber while its
// parts fly in and cyan once they have landed, more of it at each higher power level.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "support/Harness.h"
#include "support/Pixels.h"

namespace {

struct Look {
    int wire = 0;   // cyan pixels: the landed parts' edges
    int entry = 0;  // amber pixels: parts still flying in
};

// Counts in the band between the power bar and the level bar, where only the ship is drawn.
Look Shot(kdtest::Harness& h) {
    std::vector<std::uint32_t> px;
    int w = 0, hgt = 0;
    EXPECT_TRUE(h.renderer().ReadPixels(px, w, hgt));
    Look look;
    for (int y = hgt * 30 / 100; y < hgt * 75 / 100; ++y) {
        for (int x = w * 15 / 100; x < w * 85 / 100; ++x) {
            const std::uint32_t p = px[static_cast<std::size_t>(y) * w + x];
            look.wire += kdtest::WireCyan(p);
            look.entry += kdtest::EntryAmber(p);
        }
    }
    return look;
}

Look SceneAt(int level, double seconds) {
    kdtest::Harness h;
    engine::Prefs::SetInt(Management_Systems::GameDataKeys::ShipModelPowerLevelKey, level);
    h.Load("Ship Model Upgrades");
    h.Seconds(seconds);
    return Shot(h);
}

TEST(ShipModelLook, TheWireframeShowsAmberInFlightAndCyanOnceLanded) {
    const Look flying = SceneAt(10, 2.0);
    const Look landed = SceneAt(10, 6.0);
    EXPECT_GT(flying.entry, 5000) << "parts in flight wear the entry look";
    EXPECT_LT(flying.wire, 500);
    EXPECT_GT(landed.wire, 8000) << "the whole ship's edges are drawn";
    EXPECT_LT(landed.entry, 50);
}

// The first level is already a whole small ship, and every level bought adds to what the
// first view shows; none hides behind what is there.
TEST(ShipModelLook, EveryPowerLevelAddsVisiblyToAShipThatReadsAsOneFromLevelOne) {
    const Look first = SceneAt(1, 6.0);
    EXPECT_GT(first.wire, 2500) << "hull, canopy, wings, fin and nozzle";
    int before = first.wire;
    for (int level = 2; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const int now = SceneAt(level, 6.0).wire;
        EXPECT_GT(now, before + before / 20) << "the part of level " << level << " adds at least 5 % more wire";
        before = now;
    }
}

}  // namespace
