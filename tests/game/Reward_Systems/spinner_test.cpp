// The reward wheel: the spin, the snap onto a segment, the prize after a second of real time,
// the claim through the usage gate, and closing the wheel at any moment.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tween.h"
#include "game/Reward_Systems/Spinner.h"
#include "game/Ui_Systems/ButtonUsageController.h"
#include "reward_fixture.h"
#include "support/Pause.h"
#include "support/Chance.h"

using namespace Reward_Systems;
using engine::GameObject;
using engine::Prefs;
using Management_Systems::GameDataKeys;
using Ui_Systems::BottomMenuButtonType;

namespace {

// A wheel built by hand on the shared reward scene. The usual order is Build, LetWalletsLoad where
// coins are paid, Open, FixDraws and StartSpin. With a drawn length of 1 s the prize shows after
// about 2.3 s: 1 s of turning, 0.2 s of snap, 0.1 s before the winner is detected and 1 s before
// the display. Many of the waits in the tests below are chosen from that sum.
struct Wheel : kdtest::rewards::RewardScene {
    // All eight values differ, so an amount tells which segment won.
    static constexpr int Coins[8] = {10, 20, 30, 40, 50, 60, 70, 80};

    void Build(int segments = 8, engine::Vector2 headAt = {0, 340}) {
        engine::Runtime::BuildScope build(rt());
        MakeCanvas();
        panel = &Ui("WheelPanel", nullptr, {0, 0}, {1080, 1920})->gameObject();
        spinner = panel->AddComponent<Spinner>();
        BuildCommon({{BottomMenuButtonType::Spinner, panel}});
        spinner->canvas = canvas;
        engine::RectTransform* wheel = Ui("Wheel", &panel->transform(), {0, 0}, {800, 800});
        spinner->wheelTransform = wheel;
        // Segment i points 22.5 + 45 i degrees from straight up, so each rest angle of the
        // wheel puts one segment's middle under the head.
        for (int i = 0; i < segments; ++i) {
            engine::RectTransform* seg = Ui("Segment" + std::to_string(i), wheel, {0, 0}, {260, 400});
            // With its pivot at the bottom centre and set on the wheel's middle, a segment turns
            // about the hub like a slice. It is 400 long, so the default head at 340 lies over it,
            // while a head at 900 is well past its end.
            seg->SetPivot({0.5f, 0});
            seg->SetAnchoredPosition({0, 0});
            // Wheel angle and segment angle add up. At rest on 337.5, segment 0 points up, as 22.5
            // + 337.5 = 360; at rest on 22.5 it is segment 7, as 337.5 + 22.5 = 360.
            seg->SetLocalEulerAngles({0, 0, 22.5f + 45.0f * i});
            seg->gameObject().AddComponent<engine::Image>();
            auto* item = seg->gameObject().AddComponent<SpinnerItem>();
            item->coins = Coins[i % 8];
        }
        spinner->headRectTransform = Ui("Head", &panel->transform(), headAt, {40, 40});
        spinner->headRectTransform->gameObject().AddComponent<engine::Image>();
        spinner->spinButton = MakeButton("Spin", &panel->transform(), {0, -600});
        result = &Ui("Result", &panel->transform(), {0, 0}, {600, 400})->gameObject();
        result->SetActive(false);
        spinner->resultHolderPanel = result;
        spinner->displayResultIcon = Ui("Icon", &result->transform())->gameObject().AddComponent<engine::Image>();
        spinner->displayResultText = Ui("Text", &result->transform())->gameObject().AddComponent<engine::Text>();
        spinner->spinStart = kdtest::audio::MakeSource(h, "SpinStart", 0.3);
        spinner->spinLoop = kdtest::audio::MakeSource(h, "SpinLoop", 1.0, true);
        // Set away from 1 so that the test of the starting volume can tell half of the scene's
        // value, 0.4, from a fixed half.
        spinner->spinLoop->volume = 0.8f;
        spinner->spinEnd = kdtest::audio::MakeSource(h, "SpinEnd", 0.3);
        spinner->detector = kdtest::audio::MakeSource(h, "Detector", 0.1);
        spinner->resultShow = kdtest::audio::MakeSource(h, "ResultShow", 0.3);
        spinner->spinSpeedCurve = engine::AnimationCurve::EaseInOut(0, 1, 1, 0.05f);
        // The claim test reads a stored key that ends in this object's name, so renaming the
        // object means checking that key as well.
        gate = rt().CreateGameObject("SpinnerButton")->AddComponent<Ui_Systems::ButtonUsageController>();
        spinner->usageController = gate;
        // The panel starts closed because OpenCloseSpinnerSystem is a toggle: the first Open has
        // to find it inactive.
        panel->SetActive(false);
    }
    void Open() {
        // Being a toggle, this opens the wheel only if it is closed; on an open wheel the same
        // call closes it.
        spinner->OpenCloseSpinnerSystem();
        h.Frames(1);
    }
    // Fixed draws make the spin's length known.
    void FixDraws(float duration, float speed) {
        spinner->minSpinDuration = spinner->maxSpinDuration = duration;
        spinner->minInitialSpinSpeed = spinner->maxInitialSpinSpeed = speed;
    }
    // The segment whose middle points straight up.
    SpinnerItem* SegmentUnderHead() {
        // Works from geometry alone, so it can check the winner that the spinner detected. The
        // limit 0.999 allows about 2.5 degrees of tilt, and neighbours stand 45 degrees apart, so
        // no two segments can match. A wheel at rest between segments gives null.
        for (engine::Transform* seg : spinner->wheelTransform->children()) {
            if (seg->up().y > 0.999f) return seg->gameObject().GetComponent<SpinnerItem>();
        }
        return nullptr;
    }
    bool Showing() const { return result->activeSelf(); }

