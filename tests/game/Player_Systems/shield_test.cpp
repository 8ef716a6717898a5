// Shield segments and their aggregate: stored state, contacts, heals and regeneration, the join
// rule, the total and the game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "game/Effects_Systems/HitEffect.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Systems/Shield.h"
#include "../Level_Systems/battle_fixture.h"
#include "support/Pause.h"

using engine::Prefs;
using Player_Booster_Systems::Mechanics::ShieldsManager;
using Player_Systems::Shield;

namespace {

// An intruder that notes what it saw when it was hurt.
class Intruder : public engine::Component, public Enemy_Systems::Enemy_Structural_Classes::IDamageable {
public:
    std::vector<float> hits;
    bool gameOverShownAtHit = false;
    engine::Ref<engine::GameObject> gameOverPopup;
    void TakeDamage(float damage) override {
        hits.push_back(damage);
        // Noted at the moment of the hit, because afterwards the popup is open whichever came
        // first. A later hit overwrites the value.
        gameOverShownAtHit = gameOverPopup && gameOverPopup->activeSelf();
    }
};

// Gives each test a battle with a manager, a total text and the segments it asks for. Segments
// read their stored health as they initialise, so a test writes the Shield_Health_ and
// Shield_Destroyed_ keys first, then calls Build, then lets time pass, with Joined or by hand,
// before it relies on the manager's list or the total.
struct Shields : ::testing::Test {
    battletest::Battle battle;
    ShieldsManager* manager = nullptr;
    Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer* ship = nullptr;
    engine::Text* total = nullptr;
    std::vector<Shield*> segments;
    engine::SpriteRef healthy = TestSprite("test_shield_ok");
    engine::SpriteRef broken = TestSprite("test_shield_down");

    static engine::SpriteRef TestSprite(const char* name) {
        // Reuses a sprite already registered under this name, so the fixture can be built again
        // for the next test.
        if (engine::SpriteRef s = engine::Sprites::Find(name)) return s;
        engine::SpriteDef d;
        d.width = d.height = 4;
        return engine::Sprites::Register(name, d);
    }

    kdtest::Harness& h() { return battle.h; }

