/*
 * Checks which city a wave index belongs to, then plays the battle intro in game time and follows
 * it to the start of the wave. The lookup test needs just one component with a list, while the
 * intro tests build a full Battle in which the intro starts the wave. The intro begins on its own
 * once frames run, so several tests first wait for its opening sound and count their seconds from
 * there. Timed steps are checked shortly before and shortly after they are due, which catches a
 * step that comes early as well as one that comes late.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle_fixture.h"
#include "support/Pause.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "game/Management_Systems/GameDataKeys.h"

using battletest::Battle;
using battletest::Wave;
using Level_Systems::CitiesAndPopupData;
using Level_Systems::CitiesAndPopups;

// The slot sounds played so far, by slot name.
int Played(engine::Runtime& rt, const std::string& slot) {
    int n = 0;
    for (const auto& r : engine::AudioSystem::Of(rt)->recorded()) n += r.source == slot ? 1 : 0;
    return n;
}

namespace {

// The name comes from the start index, City(10) being "C10", so a lookup result shows which entry
// was found.
CitiesAndPopupData City(int start, int levelUp = -1) {
    CitiesAndPopupData c;
    c.newCityNumber = start;
    c.levelUpNumber = levelUp;
    c.newCityName = "C" + std::to_string(start);
    return c;
}

TEST(Cities, LookupUsesSortedHalfOpenRangesWhateverTheStoredOrder) {
    kdtest::Harness h;
    auto* cities = h.rt().CreateGameObject("c")->AddComponent<CitiesAndPopups>();
    // The second order is unsorted and must give the same answers, so the lookup cannot rely on
    // the order in which the list is stored.
    for (auto order : {std::vector<int>{0, 10, 25}, std::vector<int>{25, 0, 10}}) {
        cities->citiesAndPopups.clear();
        for (int s : order) cities->citiesAndPopups.push_back(City(s));
        struct Case {
            int index;
            // 9 and 10 sit on either side of a border: a start belongs to its own city and ends
            // the one before. The last city has no end, so 1000 still finds C25.
            const char* city;
        } cases[] = {{0, "C0"}, {9, "C0"}, {10, "C10"}, {24, "C10"}, {25, "C25"}, {1000, "C25"}};
        for (const Case& c : cases) {
            const CitiesAndPopupData* found = cities->GetCurrentCity(c.index);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->newCityName, c.city) << c.index;
        }
        EXPECT_EQ(cities->GetCurrentCity(-1), nullptr);
    }
    cities->citiesAndPopups = {City(5)};
    // An index before the first start belongs to no city, even when the list has an entry.
    EXPECT_EQ(cities->GetCurrentCity(4), nullptr);
    cities->citiesAndPopups.clear();
    EXPECT_EQ(cities->GetCurrentCity(0), nullptr);
    // Equal starts: only the last of them in sorted order covers the range.
    cities->citiesAndPopups = {City(0), City(3), City(3)};
    cities->citiesAndPopups[1].newCityName = "first three";
    cities->citiesAndPopups[2].newCityName = "second three";
    EXPECT_EQ(cities->GetCurrentCity(3)->newCityName, "second three");
    // A list long enough for an unstable sort to reorder equal starts.
    cities->citiesAndPopups.clear();
    // Even entries start at 7 and odd ones at 0. If equal starts keep their stored order, the last
    // 0 is entry 39 and the last 7 is entry 38, and those two are the ones to be found.
    for (int i = 0; i < 40; ++i) {
        cities->citiesAndPopups.push_back(City(i % 2 == 0 ? 7 : 0));
        cities->citiesAndPopups.back().newCityName = std::to_string(i);
    }
    EXPECT_EQ(cities->GetCurrentCity(0)->newCityName, "39");
    EXPECT_EQ(cities->GetCurrentCity(7)->newCityName, "38");
}

struct Intro : ::testing::Test, Battle {
    // Set in the constructor because Build, called later in each test, copies the flag into the
    // intro.
    Intro() { introStartsWave = true; }
};

TEST_F(Intro, SnapIntroPlacesAtOnceHoldsFireAndStartsTheWaveThreeSecondsLater) {
    // Level 1 lies inside the city that starts at 0 but is not its first wave, which leads to the
    // snap intro. The tests that stay at level 0 get the zoom. The value must be stored before
    // Build and the first frame.
    engine::Prefs::SetInt(Management_Systems::GameDataKeys::LevelKey, 1);
    Build({Wave(30, 5, {"test-group"}), Wave(30, 5, {"test-group"})}, {0}, {-1});
    h.Frames(1);
    EXPECT_TRUE(gm->cannotFire) << "locked from the intro's start";
    while (Played(h.rt(), "DayInfo") == 0 && h.rt().frameTime() < 1.0) h.Frames(1);
    // The wait above gives up after 1 s, so a sound that never comes fails here instead of hanging
    // the test.
    EXPECT_NEAR(h.rt().frameTime(), 0.5, 0.02) << "the snap intro comes with the loading";
    EXPECT_EQ(intro->shipTransform->localPosition(), intro->endPosShip);
    EXPECT_EQ(intro->shipTransform->localScale(), intro->endScaleShip);
    EXPECT_EQ(intro->cityTransform->localPosition(), intro->endPosCity);
    EXPECT_EQ(Played(h.rt(), "DayInfo"), 1);
    EXPECT_EQ(Played(h.rt(), "NewCityEntry"), 0);
    // The panel fades in from 0, easing in and out: a fifth of the way in shows 8 %, not 20 %.
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    EXPECT_LT(group->alpha(), 0.05f);
    // Six frames are 0.1 s of a 0.5 s fade. Quadratic easing gives 2 x 0.2 x 0.2 = 0.08, and the
    // upper bound of 0.12 rules out the linear 0.2.
    h.Frames(6);
    EXPECT_GT(group->alpha(), 0.02f);
    EXPECT_LT(group->alpha(), 0.12f);
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 1, [&] { return group->alpha(); })) << "the fade is game time";
    h.Seconds(0.4);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    kdtest::Paused(h, 5);  // the hold waits on game time: the rest of the timeline is unchanged
    // 0.5 s of the fade has already passed, so this stops at 2.9 s, just short of the 3 s hold.
    // The next step goes to 3.05 s.
    h.Seconds(2.9 - 0.5);
    EXPECT_TRUE(gm->cannotFire);
    EXPECT_FALSE(spawner->isWaveActive);
    EXPECT_TRUE(panel->activeSelf());
    h.Seconds(0.15);
    EXPECT_FALSE(gm->cannotFire);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(intro->alreadyDone);
    // The wave is given a little time after the lock opens, so it is checked at about 3.3 s.
    h.Seconds(0.25);
    EXPECT_TRUE(spawner->isWaveActive);
    EXPECT_FALSE(h.log().Contains("unlocked a new city"));
}

TEST_F(Intro, ZoomIntroMovesInTwoStagesThenShowsThePanel) {
    Build({Wave(30, 5, {"test-group"})}, {0}, {-1});
    // These can still be set after Build because the intro does not start moving until frames run.
    intro->endScaleCity = {2, 2, 1};
    intro->endScaleShield = {3, 3, 1};
    intro->endPosShield = {0, -5, 0};
    while (Played(h.rt(), "NewCityEntry") == 0 && h.rt().frameTime() < 1.0) h.Frames(1);
    EXPECT_EQ(Played(h.rt(), "NewCityEntry"), 1) << "at once";
    EXPECT_TRUE(h.log().Contains("Player unlocked a new city at level 0"));
    engine::Vector3 shipStart = intro->shipTransform->localPosition();
    // With a first stage of 1 s, 15 frames are 0.25 s, and easing gives 2 x 0.25 x 0.25 = 0.125.
    // That puts the city near -0.75 and the shields near -0.625.
    h.Frames(15);  // a quarter of the first stage: eased in and out, an eighth of the way
    EXPECT_NEAR(intro->cityTransform->localPosition().y, -6.0f * 0.125f, 0.25f);
    EXPECT_NEAR(intro->shieldTransform->localPosition().y, -5.0f * 0.125f, 0.25f);
    h.Frames(15);  // half the first stage
    EXPECT_EQ(intro->shipTransform->localPosition(), shipStart) << "the ship moves only in the second stage";
    EXPECT_GT(intro->cityTransform->localPosition().y, -6.0f);
    EXPECT_EQ(Played(h.rt(), "BattleshipEntry"), 0);
    // Now 1.05 s in, just past the first stage: city and shields have arrived, and the ship
    // already has its final scale although its move belongs to the second stage.
    h.Seconds(0.55);
    EXPECT_NEAR(intro->cityTransform->localPosition().y, -6.0f, 1e-4);
    EXPECT_NEAR(intro->cityTransform->localScale().x, 2.0f, 1e-4);
    EXPECT_NEAR(intro->shieldTransform->localPosition().y, -5.0f, 1e-4);
    EXPECT_NEAR(intro->shieldTransform->localScale().x, 3.0f, 1e-4);
    EXPECT_NEAR(intro->shipTransform->localScale().x, 0.5f, 1e-4);
    EXPECT_EQ(Played(h.rt(), "BattleshipEntry"), 1) << "when the shield row arrives";
    h.Seconds(1.0);
    EXPECT_NEAR(intro->shipTransform->localPosition().y, -4.0f, 1e-4);
    EXPECT_FALSE(spawner->isWaveActive);
    // Two stages of 1 s and a hold of 3 s make 5 s; this point is at 5.05 s.
    h.Seconds(3.0);
    EXPECT_FALSE(gm->cannotFire);
    h.Seconds(0.3);
    EXPECT_TRUE(spawner->isWaveActive);
    EXPECT_EQ(Played(h.rt(), "DayInfo"), 0) << "the zoom intro has no day sound";
}

TEST_F(Intro, AResumeDuringTheIntroClearsTheLockEarlyAndDisablingCutsItOff) {
    Build({Wave(30, 5, {"test-group"})}, {0}, {-1});
    h.Seconds(0.6);
    gm->PauseGame(false);
    gm->ResumeGame();
    EXPECT_FALSE(gm->cannotFire);
    // The lock is put back by hand because an intro that ran to its end would clear it. Finding it
    // still set shows that the end was not reached.
    gm->cannotFire = true;
    intro->gameObject().SetActive(false);
    // Longer than the 5 s of a whole zoom intro, so a sequence that survived the disable would
    // have started the wave by now.
    h.Seconds(6);
    EXPECT_TRUE(gm->cannotFire);
    EXPECT_FALSE(spawner->isWaveActive);
}

TEST_F(Intro, ASecondIntroCutsTheFirstOffWithoutItsSoundsOrItsWaveStart) {
    Build({Wave(30, 5, {"test-group"})}, {0}, {-1});
    while (Played(h.rt(), "NewCityEntry") == 0 && h.rt().frameTime() < 1.0) h.Frames(1);
    h.Seconds(0.3);  // inside the zoom's first stage
    intro->HardIn();
    EXPECT_EQ(intro->shieldTransform->localPosition(), intro->endPosShield);
    // The zoom's first stage would have ended 0.7 s into this wait and played the ship's sound.
    h.Seconds(1.0);
    EXPECT_EQ(Played(h.rt(), "BattleshipEntry"), 0) << "the cut sequence does not complete";
    intro->HardIn();  // again, during the panel's fade: the fade starts over
    // 3.9 s have passed since the first HardIn, so a hold left over from that call would already
    // have started the wave.
    h.Seconds(2.9);
    EXPECT_FALSE(spawner->isWaveActive);
    EXPECT_TRUE(gm->cannotFire);
    h.Seconds(0.15 + 0.25);
    EXPECT_TRUE(spawner->isWaveActive) << "3 s after the last call";
    // One day sound for each of the two HardIn calls; the zoom that was cut off adds none.
    EXPECT_EQ(Played(h.rt(), "DayInfo"), 2);
}

TEST_F(Intro, SpacingEffectEndsExactlyAtMaxAndRestoresAlpha) {
    Build({Wave(30, 5, {"test-group"})}, {0, 1}, {-1});
    engine::Text* text = panel->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    auto* effect = text->gameObject().GetComponent<Helpers::CharacterSpacingEffect>();
    intro->alreadyDone = true;  // the panel stays up
    h.Frames(1);
    text->SetColor(engine::Color(1, 1, 1, 0.8f));
    // The text's colour was changed after the effect had been set up, so the colour it restores
    // has to be set to match, or the 0.8 would be lost at the end.
    effect->originalColor = text->color();
    effect->TriggerExpansion();
    h.Seconds(0.52);
    EXPECT_TRUE(effect->isExpanding);
    EXPECT_GT(text->characterSpacing(), 0.0f);
    EXPECT_LT(text->characterSpacing(), 50.0f);
    h.Seconds(0.6);
    EXPECT_FALSE(effect->isExpanding);
    EXPECT_FLOAT_EQ(text->characterSpacing(), 50.0f);
    EXPECT_FLOAT_EQ(text->color().a, 0.8f);
    // The flicker draws alphas over its whole range, and a disable puts spacing and colour back.
    float low = 1, high = 0;
    // A run of 65 frames is a little longer than one expansion. Five runs give 325 readings,
    // enough to expect values near both ends of 0.3 to 1. The resting alpha of 0.8 on the last
    // frames moves neither extreme.
    for (int run = 0; run < 5; ++run) {
        effect->TriggerExpansion();
        for (int frame = 0; frame < 65; ++frame) {
            h.Frames(1);
            low = std::min(low, text->color().a);
            high = std::max(high, text->color().a);
        }
    }
    EXPECT_GE(low, 0.3f);
    EXPECT_LT(low, 0.4f);
    EXPECT_LE(high, 1.0f);
    EXPECT_GT(high, 0.9f);
    effect->TriggerReset();
    text->SetCharacterSpacing(20.0f);  // an expansion starts from the spacing it finds
    effect->TriggerExpansion();
    h.Frames(1);
    EXPECT_GT(text->characterSpacing(), 20.0f);
    text->gameObject().SetActive(false);
    // The spacing goes to 0, not to the 20 from which this expansion set out.
    EXPECT_FLOAT_EQ(text->characterSpacing(), 0.0f) << "disabling puts the spacing back";
    EXPECT_FLOAT_EQ(text->color().a, 0.8f) << "and the colour";

    // A trigger during an expansion stops it and the new one ends at once, the flag still set.
    text->gameObject().SetActive(true);
    effect->TriggerExpansion();
    h.Seconds(0.3);
    const float reached = text->characterSpacing();
    // Without some spacing gained here, the comparison below would hold for an expansion that had
    // never begun.
    ASSERT_GT(reached, 0.0f);
    effect->TriggerExpansion();
    // Longer than a whole expansion, so one still running would have moved the spacing on from the
    // value reached.
    h.Seconds(1.2);
    EXPECT_FLOAT_EQ(text->characterSpacing(), reached);
    EXPECT_TRUE(effect->isExpanding);
}

}  // namespace