    GameObject* panel = nullptr;
    GameObject* result = nullptr;
    Spinner* spinner = nullptr;
    Ui_Systems::ButtonUsageController* gate = nullptr;
};

// The targets fit one rule: add 22.5, divide by 45, round with halves going to the even number,
// multiply by 45, subtract 22.5 and wrap into 0 to 360. For 10 that is 32.5 / 45 = 0.72, rounded
// to 1, so 22.5. For 0 it is 0.5, rounded to 0, so -22.5, which wraps to 337.5.
TEST(WheelSnap, RestAngleTable) {
    struct Case {
        float angle, target;
    } cases[] = {
        {10, 22.5f},      {0, 337.5f},    {337.5f, 337.5f},
        {359.9f, 337.5f}, {22.5f, 22.5f}, {45, 67.5f},  // 1.5 goes to 2
        {90, 67.5f},                                    // 2.5 goes to 2
        {135, 157.5f},                                  // 3.5 goes to 4
        {180, 157.5f},                                  // 4.5 goes to 4
        {44.9f, 22.5f},   {45.1f, 67.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(Spinner::SnapTarget(c.angle), c.target);
    }
}

TEST_F(Wheel, ASpinSettlesOnASegmentAndShowsItsPrizeAfterASecondOfRealTime) {
    Build();
    LetWalletsLoad();
    Open();
    ASSERT_TRUE(panel->activeSelf());
    FixDraws(2.0f, 400.0f);
    spinner->StartSpin();
    EXPECT_TRUE(spinner->isSpinning);
    EXPECT_FALSE(spinner->spinButton->interactable());
    EXPECT_FLOAT_EQ(spinner->spinLoop->volume, 0.4f) << "half the scene's volume at the start";
    spinner->StartSpin();  // a second press while spinning
    EXPECT_EQ(played.Plays("SpinStart"), 1);

    h.Seconds(2.0);
    EXPECT_EQ(played.Plays("SpinEnd"), 1) << "once, after three quarters of the spin";
    h.Seconds(0.2);  // the snap
    EXPECT_FALSE(spinner->isSpinning);
    const float angle = spinner->WheelAngle();
    // Rest angles are 22.5 plus a multiple of 45, so adding 22.5 must give a whole multiple: 67.5
    // becomes 90, with remainder 0.
    EXPECT_NEAR(std::fmod(angle + 22.5f, 45.0f), 0.0f, 0.01f) << angle;
    h.Seconds(0.12);  // the detection wait
    EXPECT_EQ(played.Plays("Detector"), 1);
    EXPECT_FALSE(Showing()) << "the prize waits a second";

    // The winner was found up to 0.02 s ago. Another 0.9 s stays below the full second and the
    // 0.12 s after that passes it, all with game time stopped.
    engine::Time::SetTimeScale(0);  // the prize's delay runs on real time
    h.Seconds(0.9);
    EXPECT_FALSE(Showing()) << "a whole second";
    h.Seconds(0.12);
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(Showing());
    SpinnerItem* winner = SegmentUnderHead();
    ASSERT_NE(winner, nullptr);
    // Compares the spinner's own detection with the segment that stands upright, so a prize read
    // from a neighbour would fail.
    EXPECT_EQ(spinner->winningItem.Get(), winner);
    EXPECT_EQ(spinner->displayResultText->text(), std::to_string(winner->coins) + " COINS");
    EXPECT_TRUE(h.log().Contains("Player won: " + std::to_string(winner->coins) + " COINS"));
    EXPECT_EQ(played.Plays("ResultShow"), 1);
    EXPECT_FALSE(spinner->spinButton->interactable());
    EXPECT_TRUE(spinner->spinLoop->isPlaying()) << "its fade runs on game time";
    h.Seconds(0.4);
    EXPECT_FALSE(spinner->spinLoop->isPlaying()) << "the loop faded out and stopped";
}

TEST_F(Wheel, TheSpinAndItsWaitsStandStillWhilePaused) {
    Build();
    Open();
    FixDraws(1.0f, 300.0f);
    spinner->StartSpin();
    // Ten frames, a sixth of a second, put the pause in the middle of the turning.
    h.Frames(10);
    // Hundredths of a degree: reading the angle back from the rotation drifts in the last bits.
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 3, [&] { return std::lround(spinner->WheelAngle() * 100); }));
    EXPECT_TRUE(spinner->isSpinning);
    EXPECT_FALSE(Showing());
    // Still to come: the rest of the 1 s spin and the 0.2 s snap, then the 0.1 s detection
    // and the prize a second later.
    int frames = 0;
    // The limit of 300 frames makes a spin that never ends fail the check below instead of hanging
    // the test. About 62 frames are expected: 1 - 0.167 + 0.2 = 1.033 s, give or take three
    // frames.
    for (; spinner->isSpinning && frames < 300; ++frames) h.Frames(1);
    EXPECT_NEAR(frames / 60.0, 1.0 - 10 / 60.0 + 0.2, 0.05) << "the pause did not count toward the spin";
    EXPECT_FALSE(kdtest::ChangesWhilePaused(h, 2, [&] { return spinner->hasPendingPrize() || Showing(); }))
        << "the winner is found 0.1 s of game time after the snap";
    // Passes the 0.1 s detection wait but not the second after it, so the prize is pending and not
    // yet shown.
    h.Seconds(0.15);
    EXPECT_TRUE(spinner->hasPendingPrize());
    h.Seconds(1.0);
    EXPECT_TRUE(Showing());
}