    // One segment per id; the battle scene around them (popups, music, registry).
    void Build(std::vector<std::string> ids, float healFactor = 1.0f) {
        battle.Build({battletest::Wave(30, 1, {"test-group"})});
        {
            // The scope lasts until the block ends. Keep the field assignments inside it: a
            // segment's id, text and sprites are set after AddComponent, and its preference keys
            // are made from that id.
            engine::Runtime::BuildScope build(h().rt());
            auto* canvas = &battle.ui->gameOverPopup->transform();
            manager = h().rt().CreateGameObject("ShieldsManager")->AddComponent<ShieldsManager>();
            total = battle.MakeText(canvas->parent(), "Total");
            manager->shieldsHealthPercentageText = total;
            ship = h().rt()
                       .CreateGameObject("Ship")
                       ->AddComponent<Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer>();
            for (const std::string& id : ids) {
                auto* g = h().rt().CreateGameObject("Shield_" + id);
                g->AddComponent<engine::SpriteRenderer>();
                auto* text = h().rt().CreateGameObject("Text", &g->transform())->AddComponent<engine::TextMesh>();
                // The effect sits on a child, which is why Flashing searches the children and not
                // the segment itself.
                h().rt().CreateGameObject("Flash", &g->transform())->AddComponent<Effects_Systems::HitEffect>();
                auto* s = g->AddComponent<Shield>();
                s->uniqueShieldId = id;
                s->shieldHealthTm = text;
                s->healthyShield = healthy;
                s->damagedShield = broken;
                segments.push_back(s);
            }
        }
        // The registry filled its slots before these existed.
        Management_Systems::References::ShieldsManager = manager;
        Management_Systems::References::ShipUpgradeImplementer = ship;
        // Heals are multiplied by this factor: at 1.5 a restore of 25 gives 37.5, rounded up to
        // 38. It is set before the first frame, so it already counts when a fallen row is brought
        // back at the join.
        ship->currentHealFactor = healFactor;
    }
    // The last 0.02 s is slack, so that both waits have ended even if they run slightly over into
    // another frame.
    void Joined() { h().Seconds(0.62); }  // 0.5 s to join, 0.1 s for the delayed total
    // Returns null when the object is not damageable. The collider goes into last either way and
    // is replaced by the next call, so a contact made through *last belongs to the newest
    // intruder.
    Intruder* MakeIntruder(bool damageable = true) {
        engine::Runtime::BuildScope build(h().rt());
        auto* g = h().rt().CreateGameObject("Enemy");
        g->AddComponent<engine::CircleCollider2D>(0.2f);
        Intruder* i = damageable ? g->AddComponent<Intruder>() : nullptr;
        if (i) i->gameOverPopup = battle.ui->gameOverPopup;
        last = g->GetComponent<engine::CircleCollider2D>();
        return i;
    }
    engine::Collider2D* last = nullptr;
    // Shield hit sounds so far, counted by their haptic (a busy pool source skips the sound).
    static int HitSounds() {
        // Counts from the last ClearRecorded, so a test clears the record after building. Any
        // other HeavyImpact haptic would be counted too.
        int n = 0;
        for (const auto& c : engine::Haptics::Recorded())
            n += c == engine::HapticCall::Of(engine::HapticPreset::HeavyImpact);
        return n;
    }
    bool Flashing(int i) {
        return segments[static_cast<std::size_t>(i)]
                   ->GetComponentInChildren<Effects_Systems::HitEffect>()
                   ->currentGlowIntensity > 0;
    }
    std::string Text(int i) { return segments[static_cast<std::size_t>(i)]->shieldHealthTm->text(); }
    engine::SpriteRef Sprite(int i) {
        return segments[static_cast<std::size_t>(i)]->GetComponent<engine::SpriteRenderer>()->sprite();
    }
};

TEST_F(Shields, StartFromStoredKeysClampedToTheirRange) {
    Prefs::SetInt("Shield_Health_A", 40);
    Prefs::SetInt("Shield_Health_B", 0);
    Prefs::SetInt("Shield_Destroyed_B", 1);
    Prefs::SetInt("Shield_Health_D", 250);
    Prefs::SetInt("Shield_Health_E", -5);
    Prefs::SetInt("Shield_Health_F", 60);
    Prefs::SetInt("Shield_Destroyed_F", 2);  // only 1 means destroyed
    Build({"A", "B", "C", "D", "E", "F"});
    // One frame starts the segments but is far too short for the half-second join, so no restore
    // at the join can change the stored values checked below.
    h().Frames(1);
    struct Row {
        int health;
        bool destroyed;
        bool regenerating;
        const char* text;
    };
    // C has nothing stored and starts full, D's 250 is cut to 100 and E's -5 is raised to 0. E
    // shows that health 0 and destroyed are separate: without the destroyed flag it still
    // regenerates. Full and destroyed segments do not.
    const Row rows[] = {{40, false, true, "40.0%"},    {0, true, false, "0.0%"}, {100, false, false, "100.0%"},
                        {100, false, false, "100.0%"}, {0, false, true, "0.0%"}, {60, false, true, "60.0%"}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(segments[i]->GetCurrentHealth(), rows[i].health);
        EXPECT_EQ(segments[i]->isDestroyed, rows[i].destroyed);
        EXPECT_EQ(segments[i]->isRestorationActive, rows[i].regenerating);
        EXPECT_EQ(Text(i), rows[i].text);
    }
    EXPECT_EQ(segments[0]->healthKey, "Shield_Health_A");
    EXPECT_EQ(segments[0]->destroyedKey, "Shield_Destroyed_A");
    EXPECT_EQ(Sprite(1), broken);
    EXPECT_EQ(Sprite(2), healthy);
}

TEST_F(Shields, ContactCostsFiveOpensGameOverFirstThenHurtsTheIntruder) {
    // Less than the 5 a contact costs, so one contact breaks the only segment, and the result must
    // stop at 0 and not reach -2.
    Prefs::SetInt("Shield_Health_A", 3);
    Build({"A"});
    Joined();
    Intruder* enemy = MakeIntruder();
    engine::Haptics::ClearRecorded();
    segments[0]->OnTriggerEnter2D(*last);
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 0);
    EXPECT_TRUE(segments[0]->isDestroyed);
    EXPECT_EQ(HitSounds(), 2) << "the hit sound, and once more as it breaks";
    EXPECT_TRUE(Flashing(0));
    EXPECT_EQ(Sprite(0), broken);
    EXPECT_EQ(Prefs::GetInt("Shield_Health_A", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Shield_Destroyed_A", -1), 1);
    EXPECT_EQ(enemy->hits, std::vector<float>{1000.0f});
    EXPECT_TRUE(enemy->gameOverShownAtHit) << "the popup opens before the intruder's damage";
    EXPECT_EQ(battle.ui->currLevelTxt->text(), "0");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // No frame has run since the contact, so the total is rewritten within the hit itself. A
    // game-time delay could not deliver it, as the time scale is already 0.
    EXPECT_EQ(total->text(), "SHIELDS AT 0%");
    EXPECT_TRUE(h().log().Contains(engine::LogLevel::Info, "Game Over"));
    int lose = 0;
    // Playing the sound once matters as much as playing it at all, so the matching records are
    // counted.
    for (const auto& r : engine::AudioSystem::Of(h().rt())->recorded()) lose += r.source == "Lose" ? 1 : 0;
    EXPECT_EQ(lose, 1);

    // Destroyed: the next contact passes through.
    Intruder* second = MakeIntruder();
    // The game over left the time scale at 0. Without this line no game time would pass in the
    // half second below.
    engine::Time::SetTimeScale(1.0f);
    h().Seconds(0.5);  // the flash has died down
    ASSERT_FALSE(Flashing(0));
    segments[0]->OnTriggerEnter2D(*last);
    EXPECT_TRUE(second->hits.empty());
    EXPECT_EQ(HitSounds(), 2) << "a destroyed segment is silent";
    EXPECT_FALSE(Flashing(0));
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 0);
}

TEST_F(Shields, ColliderWithoutDamageInterfaceStillCostsFive) {
    Build({"A", "B"});
    Joined();
    // Without an Intruder there is nothing to hurt in return, and the contact must cope with
    // finding no IDamageable.
    MakeIntruder(/*damageable=*/false);
    engine::Haptics::ClearRecorded();
    segments[0]->OnTriggerEnter2D(*last);
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 95);
    EXPECT_EQ(HitSounds(), 1);
    EXPECT_TRUE(Flashing(0));
    EXPECT_FALSE(Flashing(1));
    EXPECT_EQ(Prefs::GetInt("Shield_Health_A", -1), 95) << "saved with the hit";
    EXPECT_EQ(Prefs::GetInt("Shield_Destroyed_A", -1), 0);
    EXPECT_TRUE(segments[0]->isRestorationActive);
    EXPECT_EQ(Text(0), "95.0%");
    // Long enough for the total to catch up with the hit, yet far short of the 5 s tick that would
    // heal A back to 100.
    h().Seconds(0.12);
    EXPECT_EQ(total->text(), "SHIELDS AT 98%") << "(95 + 100) / 2 = 97.5 shown with no decimals";
    EXPECT_FALSE(battle.ui->gameOverPopup->activeSelf());
}

