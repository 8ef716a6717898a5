/*
 * Drives the effects manager through its spawn calls and looks at the objects that appear under it
 * as game time passes. Death effects and their sparks come from pools filed by name and go back
 * switched off, while interface effects are destroyed at their end. Timed checks come in pairs,
 * one just before the expected moment and one just after it. The tests run a frame first so that
 * the manager has started, and they pause by setting the time scale to 0.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../Enemy_Systems/enemy_fixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The harness h and the manager effects come from the inherited battle fixture.
struct Effects : ::testing::Test, enemytest::Battle {
    static void Scale(float scale) { engine::Time::SetTimeScale(scale); }
    // Looks only at direct children of the manager, by exact name and by their own active flag. An
    // object moved under another parent is not counted, whatever its state.
    std::vector<engine::GameObject*> Named(const std::string& name, bool active) {
        std::vector<engine::GameObject*> out;
        for (auto* c : effects->transform().children()) {
            if (c->name() == name && c->gameObject().activeSelf() == active) out.push_back(&c->gameObject());
        }
        return out;
    }
};

TEST_F(Effects, DeathEffectsArePooledByExactNameAndComeBackAfterFiveSeconds) {
    h.Frames(1);
    effects->SpawnDeathFx({1, 2});
    effects->SpawnDeathFx({-1, -2});
    auto inUse = Named("t-death", true);
    ASSERT_EQ(inUse.size(), 2u) << "two kills in one frame take two objects";
    EXPECT_EQ(inUse[0]->transform().position(), Vector3(1, 2, 0));
    // Moved elsewhere while in use: it still comes back under the manager.
    engine::GameObject* other = h.rt().CreateGameObject("Elsewhere");
    // From here on Named no longer sees this object, which is why one active effect is expected at
    // 4.95 s although both are still in use.
    inUse[0]->transform().SetParent(&other->transform());
    h.Seconds(4.95);
    EXPECT_EQ(Named("t-death", true).size(), 1u);
    h.Seconds(0.1);
    ASSERT_EQ(effects->pools["t-death"].size(), 2u);
    EXPECT_EQ(Named("t-death", false).size(), 2u);
    // The front of the queue is the object that returned first. Both were spawned in one frame, so
    // they come back in spawn order and inUse[0] leads.
    engine::GameObject* oldest = effects->pools["t-death"].front().Get();
    EXPECT_EQ(oldest, inUse[0]);
    effects->SpawnDeathFx({3, 3});
    EXPECT_TRUE(oldest->activeSelf()) << "first in, first out";
    EXPECT_EQ(oldest->name(), "t-death");
    EXPECT_EQ(oldest->transform().parent(), &effects->transform());
    EXPECT_EQ(effects->pools["t-death"].size(), 1u);
}

TEST_F(Effects, SparksSpreadEvenlyFlyToTheRingAndReturn) {
    h.Frames(1);
    effects->minCount = 2;
    effects->maxCount = 4;
    std::vector<int> seen;
    float smallest = 9, largest = 0;
    // Several rounds, so that the random counts and scales have room to show both ends of their
    // ranges. Sparks are reused from round to round.
    for (int round = 0; round < 12; ++round) {
        effects->SpawnDeathFx({0, 0});
        auto sparks = Named("t-spark", true);
        const int n = static_cast<int>(sparks.size());
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 4);
        seen.push_back(n);
        for (auto* s : sparks) {
            const float sc = s->transform().localScale().x;
            EXPECT_GE(sc, 0.5f);
            EXPECT_LE(sc, 2.0f);
            smallest = std::min(smallest, sc);
            largest = std::max(largest, sc);
        }
        h.Seconds(2.45);
        EXPECT_EQ(static_cast<int>(Named("t-spark", true).size()), n) << "5 units at 2 per second";
        h.Seconds(0.1);
        ASSERT_TRUE(Named("t-spark", true).empty());
        // Each ring point has its spark, the first toward +x.
        auto landed = Named("t-spark", false);
        for (int i = 0; i < n; ++i) {
            // With 4 sparks, point 1 is at a quarter turn, a = PI / 2, which puts it at (0, 5).
            const float a = 2 * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
            const Vector3 want(5 * std::cos(a), 5 * std::sin(a), 0);
            EXPECT_TRUE(std::any_of(landed.begin(), landed.end(),
                                    [&](auto* s) { return engine::Distance(s->transform().position(), want) < 1e-4f; }))
                << n << " sparks, point " << i;
        }
        // The round adds up to 2.45 + 0.1 + 2.5 = 5.05 s, so the five-second death effect is back
        // in its pool before the next round spawns one.
        h.Seconds(2.5);  // the death effect returns too
    }
    EXPECT_NE(std::count(seen.begin(), seen.end(), seen[0]), 12) << "the count varies";
    EXPECT_NE(std::count(seen.begin(), seen.end(), 2), 0) << "from the least";
    EXPECT_NE(std::count(seen.begin(), seen.end(), 4), 0) << "to the most, both included";
    EXPECT_EQ(Named("t-spark", true).size() + Named("t-spark", false).size(),
              static_cast<std::size_t>(*std::max_element(seen.begin(), seen.end())))
        << "the pool grows to the most in use at once";
    EXPECT_LT(smallest, 0.8f) << "each spark gets its own scale";
    EXPECT_GT(largest, 1.7f);
}

TEST_F(Effects, NothingMovesOrReturnsWhilePaused) {
    h.Frames(1);
    effects->minCount = effects->maxCount = 1;
    effects->SpawnDeathFx({0, 0});
    // After one second the spark is about 2 units along its 5-unit path, so it is still in flight
    // when time stops.
    h.Seconds(1);
    Scale(0.0f);
    const Vector3 at = Named("t-spark", true).at(0)->transform().position();
    h.Seconds(10);
    EXPECT_EQ(Named("t-spark", true).at(0)->transform().position(), at);
    EXPECT_EQ(Named("t-death", true).size(), 1u);
    Scale(1.0f);
    // 1 + 4.05 s of game time passes the five-second life; the ten paused seconds do not count
    // towards it.
    h.Seconds(4.05);
    EXPECT_TRUE(Named("t-death", true).empty());
}

TEST_F(Effects, AnEmptySparkListOrMissingTemplateWarnsOnceAndSpawnsNothing) {
    h.Frames(1);
    effects->minCount = effects->maxCount = 3;
    effects->electricEffect.clear();
    effects->deathEffectPrefab = "no-such-effect";
    effects->SpawnDeathFx({0, 0});
    // The second call meets the same two faults and must add no warning.
    effects->SpawnDeathFx({0, 0});
    EXPECT_EQ(effects->transform().childCount(), 0);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 2) << "one for the list, one for the template";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(Effects, HugeExplosionCooldown) {
    h.Frames(1);
    effects->SpawnHugeExplosion({1, 1, 0});
    effects->SpawnHugeExplosion({2, 2, 0});
    EXPECT_EQ(EffectsNamed("t-boom"), 1) << "same frame: dropped";
    h.Seconds(0.05);
    effects->SpawnHugeExplosion({2, 2, 0});
    EXPECT_EQ(EffectsNamed("t-boom"), 1);
    // Now 0.11 s after the first explosion but only 0.06 s after the dropped one. A spawn here
    // shows that a dropped request does not restart the cooldown.
    h.Seconds(0.06);
    effects->SpawnHugeExplosion({2, 2, 0});
    EXPECT_EQ(EffectsNamed("t-boom"), 2) << "after 0.1 s";
    Scale(0.0f);
    h.Seconds(1);
    effects->SpawnHugeExplosion({3, 3, 0});
    EXPECT_EQ(EffectsNamed("t-boom"), 2) << "the cooldown does not run out while paused";
    Scale(1.0f);
    h.Seconds(0.12);
    effects->SpawnHugeExplosion({3, 3, 0});
    EXPECT_EQ(EffectsNamed("t-boom"), 3);
    // The third explosion is 4.8 s old here and 5.1 s old after the next step, so the two checks
    // lie on either side of its five seconds.
    h.Seconds(4.8);
    EXPECT_GE(EffectsNamed("t-boom"), 1) << "the last still shows";
    h.Seconds(0.3);
    EXPECT_EQ(EffectsNamed("t-boom"), 0) << "each goes after 5 s";

    // Switched off during a cooldown, the spawner does not stay blocked.
    effects->SpawnHugeExplosion({4, 4, 0});
    // No frame runs between the two explosions, so the second can only appear if switching the
    // object off and on clears the cooldown.
    effects->gameObject().SetActive(false);
    effects->gameObject().SetActive(true);
    effects->SpawnHugeExplosion({4, 4, 0});
    EXPECT_EQ(EffectsNamed("t-boom"), 2);
}

TEST_F(Effects, InterfaceEffectUnderTheMainCanvasForASecondAndAHalf) {
    auto* canvasObject = h.rt().CreateGameObjectWith<engine::RectTransform>("Canvas");
    effects->mainCanvas = canvasObject->AddComponent<engine::Canvas>();
    effects->uiFx = "t-spark";
    h.Frames(1);
    effects->SpawnUIFx({10, 20});
    ASSERT_EQ(canvasObject->transform().childCount(), 1);
    // A Ref turns false once its object is destroyed, so it can be tested after the effect has
    // gone, which a plain pointer could not.
    engine::Ref<engine::GameObject> fx(&canvasObject->transform().GetChild(0)->gameObject());
    EXPECT_EQ(fx->transform().position(), Vector3(10, 20, 0));
    h.Seconds(1.45);
    EXPECT_TRUE(fx);
    h.Seconds(0.1);
    EXPECT_FALSE(fx);
}

}  // namespace