TEST_F(Wheel, EachSpinDrawsItsLengthThenItsSpeed) {
    Build();
    Open();
    spinner->minSpinDuration = 2.0f;
    spinner->maxSpinDuration = 4.0f;
    spinner->minInitialSpinSpeed = 300.0f;
    spinner->maxInitialSpinSpeed = 600.0f;
    // The prediction must draw in the same order as StartSpin, length before speed, and no other
    // random draw may come between it and the spin.
    const auto want = kdtest::Predicted([] {
        const float length = engine::Random::Range(2.0f, 4.0f);
        return std::pair(length, engine::Random::Range(300.0f, 600.0f));
    });
    spinner->StartSpin();
    EXPECT_FLOAT_EQ(spinner->spinDuration, want.first);
    EXPECT_FLOAT_EQ(spinner->initialSpinSpeed, want.second);
}

TEST_F(Wheel, TheEndSoundNeedsAFrameBeyondThreeQuarters) {
    Build();
    Open();
    // 0.4 s in frames of 0.3 s: r is 0, then exactly 0.75, then the spin is over.
    FixDraws(0.4f, 300.0f);
    // A cap below 0.3 would shorten the frames and spoil the sums: 0.3 / 0.4 = 0.75 must be hit
    // exactly, and 0.6 / 0.4 = 1.5 then ends the spin. Since 0.75 itself does not play the sound,
    // the comparison has to be strict.
    rt().SetMaximumDeltaTime(1.0f);
    rt().Frame(0.3);  // the spin's first step uses this frame's time
    spinner->StartSpin();
    rt().Frame(0.3);
    rt().Frame(0.3);
    rt().Frame(0.3);
    EXPECT_EQ(played.Plays("SpinEnd"), 0);
    EXPECT_FALSE(spinner->spinRoutineRunning());
}