TEST_F(Shields, EnemyColliderEnteringTheTriggerHitsIt) {
    Build({"A"});
    // The other tests call OnTriggerEnter2D directly. Here the physics has to deliver the contact,
    // so the segment gets a trigger box, 2 wide and 0.5 high.
    auto* box = segments[0]->gameObject().AddComponent<engine::BoxCollider2D>(engine::Vector2(2, 0.5f));
    box->SetIsTrigger(true);
    Joined();
    Intruder* enemy = MakeIntruder();
    // The intruder is created at the origin, on top of the segment, so it must be moved away
    // before any frame runs or it would hit at once.
    last->transform().SetPosition({0, 3, 0});
    h().Frames(3);
    EXPECT_TRUE(enemy->hits.empty());
    last->transform().SetPosition({0, 0, 0});
    // Three frames inside the box still give one hit: the cost is for entering, not for staying.
    h().Frames(3);
    EXPECT_EQ(enemy->hits, std::vector<float>{1000.0f});
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 95);
}

// The three numbers are health gained, not health reached. Restores come after the first tick, so
// the infinite factor gains 90 from the tick and then 0, the segment being full.
struct HealRow {
    float factor;
    int tick, restore25, restore50;
};
class ShieldHeal : public Shields, public ::testing::WithParamInterface<HealRow> {};

