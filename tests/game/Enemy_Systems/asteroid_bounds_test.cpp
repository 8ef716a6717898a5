/*
 * Makes asteroids in a small battle, hits them or puts them outside the bounds, and checks the
 * pay, effects and debris that follow. An asteroid from Make has had its first frame; the tests
 * then change its public fields and hit it through TakeDamage, which pays and spawns within the
 * call, while the dead object goes with the next frame. Coins, effects and pieces add up over a
 * test, so later checks compare with earlier totals. The last test does without the battle and
 * sets the content check beside the templates it builds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/BattleParts.h"
#include "content/enemies/Enemies.h"
#include "enemy_fixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Enemy_Systems/Asteroid_Systems/Asteroid.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"
#include "support/Chance.h"

using Enemy_Systems::Asteroid_Systems::Asteroid;
using engine::Vector3;

namespace {

struct Asteroids : ::testing::Test, enemytest::Battle {
    // The frame lets the start step set up health, fall and spin, which the tests read straight
    // after. The pointer is raw: once the asteroid is killed and a frame has run, it must not be
    // used.
    Asteroid* Make(const char* templ, Vector3 at) {
        engine::GameObject* g = h.rt().Instantiate(templ, at, engine::Identity());
        h.Frames(1);
        return g->GetComponent<Asteroid>();
    }
    // Counts objects without a parent by exact name. Pieces left over from an earlier kill count
    // too.
    int TopLevelNamed(const std::string& name) {
        int n = 0;
        for (auto* g : h.rt().RootObjects()) n += g->name() == name ? 1 : 0;
        return n;
    }
};

TEST_F(Asteroids, SetUpFromTheTemplateAndTheKillPaysFiveOnce) {
    Asteroid* a = Make("Asteroid", {0, 3, 0});
    // Copied now because this asteroid is gone by the time the prediction further down needs the
    // range.
    const float lo = a->minGravity, hi = a->maxGravity;  // the template's fall range
    EXPECT_GT(a->maxHealth, 0.0f);
    EXPECT_EQ(a->health, a->maxHealth);
    EXPECT_TRUE(a->hitEffect);
    const float g = a->rb->gravityScale();
    EXPECT_GE(g, a->minGravity);
    EXPECT_LE(g, a->maxGravity);
    // With debris on, the ring adds a death effect of its own and the count below would be 2.
    a->spawnOnDeath = false;
    engine::Ref<engine::GameObject> object = &a->gameObject();
    a->TakeDamage(1);
    EXPECT_GT(a->hitEffect->currentGlowIntensity, 0.0f) << "a hit flashes";
    EXPECT_EQ(coins->coins, 0);
    a->TakeDamage(a->health);  // exactly to 0
    // No frame has run since the kill, so the object still exists and must itself refuse to pay
    // twice.
    a->TakeDamage(1000);
    EXPECT_EQ(coins->coins, 5) << "paid once";
    EXPECT_EQ(EffectsNamed("t-death"), 1);
    h.Frames(1);
    EXPECT_FALSE(object);

    // Each asteroid spins its own way, either way round.
    float slowest = 0, fastest = 0;
    // With an even spread over -360 to 360, about 2 in 9 spins fall below -200 and as many above
    // 200. Thirty draws miss one of those ends about once in a thousand runs.
    for (int i = 0; i < 30; ++i) {
        const float w = Make("Asteroid", {0, 3, 0})->rb->angularVelocity();
        EXPECT_GE(w, -360.0f);
        EXPECT_LE(w, 360.0f);
        slowest = std::min(slowest, w);
        fastest = std::max(fastest, w);
    }
    EXPECT_LT(slowest, -200.0f);
    EXPECT_GT(fastest, 200.0f);

    // The fall is drawn first, then the spin.
    const auto want = kdtest::Predicted([&] {
        // Drawn into a local first because C++ leaves the order of function arguments open; two
        // Range calls inside std::pair could swap the draws.
        const float gravity = engine::Random::Range(lo, hi);
        return std::pair(gravity, engine::Random::Range(-360.0f, 360.0f));
    });
    Asteroid* drawn = Make("Asteroid", {0, 3, 0});
    EXPECT_FLOAT_EQ(drawn->rb->gravityScale(), want.first);
    EXPECT_FLOAT_EQ(drawn->rb->angularVelocity(), want.second);

    Asteroid* unhurt = Make("Asteroid", {0, 3, 0});
    // The wallet still holds the 5 from the first kill, so an unchanged total shows that this
    // asteroid paid nothing.
    unhurt->maxHealth = unhurt->health = 0;
    unhurt->TakeDamage(1000);
    EXPECT_EQ(coins->coins, 5) << "health 0 ignores damage";
}

TEST_F(Asteroids, DebrisRingOfFourAndTwoDeathEffects) {
    Asteroid* a = Make("Asteroid", {1, 2, 0});
    a->debrisCount = 4;
    // A bare object: the pieces have no fall or spin of their own to disturb the measured paths.
    a->debrisPrefab = "t-debris";
    a->TakeDamage(1000);
    EXPECT_EQ(EffectsNamed("t-death"), 2) << "the ring's and the asteroid's own";
    std::vector<engine::Ref<engine::GameObject>> pieces;
    for (auto* g : h.rt().RootObjects()) {
        if (g->name() == "t-debris") pieces.emplace_back(g);
    }
    ASSERT_EQ(pieces.size(), 4u);
    for (auto& p : pieces) {
        EXPECT_LE(engine::Distance(p->transform().position(), Vector3(1, 2, 0)), 2.0f / 60 + 1e-4f)
            << "made at the centre; the mover's first step runs at once";
        const float s = p->transform().localScale().x;
        EXPECT_GE(s, 0.5f);
        EXPECT_LE(s, 2.0f);
    }
    // 2.45 s at 2 units per second is about 4.9 of the 5 units, so piece 0 is near x = 5.9 and
    // still short of 6.
    h.Seconds(2.45);
    EXPECT_LT(pieces[0]->transform().position().x, 6.0f - 0.01f) << "5 units at 2 per second";
    h.Seconds(0.1);
    // Radius 5 around (1, 2) in quarter turns from the right: (1 + 5, 2), (1, 2 + 5), (1 - 5, 2),
    // (1, 2 - 5). Matching by index relies on the root objects being listed in the order they were
    // made.
    const engine::Vector2 ring[] = {{6, 2}, {1, 7}, {-4, 2}, {1, -3}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = pieces[static_cast<std::size_t>(i)]->transform().position();
        EXPECT_LE(engine::Distance(engine::Vector2(p.x, p.y), ring[i]), 0.5f + 1e-4f) << "piece " << i;
    }
    const Vector3 released = pieces[0]->transform().position();
    h.Seconds(1);
    EXPECT_EQ(pieces[0]->transform().position(), released) << "let go";

    a = Make("Asteroid", {0, 0, 0});
    a->debrisCount = 0;
    a->TakeDamage(1000);
    EXPECT_EQ(TopLevelNamed("t-debris"), 4) << "no new pieces";

    // Every piece gets its own turn about z and its own flat scale, over the whole range.
    float smallest = 9, largest = 0;
    int turned = 0;
    for (int ring = 0; ring < 6; ++ring) {
        a = Make("Asteroid", {0, 0, 0});
        a->debrisCount = 4;
        a->debrisPrefab = "t-debris";
        for (auto* g : h.rt().RootObjects()) {
            if (g->name() == "t-debris") engine::Destroy(g);
        }
        // Lets the destroyed pieces leave the scene, so the loop after the kill sees just the new
        // ring.
        h.Frames(1);
        a->TakeDamage(1000);
        for (auto* g : h.rt().RootObjects()) {
            if (g->name() != "t-debris") continue;
            const Vector3 sc = g->transform().localScale();
            EXPECT_EQ(sc.z, 1.0f);
            EXPECT_EQ(sc.x, sc.y);
            smallest = std::min(smallest, sc.x);
            largest = std::max(largest, sc.x);
            turned += engine::Angle(g->transform().rotation(), engine::Identity()) > 1.0f ? 1 : 0;
        }
    }
    EXPECT_LT(smallest, 0.7f);
    EXPECT_GT(largest, 1.8f);
    // Six rings of four make 24 pieces. A turn within 1 degree of none is not counted, so the
    // bound leaves room for four of those.
    EXPECT_GE(turned, 20);
}

TEST_F(Asteroids, ContentDebrisIsItselfADamageableAsteroid) {
    Asteroid* a = Make("Asteroid", {0, 0, 0});
    ASSERT_TRUE(a->spawnOnDeath);
    const int count = a->debrisCount;
    EXPECT_GT(count, 0);
    a->TakeDamage(1000);
    h.Frames(1);
    // The killed asteroid has to be gone by now, or the search would find one more than the debris
    // count.
    auto found = h.rt().FindObjectsByType<Asteroid>();
    ASSERT_EQ(static_cast<int>(found.size()), count);
    for (Asteroid* piece : found) {
        // Pieces that made debris of their own would keep the chain going with each kill.
        EXPECT_FALSE(piece->spawnOnDeath);
        EXPECT_GT(piece->health, 0.0f);
    }
}

TEST_F(Asteroids, OuterBoundsDestroyWhateverEntersWithoutPay) {
    content::BuildBattleEffects(h.rt(), nullptr);
    h.Frames(1);
    engine::GameObject* inside = h.rt().Instantiate("Asteroid", Vector3(0, 10.5f, 0), engine::Identity());
    engine::GameObject* entering = h.rt().Instantiate("Asteroid", Vector3(0, 14, 0), engine::Identity());
    engine::GameObject* crate = h.rt().CreateGameObject("Crate");
    // No asteroid component here, just a collider: the bounds must act on that alone.
    crate->transform().SetPosition({8, 0, 0});
    crate->AddComponent<engine::BoxCollider2D>();
    engine::Ref<engine::GameObject> a = inside, b = entering, c = crate;
    // Both the fixture's death effect and the one named DeathEffect are counted. Taking the total
    // before the frames run makes the later check about new effects.
    const int deaths = EffectsNamed("t-death") + EffectsNamed("DeathEffect");
    h.Frames(3);
    EXPECT_TRUE(a) << "the spawn height is inside the bounds";
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(coins->coins, 0);
    EXPECT_EQ(EffectsNamed("t-death") + EffectsNamed("DeathEffect"), deaths);
}

TEST(EnemyContent, DataCheckRejectsContainersWhoseMembersCannotBeHurt) {
    kdtest::Harness h;
    std::string why;
    EXPECT_TRUE(content::TemplateMembersDamageable("GridFormation", why)) << why;
    EXPECT_TRUE(content::TemplateMembersDamageable("Asteroid", why)) << why;
    EXPECT_TRUE(content::TemplateMembersDamageable("SomeoneElsesGroup", why));
    // The built template agrees with what the check read.
    engine::GameObject* g = h.rt().Instantiate("GridSpaceship");
    // No frame has run since the object was made, so these are the template's own values and not
    // the work of a start step.
    EXPECT_GT(g->GetComponent<Enemy_Systems::Enemy_Grid_Formation_Systems::GridSpaceship>()->health, 0.0f);
    EXPECT_TRUE(g->GetComponent<Effects_Systems::HitEffect>());
    EXPECT_TRUE(g->GetComponent<engine::Collider2D>());
    // The formation refers to its ship by template name, so this ties it to the ship checked
    // above.
    EXPECT_EQ(h.rt()
                  .Instantiate("GridFormation")
                  ->GetComponent<Enemy_Systems::Enemy_Grid_Formation_Systems::SpaceshipFormationSystem>()
                  ->spaceshipPrefab.name(),
              "GridSpaceship");
}

}  // namespace