TEST_F(Wheel, AClaimPaysOnceRecordsTheUseAndClosesTheWheel) {
    // Both values are stored before the scene is built, so the wallet and the gate find them when
    // they load.
    Prefs::SetInt(GameDataKeys::LevelKey, 7);
    Prefs::SetInt(GameDataKeys::CoinsKey, 100);
    Build();
    LetWalletsLoad();
    Open();
    FixDraws(1.0f, 350.0f);
    spinner->StartSpin();
    // Longer than the 2.3 s that a 1 s spin needs up to its prize.
    h.Seconds(2.5);
    ASSERT_TRUE(Showing());
    // Read before the claim, because claiming ends the pending prize.
    const int prize = spinner->winningItem->coins;

    spinner->HandleClaim();
    // The repeated call stands for a double press; paying twice would leave 100 plus two prizes.
    spinner->HandleClaim();
    EXPECT_EQ(coins->GetCoins(), 100 + prize);
    EXPECT_EQ(Prefs::GetInt("LastUsageLevel_SpinnerButton", -1), 7) << "the gate closes for five waves";
    EXPECT_FALSE(gate->canUse);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(spinner->openMainPanel);
    EXPECT_FALSE(spinner->hasPendingPrize());

    // After a claim, reopening starts afresh: no result, the wheel back at 0 and the button on. A
    // prize that was closed unclaimed behaves differently, as a later test shows.
    Open();
    EXPECT_FALSE(Showing());
    EXPECT_FLOAT_EQ(spinner->WheelAngle(), 0.0f) << "at rest";
    EXPECT_TRUE(spinner->spinButton->interactable());
}

TEST_F(Wheel, ClosingMidSpinStopsTheLoopTheSnapAndThePrize) {
    Build();
    LetWalletsLoad();
    Open();
    FixDraws(1.0f, 350.0f);
    // The spin lasts 1 s and the snap runs from 1.0 to 1.2 s, so 0.5 cuts the turning and 1.05
    // cuts the snap.
    for (double closeAt : {0.5, 1.05}) {  // turning, then snapping
        SCOPED_TRACE(closeAt);
        spinner->StartSpin();
        h.Seconds(closeAt);
        spinner->OpenCloseSpinnerSystem();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(spinner->spinLoop->isPlaying());
        EXPECT_FALSE(spinner->isSpinning);
        EXPECT_EQ(engine::Tweens::ActiveCount(), 0) << "no snap left running";
        // Outlasts all that was left of the spin, so a wait that survived the closing would have
        // shown its prize by now.
        h.Seconds(3);
        EXPECT_FALSE(Showing());
        EXPECT_FALSE(spinner->hasPendingPrize());
        Open();
        EXPECT_FALSE(Showing());
        EXPECT_TRUE(spinner->spinButton->interactable()) << "a new spin may start";
    }
    // After two cut spins a full one must still reach its prize, which shows that closing left no
    // state behind to block it.
    spinner->StartSpin();
    h.Seconds(2.5);
    EXPECT_TRUE(Showing());
}