TEST_P(ShieldHeal, ArithmeticInSinglePrecision) {
    const HealRow r = GetParam();
    // Starting at 10 leaves room for the gains to show uncapped: at factor 1.5 the largest sum is
    // 10 + 8 + 75 = 93.
    for (const char* id : {"A", "B", "C"}) Prefs::SetInt(std::string("Shield_Health_") + id, 10);
    Build({"A", "B", "C"}, r.factor);
    h().Frames(1);
    // The frame before this starts regeneration, so these 5 s bring exactly the first tick.
    h().Seconds(5.0);
    // A tick is 5 times the factor, rounded up: 7.5 becomes 8. With 1.2f the product is exactly 6
    // in single precision, so it stays 6, unlike the restores.
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 10 + r.tick);
    const int before = segments[1]->GetCurrentHealth();  // all three ticked once
    segments[1]->QuickRestore(25);
    segments[2]->QuickRestore(50);
    EXPECT_EQ(segments[1]->GetCurrentHealth(), before + r.restore25);
    // The cap matters only for a factor whose sum would pass 100.
    EXPECT_EQ(segments[2]->GetCurrentHealth(), std::min(100, before + r.restore50));
}
// 1.2f * 25 and 1.2f * 50 land just above 30 and 60 in float, so they round up to 31 and 61.
// A factor gone wild heals nothing when it is NaN and fills the segment when it is infinite.
INSTANTIATE_TEST_SUITE_P(Factors, ShieldHeal,
                         ::testing::Values(HealRow{1.5f, 8, 38, 75}, HealRow{1.2f, 6, 31, 61}, HealRow{1.0f, 5, 25, 50},
                                           HealRow{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
                                           HealRow{std::numeric_limits<float>::infinity(), 90, 0, 0}));

TEST_F(Shields, ATickHealsAShareOfTheMaximumAndATextlessSegmentStillShowsItsBreak) {
    Prefs::SetInt("Shield_Health_A", 20);
    Build({"A", "B"});
    segments[0]->maxHealth = 200;
    // The maximum is taken in at initialisation, so the segment has to be initialised again after
    // the change.
    segments[0]->Init();
    segments[1]->shieldHealthTm = nullptr;
    h().Frames(1);
    h().Seconds(4.9);
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 20) << "a tick every 5 s";
    // Brings the time since regeneration began to about 5.05 s, just past the first tick.
    h().Seconds(0.15);
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 30) << "5 % of 200";
    EXPECT_EQ(Text(0), "15.0%");
    EXPECT_EQ(Prefs::GetInt("Shield_Health_A", -1), 30);
    // (30 + 100) / 2 = 65. Measured against its own maximum of 200, A would count as 15 and the
    // mean would be 57.5.
    EXPECT_FLOAT_EQ(manager->GetTotalHealthPercentage(), 65.0f) << "the mean of health / 100, whatever the maximum";
    segments[1]->TakeDamage(100);
    EXPECT_TRUE(segments[1]->isDestroyed);
    EXPECT_EQ(Sprite(1), broken) << "the break shows without a text";
}

TEST_F(Shields, HitKeepsTheTickTimingQuickRestoreRestartsIt) {
    Prefs::SetInt("Shield_Health_A", 50);
    Prefs::SetInt("Shield_Health_B", 50);
    Build({"A", "B"});
    h().Frames(1);  // both start regenerating now
    h().Seconds(2.0);
    segments[0]->TakeDamage(5);
    segments[1]->QuickRestore(10);
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 45);
    EXPECT_EQ(segments[1]->GetCurrentHealth(), 60);
    // About 5.05 s since the start: A's first tick has come, while B's is due at 7 s, 5 s after
    // its restore at 2 s.
    h().Seconds(3.05);
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 50) << "the tick at 5 s still comes";
    EXPECT_EQ(segments[1]->GetCurrentHealth(), 60) << "its tick moved to 5 s after the restore";
    // Now at about 7.05 s, just past B's moved tick.
    h().Seconds(2.0);
    EXPECT_EQ(segments[1]->GetCurrentHealth(), 65);
    EXPECT_EQ(Prefs::GetInt("Shield_Health_B", -1), 65) << "every tick is saved";
    segments[0]->TakeDamage(1000);
    EXPECT_TRUE(segments[0]->isDestroyed);
    // Longer than a whole tick interval, so a tick that was still running would show.
    h().Seconds(6.0);
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 0) << "a destroyed segment does not regenerate";
}

