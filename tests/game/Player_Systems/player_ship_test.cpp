// The built ship: its parts, its templates, and real bullets hitting a real enemy.
#include <gtest/gtest.h>

#include "content/BattleParts.h"
#include "content/player/PlayerShip.h"
#include "engine/input/Input.h"
#include "engine/render/RendererComponent.h"
#include "game/Player_Systems/HelperShip.h"
#include "game/Player_Systems/HiredGun.h"
#include "game/Player_Systems/PlayerController.h"
#include "game/Player_Systems/TouchController.h"
#include "ship_fixture.h"

namespace {

using Management_Systems::References;
using Player_Systems::PlayerController;
using Player_Systems::TouchController;
using shiptest::Off;
using shiptest::TestEnemy;

// Uses the ship as the game content builds it, in contrast to a hand-made one, so these tests
// check the wiring as well as the behaviour.
struct BuiltShip : ::testing::Test, shiptest::ShipWorld {
    engine::GameObject* ship = nullptr;
    engine::Transform* parent = nullptr;
    PlayerController* pc = nullptr;
    TouchController* tc = nullptr;

    void SetUp() override {
        content::RegisterPlayerTemplates();
        engine::Runtime& rt = h.rt();
        {
            engine::Runtime::BuildScope build(rt);
            BuildServices();
            parent = &rt.CreateGameObject("ShipParent")->transform();
            parent->SetPosition({0, -6, 0});
            ship = content::BuildPlayerShip(rt, parent);
        }
        // Taken from the registry and not from the ship, so the first test can compare the two.
        pc = References::PlayerController.Get();
        tc = ship->GetComponent<TouchController>();
    }
};

TEST_F(BuiltShip, ItsPartsAreWiredForTheBattle) {
    ASSERT_NE(pc, nullptr) << "the registry finds the ship's guns";
    EXPECT_EQ(&pc->gameObject(), ship);
    ASSERT_NE(tc, nullptr);
    EXPECT_NE(ship->GetComponent<engine::RendererComponent>(), nullptr) << "the drag needs the carrier's width";
    ASSERT_FALSE(tc->spaceships.empty());
    EXPECT_GT(tc->rotationSpeed, 0.0f) << "the models tilt";
    EXPECT_TRUE(pc->rayPoint);
    // The guns look for debris as well as enemies; shields are not in the mask.
    EXPECT_EQ(pc->enemyLayer.value,
              content::Layers::Mask(content::Layers::Enemy) | content::Layers::Mask(content::Layers::Debris));
    ASSERT_FALSE(pc->shipAnchors.empty());
    // One emitter for each mount, so every mount that turns also has something to fire.
    ASSERT_EQ(pc->allFiringParticles.size(), pc->shipAnchors.size());
    for (const auto& ps : pc->allFiringParticles) {
        ASSERT_TRUE(ps);
        EXPECT_TRUE(ps->collision.enabled);
        EXPECT_TRUE(ps->collision.collidesWith.Contains(content::Layers::Enemy));
        EXPECT_FALSE(ps->collision.collidesWith.Contains(content::Layers::Shield)) << "bullets pass the shields";
        EXPECT_FALSE(ps->main.playOnAwake) << "the guns start only on a target";
    }
    h.Frames(2);
    for (const auto& ps : pc->allFiringParticles) EXPECT_FALSE(ps->IsPlaying()) << "no target, no fire";
    EXPECT_EQ(ship->layer(), content::Layers::Player);
}

TEST_F(BuiltShip, RealBulletsHitARealEnemyForTheDamageRate) {
    upgrades->currentDamageRate = 3;
    // About 8.1 units from the ship's parent at (0, -6) and off to the side, so it is within reach
    // but the mounts have to turn.
    TestEnemy* enemy = Enemy({1.5f, 2.0f}, 0.5f);
    h.Seconds(2.0);
    EXPECT_TRUE(pc->isAutoFiring);
    EXPECT_GT(enemy->hits, 5) << "the mounts turned onto it and their bullets reached it";
    // The total is exactly 3 per hit, so each bullet deals the damage rate whichever mount it came
    // from.
    EXPECT_FLOAT_EQ(enemy->damageTaken, 3.0f * static_cast<float>(enemy->hits));
    for (const auto& a : pc->shipAnchors) {
        const engine::Vector3 d = enemy->transform().position() - a->position();
        // atan2 counts from the right and the mounts from straight up, hence the 90 taken off: an
        // enemy right above gives 90 - 90 = 0. Each mount is checked from its own position.
        EXPECT_LT(Off(a->rotation(), std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg - 90.0f), 1.0f);
    }
}

TEST_F(BuiltShip, DraggedToTheRightEdgeItLeansRight) {
    h.Frames(1);
    h.input().InjectTouch(0, engine::TouchPhase::Began, {270, 200});
    h.Frames(1);
    h.input().InjectTouch(0, engine::TouchPhase::Moved, {1000, 200});
    // The finger stays down and still, which gives both the move to the edge and the lean time to
    // settle.
    h.Seconds(2.0);
    // Equal to the limit and not merely near it: the position is held at maxX while the finger is
    // further out.
    EXPECT_FLOAT_EQ(ship->transform().position().x, tc->maxX);
    EXPECT_LT(tc->maxX, shiptest::kHalfScreen - 0.5f) << "the ship's width keeps it inside the screen";
    // The lean uses the same sense as the guns' aim, where -90 is to the right.
    EXPECT_LT(Off(tc->spaceships[0]->rotation(), -90), 1.0f);
}

TEST_F(BuiltShip, TheBoosterTemplatesBuildTurningGuns) {
    // Works only because SetUp registered the templates.
    engine::GameObject* gun = h.rt().Instantiate(content::kHiredGunTemplate);
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->GetComponent<HiredGun>(), nullptr);
    std::vector<engine::ParticleSystem*> emitters;
    gun->GetComponentsInChildren(emitters);
    ASSERT_FALSE(emitters.empty());
    for (auto* ps : emitters) {
        // No frame has run since the gun was made, so its emitters start with it and need no
        // target.
        EXPECT_TRUE(ps->IsPlaying()) << "a hired gun fires while it is switched on";
        EXPECT_TRUE(ps->collision.collidesWith.Contains(content::Layers::Enemy));
    }
    engine::GameObject* helper = h.rt().Instantiate(content::kHelperShipTemplate);
    ASSERT_NE(helper, nullptr);
    EXPECT_NE(helper->GetComponent<Player_Systems::HelperShip>(), nullptr);
    // No enemy is present, so the turn checked next is the gun's own and does not come from
    // aiming.
    h.Seconds(1.1);
    EXPECT_GT(Off(gun->transform().rotation(), 0), 29.0f) << "it snapped";
}

}  // namespace
