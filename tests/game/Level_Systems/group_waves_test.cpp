// A wave of each enemy kind in the battle scene, with the ship's guns held: the wave is won
// only once its groups are shot down (an arc wave never holds it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Layers.h"
#include "engine/core/Prefs.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "support/Harness.h"

using Enemy_Systems::Enemy_Structural_Classes::IDamageable;
using Management_Systems::References;

namespace {

// Everything on the enemy layer takes a shot it cannot survive; returns how many were hit.
int ShootDown(engine::Runtime& rt) {
    int hit = 0;
    for (IDamageable* d : rt.FindObjectsByType<IDamageable>()) {
        auto* c = dynamic_cast<engine::Component*>(d);
        if (!c || c->gameObject().layer() != content::Layers::Enemy || c->gameObject().destroyQueued()) continue;
        d->TakeDamage(1e6f);
        ++hit;
    }
    return hit;
}

TEST(GroupWaves, EachKindHoldsItsWaveUntilItIsShotDown) {
    struct Case {
        const char* kind;
        bool holds;
    } cases[] = {
        {"Snake", true},      {"Mothership", true},   {"ShapeRing", true},
        {"ShapeCross", true}, {"ShapeDiamond", true}, {"ArcWave", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        kdtest::Harness h;
        h.Load("Main Gameplay");
        auto* spawner = h.Find<Level_Systems::WaveSpawner>();
        auto wave = std::make_shared<Level_Systems::WaveData>();
        wave->waveDuration = 3.0f;
        wave->delayBetweenSpawns = 100.0f;  // one group
        wave->enemyPrefabs = {c.kind};
        spawner->waveLevels = {wave};
        // Through the intro to the running wave, then the guns are held.
        for (int i = 0; i < 60 * 20 && !spawner->isWaveActive; ++i) h.Frames(1);
        ASSERT_TRUE(spawner->isWaveActive);
        References::GameManager->cannotFire = true;
        h.Seconds(0.1);
        ASSERT_EQ(spawner->transform().childCount(), 1);
        EXPECT_EQ(spawner->transform().GetChild(0)->gameObject().name(), c.kind);
        h.Seconds(3.0 + 1.2);  // the timer has run out and two looks have come
        const int coinsBefore = References::CoinsManager->coins;
        if (!c.holds) {
            EXPECT_TRUE(h.log().Contains("Wave 1 Completed!")) << "not a group the wave waits for";
            continue;
        }
        EXPECT_TRUE(spawner->isWaveActive) << "the live group holds the wave";
        EXPECT_FALSE(h.log().Contains("Completed!"));
        for (int round = 0; round < 40 && spawner->isWaveActive; ++round) {
            ShootDown(h.rt());
            h.Seconds(0.25);
        }
        EXPECT_FALSE(spawner->isWaveActive);
        EXPECT_TRUE(h.log().Contains("Wave 1 Completed!"));
        EXPECT_GT(References::CoinsManager->coins, coinsBefore + 50) << "the kills paid besides the win";
        EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    }
}

}  // namespace