TEST_F(Shields, JoinOnceAfterHalfASecondAndShowTheMean) {
    Prefs::SetInt("Shield_Health_B", 50);
    Prefs::SetInt("Shield_Health_C", 0);
    Prefs::SetInt("Shield_Destroyed_C", 1);
    Build({"A", "B", "C"});
    // Just short of the 0.5 s join.
    h().Seconds(0.45);
    EXPECT_TRUE(manager->shields.empty());
    // Called by hand on the empty list. The mean must come out as 0 without dividing by the count,
    // and that 0 must not be taken for a fallen row.
    manager->UpdateTotalHealthPercentage();
    EXPECT_EQ(total->text(), "SHIELDS AT 0%");
    EXPECT_FALSE(battle.ui->gameOverPopup->activeSelf()) << "an empty list is no game over";
    // At 0.53 s the segments have joined but the delayed total, due at about 0.6 s, has not been
    // written. The next wait reaches 0.61 s.
    h().Seconds(0.08);
    ASSERT_EQ(manager->shields.size(), 3u) << "initialised at creation and on enable, listed once";
    EXPECT_EQ(total->text(), "SHIELDS AT 0%") << "the total follows a tenth of a second later";
    h().Seconds(0.08);
    // (100 + 50 + 0) / 3 = 50, so a destroyed segment stays in the mean as 0.
    EXPECT_EQ(total->text(), "SHIELDS AT 50%");
    EXPECT_EQ(manager->shields[0].Get(), segments[0]);
    EXPECT_FLOAT_EQ(manager->GetTotalHealthPercentage(), 50.0f);
    EXPECT_TRUE(segments[2]->isDestroyed) << "one segment alive: the others stay as they were";
    // Enabled again, a segment asks to join again and is still listed once.
    segments[1]->gameObject().SetActive(false);
    segments[1]->gameObject().SetActive(true);
    // Lets the half-second wait begun by the new enable run out, so a second entry would be in the
    // list by now.
    h().PastStartUp();
    EXPECT_EQ(manager->shields.size(), 3u);
}

TEST_F(Shields, JoiningAndRegenerationStandStillWhilePaused) {
    Prefs::SetInt("Shield_Health_A", 20);
    Build({"A"});
    // The helper reports whether the value changed during the pause. The list is still empty here,
    // so a join on real time would change it.
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h(), 2, [&] { return manager->shields.size(); }))
        << "the 0.5 s join wait is game time";
    h().PastStartUp();
    ASSERT_EQ(manager->shields.size(), 1u);
    h().Seconds(2.0);
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h(), 6, [&] { return segments[0]->GetCurrentHealth(); }))
        << "no tick while paused";
    // Ticks count from the first frame, so the start-up wait is part of the 5 s. Start-up plus 4.3
    // s must stay below 5 and the 0.2 s that follow must pass it, which holds only while
    // PastStartUp takes between 0.5 and 0.7 s. Changing its length means adjusting these waits.
    h().Seconds(2.3);
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 20) << "the pause did not count toward the 5 s tick";
    h().Seconds(0.2);
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 25);
}

TEST_F(Shields, OneHealthPointIsAlive) {
    Prefs::SetInt("Shield_Health_A", 1);
    Prefs::SetInt("Shield_Health_B", 0);
    Prefs::SetInt("Shield_Destroyed_B", 1);
    Build({"A", "B"});
    Joined();
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 1) << "no restore: the row is not down";
    // (1 + 0) / 2 = 0.5, the lowest total two segments can have above 0. The text rounds it to 1%,
    // so it does not read as a lost battle.
    EXPECT_FLOAT_EQ(manager->GetTotalHealthPercentage(), 0.5f);
    EXPECT_EQ(total->text(), "SHIELDS AT 1%");
    EXPECT_FALSE(battle.ui->gameOverPopup->activeSelf()) << "above 0 is no game over";
}