TEST_F(Wheel, AFoundPrizeShowsAgainAfterReopeningInsteadOfANewSpin) {
    Prefs::SetInt(GameDataKeys::CoinsKey, 0);
    Build();
    LetWalletsLoad();
    Open();
    FixDraws(1.0f, 350.0f);
    spinner->StartSpin();
    // Detection comes at about 1.3 s and the display at about 2.3 s, so 1.4 s falls between them.
    h.Seconds(1.4);  // found, not yet shown
    ASSERT_TRUE(spinner->hasPendingPrize());
    ASSERT_FALSE(Showing());
    SpinnerItem* winner = SegmentUnderHead();
    spinner->OpenCloseSpinnerSystem();
    h.Seconds(2);
    EXPECT_FALSE(Showing()) << "the scheduled display was called off";

    Open();
    EXPECT_TRUE(Showing());
    EXPECT_EQ(spinner->winningItem.Get(), winner);
    EXPECT_EQ(SegmentUnderHead(), winner) << "the wheel stands where it stopped";
    EXPECT_FALSE(spinner->spinButton->interactable());
    // Called directly, past the disabled button, to show that StartSpin itself refuses while a
    // prize waits.
    spinner->StartSpin();
    EXPECT_FALSE(spinner->isSpinning);
    spinner->HandleClaim();
    // The wallet began at 0, so the balance equals the prize exactly.
    EXPECT_EQ(coins->GetCoins(), winner->coins);
}

TEST_F(Wheel, SegmentCountIsCheckedAtStart) {
    // Seven segments give 360 / 7 = 51.42857. Build still spaces them 45 degrees apart, so the
    // warning comes from their number, not from their placement.
    Build(7);
    Open();
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "Segment angle mismatch. Expected: 45, Actual: 51.42857"));
}

TEST_F(Wheel, EightSegmentsGiveNoWarning) {
    Build(8);
    Open();
    EXPECT_FALSE(h.log().Contains("Segment angle mismatch"));
}

TEST_F(Wheel, AnEmptyWheelLogsAnErrorAndDisablesTheSpinButton) {
    Build(0);
    Open();
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "The wheel has no segments"));
    EXPECT_FALSE(spinner->spinButton->interactable());
    // The button is already off; the direct call checks that an empty wheel also refuses to spin
    // from code.
    spinner->StartSpin();
    h.Seconds(1);
    EXPECT_FALSE(spinner->isSpinning);
    spinner->OpenCloseSpinnerSystem();
    Open();
    EXPECT_FALSE(spinner->spinButton->interactable()) << "a reset does not bring it back";
}

TEST_F(Wheel, AMissedWinnerLogsAndKeepsTheSpinButtonOff) {
    Build(8, {0, 900});  // the head points at nothing
    Open();
    FixDraws(1.0f, 300.0f);
    spinner->StartSpin();
    h.Seconds(2.5);
    EXPECT_TRUE(
        h.log().Contains(engine::LogLevel::Error, "Failed to detect any spinner item even with fallback detection"));
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(spinner->spinButton->interactable());
    // After a miss a reset brings the button back, unlike on the empty wheel, where it stays off.
    spinner->ResetSpinner();
    EXPECT_TRUE(spinner->spinButton->interactable());
}

TEST_F(Wheel, TheFallbackFindsAPrizeWithinHalfAUnitOfTheHead) {
    Build(8, {0, 900});  // the head points at no segment
    Open();
    FixDraws(1.0f, 300.0f);
    const engine::Vector3 head = spinner->headRectTransform->position();
    engine::GameObject* prize = rt().CreateGameObject("Prize");
    // The small radius keeps the collider's edge close to its centre, so the gap to the head can
    // be set precisely.
    prize->AddComponent<engine::CircleCollider2D>()->SetRadius(0.01f);
    prize->AddComponent<SpinnerItem>()->coins = 999;
    // The miss runs first and the hit last, so the text read after the loop belongs to the hit.
    for (float gap : {0.55f, 0.45f}) {
        SCOPED_TRACE(gap);
        // The centre sits one radius beyond the gap, which puts the nearest edge exactly gap away
        // from the head: 0.55 is out of reach and 0.45 is within it.
        prize->transform().SetPosition({head.x + gap + 0.01f, head.y, head.z});
        // The first pass ends in a miss, which leaves the spin button off, so the wheel is reset
        // before each spin.
        spinner->ResetSpinner();
        spinner->StartSpin();
        h.Seconds(2.5);
        EXPECT_EQ(Showing(), gap < 0.5f);
    }
    EXPECT_EQ(spinner->displayResultText->text(), "999 COINS");
}

}  // namespace
