// Boosters in the real battle scene: a scripted pick during the wave whose booster then kills
// enemies on its own, and each effect drawn on the screen where it fires.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Layers.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterImplementer.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSelectionButton.h"
#include "game/Player_Booster_Systems/Mechanics/Bomb.h"
#include "game/Player_Booster_Systems/Mechanics/LightningStrike.h"
#include "game/Player_Systems/HiredGunSquad.h"
#include "game/Player_Systems/PlayerController.h"
#include "game/Player_Systems/Shield.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "support/Harness.h"
#include "support/Pixels.h"

namespace {

using Management_Systems::References;
namespace BM = Player_Booster_Systems::Booster_Managers;
using BM::BoosterType;

// Only the boosters may hurt: the ship's own guns stay silent.
void SilenceTheShip(kdtest::Harness& h) {
    // ASSERT_NE leaves only this helper, so with no player found the failure is recorded and the
    // calling test still carries on.
    auto* player = h.Find<Player_Systems::PlayerController>(true);
    ASSERT_NE(player, nullptr);
    // With emission off the ship fires no particles, so a rise in coins later on cannot come from
    // its own shots.
    for (auto& ps : player->allFiringParticles) ps->emission.enabled = false;
}

TEST(BoosterRun, AScriptedPickDuringTheWaveTurnsOnABoosterThatKillsEnemies) {
    kdtest::Harness h(21);
    h.Load("Main Gameplay");
    SilenceTheShip(h);
    BM::BoosterManager* manager = References::BoosterManager.Get();
    ASSERT_NE(manager, nullptr);
    // Steps one frame at a time, for at most 1500 frames, so the loop stops on the very frame the
    // popup shows and the choice below sees a fresh offer.
    for (int f = 0; f < 60 * 25 && !manager->isShowingPanel; ++f) h.Frames(1);
    ASSERT_TRUE(manager->isShowingPanel) << "the wave's popup shows";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the popup pauses the battle";

    // The first button whose booster hurts enemies (the shield booster heals instead).
    int number = 0;
    BoosterType picked{};
    // Inactive buttons are skipped, and the test on number ends the loop at the first match. The
    // button names count from 1, so j = 0 gives "BoosterButton1"; 0 is left to mean that nothing
    // fitted.
    for (std::size_t j = 0; j < manager->selectionButtons.size() && number == 0; ++j) {
        BM::BoosterSelectionButton* b = manager->selectionButtons[j].Get();
        if (b->gameObject().activeSelf() && b->boosterType != BoosterType::RestoreShields) {
            number = static_cast<int>(j) + 1;
            picked = b->boosterType;
        }
    }
    ASSERT_NE(number, 0);
    engine::InputScript script;
    std::string error;
    // With number 2 the script reads: at 0.5s click "BoosterButton2". The click has to arrive
    // while timeScale is 0, so it cannot depend on scaled game time.
    ASSERT_TRUE(script.LoadText("at 0.5s click \"BoosterButton" + std::to_string(number) + "\"\n",
                                static_cast<float>(h.step()), error))
        << error;
    script.Start(h.input(), engine::Time::frameCount(),
                 [&h](const std::string& name) { return engine::ClickByName(h.rt(), name); });
    // Read before the pick is played, so that whatever is earned once the battle resumes counts
    // against it.
    const int coins = References::CoinsManager->GetCoins();
    h.Seconds(2.5);
    EXPECT_FALSE(manager->isShowingPanel);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "closing the popup resumes";
    EXPECT_EQ(manager->boosterProgress.at(picked).Stars, 1);
    BM::BoosterImplementer* scheduler = References::BoosterImplementer.Get();
    // The order must follow the values of BoosterType, because picked is cast to the index.
    // RestoreShields has no entry here, which is one more reason why the loop above passes over
    // it.
    engine::GameObject* effects[] = {scheduler->lightningStrike.Get(), scheduler->hiredGuns.Get(),
                                     scheduler->laserStrike.Get(), scheduler->neutronBombs.Get()};
    EXPECT_TRUE(effects[static_cast<int>(picked)]->activeSelf()) << "on at once after the pick";
    h.Seconds(8);
    EXPECT_GT(References::CoinsManager->GetCoins(), coins)
        << BM::ToString(picked) << " shot enemies down on its own (kills pay coins)";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST(BoosterRun, ThePopupPausesAndAWayHomeWhileItShowsDoesNotResume) {
    kdtest::Harness h(21);
    h.Load("Main Gameplay");
    BM::BoosterManager* manager = References::BoosterManager.Get();
    for (int f = 0; f < 60 * 25 && !manager->isShowingPanel; ++f) h.Frames(1);
    ASSERT_TRUE(manager->isShowingPanel);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Loads the scene directly instead of through a button, so the popup is never closed and no
    // control gets to set the time scale back.
    h.rt().LoadScene("Home");
    // The check waits two frames, so it also covers what the first frames after the load request
    // do to the time scale.
    h.Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "only a control that leaves resumes first";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

// A target that lasts: it ignores damage and has no movement of its own, so an effect cannot kill
// it and its position still holds when the pixels are read.
class StillEnemy : public engine::Component, public Enemy_Systems::Enemy_Structural_Classes::IDamageable {
public:
    void TakeDamage(float) override {}
};

// Builds the least that makes an enemy here: the Enemy layer, a trigger circle of radius 0.3 and a
// damageable component. Without a sprite it draws nothing itself, so changed pixels at its
// position come from the effect.
engine::GameObject* PlaceEnemy(kdtest::Harness& h, engine::Vector2 at) {
    engine::GameObject* g = h.rt().CreateGameObject("StillEnemy");
    g->SetLayer(content::Layers::Enemy);
    g->transform().SetPosition({at.x, at.y, 0});
    auto* c = g->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(0.3f);
    c->SetIsTrigger(true);
    g->AddComponent<StillEnemy>();
    return g;
}

using kdtest::Screen;
using kdtest::Take;

TEST(BoosterRun, EachEffectIsDrawnWhereItFires) {
    kdtest::Harness h(5);
    h.Load("Main Gameplay");
    SilenceTheShip(h);
    h.Seconds(5);  // the intro has placed the ship and the shields
    BM::BoosterImplementer* scheduler = References::BoosterImplementer.Get();
    // Stops the coroutines the scheduler runs, so that the blocks below decide which effect is on
    // by switching the objects themselves.
    scheduler->StopAllCoroutines();
    engine::GameObject* target = PlaceEnemy(h, {0.5f, 4});
    const engine::RenderContext& ctx = h.renderer().context();
    // One picture serves as the baseline for all the blocks. An effect left on would count as
    // change in the next block, which is why each one is switched off before another starts.
    const Screen before = Take(h);
    constexpr int kVisible = 120;  // channel sum change that stands out on the phone screen

    {
        SCOPED_TRACE("laser");
        scheduler->laserStrike->SetActive(true);
        h.Seconds(0.8);
        const Screen now = Take(h);
        const engine::Vector3 from = scheduler->laserStrike->transform().position();
        // Halfway between the two ends, so a glow at the muzzle or at the target cannot pass for
        // the beam. From (0, -4) to (0.5, 4) this reads the point (0.25, 0).
        const engine::Vector3 mid = (from + target->transform().position()) * 0.5f;
        EXPECT_GT(now.ChangeAt(before, ctx, mid), kVisible) << "the beam";
        EXPECT_GT(now.ChangeAt(before, ctx, target->transform().position()), kVisible) << "the impact";
        scheduler->laserStrike->SetActive(false);
    }
    {
        SCOPED_TRACE("lightning");
        auto* lightning =
            scheduler->lightningStrike->GetComponent<Player_Booster_Systems::Mechanics::LightningStrike>();
        ASSERT_NE(lightning, nullptr);
        EXPECT_GT(lightning->minTimeBetweenStrikes, 0.0f) << "a zero delay would strike every frame";
        EXPECT_GE(lightning->maxTimeBetweenStrikes, lightning->minTimeBetweenStrikes);
        scheduler->lightningStrike->SetActive(true);
        engine::LightningBolt* struck = nullptr;
        // A bolt may show only briefly, so the search goes frame by frame, up to 120, and the
        // picture is taken on the frame where one is found striking. If several strike at once,
        // the last in the list is used.
        for (int f = 0; f < 120 && !struck; ++f) {
            h.Frames(1);
            for (auto* b : scheduler->lightningStrike->GetComponentsInChildren<engine::LightningBolt>()) {
                if (b->isStriking()) struck = b;
            }
        }
        ASSERT_NE(struck, nullptr);
        const Screen now = Take(h);
        EXPECT_GT(now.ChangeAt(before, ctx, struck->endPoint()), kVisible);
        // The middle entry of the path, for example index 4 of 9 points. It shows that the bolt is
        // drawn along its way and not just at its end.
        EXPECT_GT(now.ChangeAt(before, ctx, struck->path()[struck->path().size() / 2]), kVisible) << "along the bolt";
        scheduler->lightningStrike->SetActive(false);
        // Gives leftovers of the bolt time to go before the bombs are compared with the same
        // baseline.
        h.Seconds(0.5);
    }
    {
        SCOPED_TRACE("bombs");
        scheduler->neutronBombs->SetActive(true);
        h.Seconds(0.3);
        auto bombs = h.rt().FindObjectsByType<Player_Booster_Systems::Mechanics::Bomb>();
        ASSERT_FALSE(bombs.empty());
        const Screen now = Take(h);
        // No frame is stepped between the picture and this read, so the bomb's position matches
        // the place where it was drawn.
        EXPECT_GT(now.ChangeAt(before, ctx, bombs[0]->transform().position()), kVisible);
        scheduler->neutronBombs->SetActive(false);
    }
    {
        SCOPED_TRACE("hired guns");
        scheduler->hiredGuns->SetActive(true);
        h.Frames(2);
        auto* squad = scheduler->hiredGuns->GetComponent<Player_Systems::HiredGunSquad>();
        // Must stop the test on a wrong count, because the loop below dereferences the gun of
        // every post.
        ASSERT_EQ(squad->liveGuns(), 4);
        const Screen now = Take(h);
        for (auto& post : squad->posts)
            EXPECT_GT(now.ChangeAt(before, ctx, post.gun->transform().position()), kVisible);
        scheduler->hiredGuns->SetActive(false);
    }
    {
        SCOPED_TRACE("restore shields");
        auto shields = h.rt().FindObjectsByType<Player_Systems::Shield>();
        ASSERT_FALSE(shields.empty());
        // An end segment, away from the glow's centre that the pixels are read at.
        Player_Systems::Shield* end = shields[0];
        // Compares distance from x = 0 on either side. With shields at -2, 0 and 2 in that order
        // the one at -2 stays chosen, since an equal distance does not replace it.
        for (auto* s : shields) {
            if (std::fabs(s->transform().position().x) > std::fabs(end->transform().position().x)) end = s;
        }
        end->TakeDamage(40);
        // Taken after the damage, so the check below measures healing alone and does not depend on
        // how much of the 40 came off.
        const int hurt = end->GetCurrentHealth();
        scheduler->restoreShields->SetActive(true);
        // No frame runs between the switch and this check, so the healing has to happen during
        // activation itself and not in a later update.
        EXPECT_GT(end->GetCurrentHealth(), hurt) << "the booster heals the row";
        h.Seconds(0.4);
        const Screen now = Take(h);
        EXPECT_GT(now.ChangeAt(before, ctx, scheduler->restoreShields->transform().position()), kVisible)
            << "the healing glow";
    }
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