TEST_F(Shields, BattleStartingWithTheWholeRowDownBringsEverySegmentBack) {
    for (const char* id : {"A", "B", "C"}) {
        Prefs::SetInt(std::string("Shield_Health_") + id, 0);
        Prefs::SetInt(std::string("Shield_Destroyed_") + id, 1);
    }
    Build({"A", "B", "C"}, 1.5f);
    Joined();
    for (Shield* s : segments) {
        EXPECT_FALSE(s->isDestroyed);
        EXPECT_EQ(s->GetCurrentHealth(), 38) << "25 x 1.5 rounded up";
    }
    EXPECT_EQ(total->text(), "SHIELDS AT 38%");
    // The stored row adds up to 0, but at the start of a battle that leads to a restore. Game over
    // is kept for a row that falls during play.
    EXPECT_FALSE(battle.ui->gameOverPopup->activeSelf());
    EXPECT_FALSE(h().log().Contains("Game Over"));
}

TEST_F(Shields, FirstToJoinDownWhileOthersLiveComesBackAlone) {
    Prefs::SetInt("Shield_Health_A", 0);
    Prefs::SetInt("Shield_Destroyed_A", 1);
    Prefs::SetInt("Shield_Health_C", 0);
    Prefs::SetInt("Shield_Destroyed_C", 1);
    // Segments join in the order they are created. A and C have the same stored state, so only
    // their places before and after the living B make the difference.
    Build({"A", "B", "C"});
    Joined();
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 25) << "no listed segment was alive when it joined";
    EXPECT_EQ(segments[1]->GetCurrentHealth(), 100);
    EXPECT_TRUE(segments[2]->isDestroyed) << "joined while others lived";
}

TEST_F(Shields, GameOverOpensOncePerBattle) {
    Prefs::SetInt("Shield_Health_A", 5);
    Build({"A"});
    Joined();
    segments[0]->TakeDamage(5);
    ASSERT_TRUE(battle.ui->gameOverPopup->activeSelf());
    EXPECT_TRUE(manager->gameOverShown());
    // With the popup hidden, the two calls below meet a total of 0 again, since a restore of 0
    // adds nothing. Only the manager's memory of having shown it keeps the popup closed.
    battle.ui->ShowGameOverPopup(false, 0);  // e.g. hidden by a control
    manager->UpdateTotalHealthPercentage();
    manager->RestoreAllShields(0);
    EXPECT_FALSE(battle.ui->gameOverPopup->activeSelf());
    int gameOvers = 0;
    for (const auto& e : h().log().entries) gameOvers += e.message == "Game Over" ? 1 : 0;
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(Shields, RestoreAllBringsDestroyedSegmentsBackAndRestartsRegeneration) {
    Build({"A", "B"}, 1.5f);
    Joined();
    segments[0]->TakeDamage(100);
    segments[1]->TakeDamage(40);
    // 50 x 1.5 = 75 for each segment: A goes from 0 to 75, and B from 60 to 135, cut to 100.
    manager->RestoreAllShields(50);
    EXPECT_FALSE(segments[0]->isDestroyed);
    EXPECT_EQ(segments[0]->GetCurrentHealth(), 75);
    EXPECT_EQ(segments[1]->GetCurrentHealth(), 100);
    EXPECT_TRUE(segments[0]->isRestorationActive);
    EXPECT_EQ(Prefs::GetInt("Shield_Destroyed_A", -1), 0);
    EXPECT_EQ(total->text(), "SHIELDS AT 88%");  // 87.5 shown half away from zero
}

TEST_F(Shields, DisablingSavesAndABadMaximumLeavesTheSegmentOut) {
    Build({"A", "B"});
    segments[1]->maxHealth = 0;  // read at the next initialisation
    segments[1]->gameObject().SetActive(false);
    // Wipes what has been saved so far, so the 100 found for A below can only come from A being
    // disabled afterwards.
    Prefs::DeleteAll();
    segments[1]->gameObject().SetActive(true);
    EXPECT_TRUE(h().log().Contains(engine::LogLevel::Error, "maxHealth must be above 0"));
    segments[0]->gameObject().SetActive(false);
    EXPECT_EQ(Prefs::GetInt("Shield_Health_A", -1), 100);
    segments[0]->gameObject().SetActive(true);
    // No time has passed since Build, so nothing had joined before the segments were switched off
    // and on. The single entry is A, whose wait started again when it was enabled.
    Joined();
    EXPECT_EQ(manager->shields.size(), 1u);
}

}  // namespace
