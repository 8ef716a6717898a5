/*
 * Drives the coin and gem wallets together with their bars, from the stored balance to the number
 * on the screen. A wallet loads half a second after its start; from then on each accepted change
 * updates the balance, the store and the listeners at once, while the bar counts to the new number
 * over a second. The fixture's tests store a balance, build the objects, let the load pass and
 * then compare these places with each other. The last test wires a bar by hand to follow its
 * flash. The time scale is shared state, so tests that pause set it back to 1.
 */
#include <gtest/gtest.h>

#include <climits>

#include "content/audio/AudioRig.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Treasury_Systems/GemsManager.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "support/Harness.h"

using namespace Treasury_Systems;
using engine::Prefs;
using Management_Systems::GameDataKeys;

namespace {

struct Wallets : ::testing::Test {
    // Values meant to be loaded go into the store before this call or at least before the load
    // half a second after the start. The tutorial is optional because its presence changes the
    // starting balance.
    void Build(bool withTutorial = false) {
        engine::Runtime::BuildScope build(h.rt());
        h.rt().CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
        content::BuildAudio(h.rt());
        coins = h.rt().CreateGameObject("Coins")->AddComponent<CoinsManager>();
        gems = h.rt().CreateGameObject("Gems")->AddComponent<GemsManager>();
        coinBar = h.rt().CreateGameObject("CoinBar")->AddComponent<CoinBar>();
        gemsBar = h.rt().CreateGameObject("GemsBar")->AddComponent<GemsBar>();
        if (withTutorial) h.rt().CreateGameObject("Tutorial")->AddComponent<Tutorial_Systems::ButtonTutorial>();
    }
    void Loaded() { h.PastStartUp(); }  // Start runs in the first frame
    // Plays of the coins sound so far.
    int CoinSounds() {
        // The recording is never cleared in these tests, so they compare this count with an
        // earlier one or with the total.
        int n = 0;
        for (const auto& r : engine::AudioSystem::Of(h.rt())->recorded()) n += r.source == "Coins" ? 1 : 0;
        return n;
    }
    int changes = 0;
    kdtest::Harness h;
    CoinsManager* coins = nullptr;
    GemsManager* gems = nullptr;
    CoinBar* coinBar = nullptr;
    GemsBar* gemsBar = nullptr;
};

TEST_F(Wallets, LoadsHalfASecondAfterStartShowsTheBalanceAndTellsListeners) {
    Prefs::SetInt(GameDataKeys::CoinsKey, 40);
    Build();
    // Added before the load, so that the load's own notification is counted.
    coins->OnCoinsChanged.AddListener([this] { ++changes; });
    // This frame runs the start, from which the half second is measured.
    h.Frames(1);
    EXPECT_EQ(coins->coins, 0);
    h.Seconds(0.45);
    EXPECT_EQ(coins->coins, 0) << "not before half a second";
    EXPECT_EQ(changes, 0);
    // 0.45 s was still too early, and these 0.07 s cross the half second.
    h.Seconds(0.07);
    EXPECT_EQ(coins->GetCoins(), 40);
    // After a load the previous balance equals the current one, so there is nothing to count and
    // the bar shows 40 at once.
    EXPECT_EQ(coins->previousCoins, 40);
    EXPECT_EQ(coins->coinBar.Get(), coinBar) << "the first bar of the scene";
    EXPECT_EQ(coinBar->shownText(), "40");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(gems->GetGemsCount(), 0);
    EXPECT_TRUE(Prefs::HasKey(GameDataKeys::GemsKey)) << "0 is written when nothing was stored";
}

TEST_F(Wallets, RemovalTable) {
    Prefs::SetInt(GameDataKeys::CoinsKey, 50);
    Build();
    coins->OnCoinsChanged.AddListener([this] { ++changes; });
    Loaded();
    // The load has raised the event once, and that must not count here.
    changes = 0;
    const int sounds = CoinSounds();
    // One more than the balance: the removal is refused as a whole, not cut down to the 50 there
    // are.
    coins->RemoveCoins(51);
    EXPECT_EQ(coins->coins, 50);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(CoinSounds(), sounds) << "a refused removal is silent";
    // Taking exactly the balance is allowed and leaves 0.
    coins->RemoveCoins(50);
    EXPECT_EQ(coins->coins, 0);
    // Holds the balance from before the change, which is where the bar starts its count.
    EXPECT_EQ(coins->previousCoins, 50);
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CoinsKey, -1), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(CoinSounds(), sounds + 1);
    // Outlasts the one second of the count.
    h.Seconds(1.1);
    EXPECT_EQ(coinBar->shownText(), "0") << "the count ran down";
}

TEST_F(Wallets, CounterRoundsHalvesToEvenAndRestartsFromTheLastBalance) {
    Prefs::SetInt(GameDataKeys::CoinsKey, 10);
    Build();
    Loaded();
    // Quarter-second frames put the count exactly on t = 0.5 (k = 0.5) in its second step: 10.5
    // shows the even 10 and 12.5 the even 12, where rounding away from zero shows 11 and 13.
    struct Count {
        int amount;
        const char* shown[4];  // at once, then after each of three frames
    } counts[] = {
        {1, {"10", "10", "11", "11"}},   // 10 -> 11
        {2, {"11", "12", "13", "13"}},   // 11 -> 13: 12 exactly at the half
        {-1, {"13", "12", "12", "12"}},  // 13 -> 12
    };
    h.rt().Frame(0.25);  // the count's first step, at once, takes the last frame's step
    for (const Count& c : counts) {
        if (c.amount > 0) coins->AddCoins(c.amount);
        else coins->RemoveCoins(-c.amount);
        // Check i reads the count at t = 0.25 × (i + 1). For 10 to 11 the second check sees 10.5
        // and shows 10, and the third is past the half and shows 11. The fourth frame brings the
        // count to its end before the next amount.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(coinBar->shownText(), c.shown[i]) << "counting by " << c.amount << ", step " << i;
            h.rt().Frame(0.25);
        }
    }
    // A negative amount is accepted and lowers the balance, here from 12 to 11.
    coins->AddCoins(-1);  // back to 11
    h.Seconds(1.1);
    EXPECT_EQ(coinBar->shownText(), "11");

    coins->AddCoins(89);  // 100
    h.Seconds(1.1);
    coins->AddCoins(50);  // 150
    h.Seconds(0.2);
    // The count is eased: after a fifth of the second an even pace would show 110, but the slow
    // start has it near 105.
    EXPECT_NEAR(std::stoi(coinBar->shownText()), 105, 1);
    coins->AddCoins(50);  // 200: starts over at 150
    h.Frames(1);
    // The new count begins at the last balance, 150, and not at the 105 or so that the bar was
    // showing.
    EXPECT_NEAR(std::stoi(coinBar->shownText()), 150, 1);
    h.Seconds(1.0);
    EXPECT_EQ(coinBar->shownText(), "200");
}

// A paused battle (the upgrades panel, a result popup) must not show the balance before the
// change: the count runs on real time then, and the flash settles.
TEST_F(Wallets, WhilePausedTheCountRunsOnRealTimeToTheNewBalance) {
    Build();
    Loaded();
    coins->AddCoins(177);
    h.Seconds(1.1);
    ASSERT_EQ(coinBar->shownText(), "177");
    // Game time stands still from here, while the harness goes on running frames.
    engine::Time::SetTimeScale(0);
    coins->RemoveCoins(125);
    // The store does not wait for the count: 177 - 125 = 52 is saved at once.
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CoinsKey, -1), 52);
    h.Seconds(0.5);
    // Half of 125 is 62.5, and 177 - 62.5 = 114.5; the tolerance allows for the length of a frame.
    EXPECT_NEAR(std::stoi(coinBar->shownText()), 114, 5) << "half way down after half a second";
    h.Seconds(0.6);
    EXPECT_EQ(coinBar->shownText(), "52");
    engine::Time::SetTimeScale(1);
    // Letting game time run again must not start the count a second time.
    h.Seconds(1.1);
    EXPECT_EQ(coinBar->shownText(), "52");
}

TEST_F(Wallets, AddingZeroSavesRaisesAndLeavesTheBarShowingTheBalance) {
    Build();
    Loaded();
    // Added after the load, so the two changes expected below are the two additions.
    coins->OnCoinsChanged.AddListener([this] { ++changes; });
    coins->AddCoins(100);
    EXPECT_EQ(CoinSounds(), 1);
    h.Seconds(0.3);
    // At 0.3 s the count to 100 is still under way. Adding 0 ends it and puts the balance on the
    // bar at once.
    coins->AddCoins(0);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(CoinSounds(), 1) << "no count, no sound";
    EXPECT_EQ(coinBar->shownText(), "100");
    h.Frames(1);
    EXPECT_EQ(coinBar->shownText(), "100") << "the running count stopped";
    h.Seconds(1);
    EXPECT_EQ(coinBar->shownText(), "100");
}

TEST_F(Wallets, AChangeBeforeTheLoadKeepsTheStoredBalance) {
    Prefs::SetInt(GameDataKeys::CoinsKey, 300);
    Build();
    // No frame has run, so the wallet has not loaded yet. The change must fetch the stored 300
    // first, or it would save 5 over it.
    coins->AddCoins(5);
    EXPECT_EQ(coins->coins, 305);
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CoinsKey, -1), 305);
    Loaded();
    // The load that follows must neither add the 5 again nor go back to 300.
    EXPECT_EQ(coins->coins, 305);
}

TEST_F(Wallets, TutorialGivesAtLeast135AndNeverTakesEarningsAway) {
    Prefs::SetInt(GameDataKeys::CoinsKey, 20);
    Prefs::SetInt(GameDataKeys::GemsKey, 500);
    Build(true);
    Loaded();
    // The 20 stored coins are raised to 135 and saved, while the 500 gems stay as they were.
    EXPECT_EQ(coins->coins, 135);
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CoinsKey, -1), 135);
    EXPECT_EQ(gems->gems, 500);
}

TEST_F(Wallets, AmountsThatWouldOverflowSaturate) {
    Prefs::SetInt(GameDataKeys::CoinsKey, INT_MAX - 5);
    Build();
    Loaded();
    // INT_MAX - 5 + 100 does not fit an int, so the balance stops at INT_MAX instead of wrapping
    // to a negative number.
    coins->AddCoins(100);
    EXPECT_EQ(coins->coins, INT_MAX);
    // INT_MIN has no positive counterpart in an int, so plain negation would overflow before
    // anything was added.
    coins->RemoveCoins(INT_MIN);  // a removal of a negative amount adds
    EXPECT_EQ(coins->coins, INT_MAX);
}

TEST_F(Wallets, ACountAcrossTheWholeIntRangeStaysBetweenItsEnds) {
    Build();
    Loaded();
    coins->AddCoins(-1);
    h.Seconds(1.1);
    // The distance from -1 to INT_MAX is 2^31, one more than an int can hold, so a count that took
    // the difference in int would run the wrong way.
    coins->RemoveCoins(INT_MIN);  // -1 -> INT_MAX: more than INT_MAX apart
    ASSERT_EQ(coins->coins, INT_MAX);
    for (int frame = 0; frame < 70; ++frame) {
        h.Frames(1);
        // Read as long long, so that a number outside the int range is reported by the check and
        // does not throw while being parsed.
        long long shown = std::stoll(coinBar->shownText());
        EXPECT_TRUE(shown >= -1 && shown <= INT_MAX) << "frame " << frame << ": " << shown << " wrapped";
    }
    EXPECT_EQ(coinBar->shownText(), std::to_string(INT_MAX));
}

TEST_F(Wallets, AWalletWithoutABarStillKeepsAndSavesItsBalance) {
    {
        // Build is not used because it would add the bars, the registry and the audio; here the
        // wallet stands alone.
        engine::Runtime::BuildScope build(h.rt());
        coins = h.rt().CreateGameObject("Coins")->AddComponent<CoinsManager>();
    }
    Loaded();
    coins->AddCoins(7);
    h.Seconds(1.1);
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CoinsKey, -1), 7);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(Wallets, ABarShowsEachNumberOnceAndForgetsItWhenEnabledAgain) {
    Build();
    Loaded();
    coinBar->SyncVisuals(3);
    EXPECT_EQ(coinBar->currentDisplayedAmount, 3);
    coinBar->gameObject().SetActive(false);
    coinBar->gameObject().SetActive(true);
    // -1 stands for no number shown yet, so after being enabled again the bar takes even the
    // number it showed last as new.
    EXPECT_EQ(coinBar->currentDisplayedAmount, -1);
    // A negative balance is shown with its sign.
    coinBar->SyncVisuals(-4);
    EXPECT_EQ(coinBar->shownText(), "-4");
}

}  // namespace

namespace {

TEST(CoinBarFlash, EachNewNumberFlashesUpAndBackAndADisabledBarStops) {
    kdtest::Harness h;
    CoinBar* bar;
    engine::Image* flash;
    engine::Text* text;
    {
        // The bar, its flash image and its text are wired by hand inside the scope, so the
        // references are set before the first frame.
        engine::Runtime::BuildScope build(h.rt());
        auto* g = h.rt().CreateGameObjectWith<engine::RectTransform>("Bar");
        bar = g->AddComponent<CoinBar>();
        flash =
            h.rt().CreateGameObjectWith<engine::RectTransform>("Flash", &g->transform())->AddComponent<engine::Image>();
        // The image starts invisible, so any alpha seen later comes from a flash.
        flash->SetAlpha(0);
        text =
            h.rt().CreateGameObjectWith<engine::RectTransform>("Text", &g->transform())->AddComponent<engine::Text>();
        bar->flashImage = flash;
        bar->coinText = text;
    }
    h.Frames(1);
    bar->SyncVisuals(42);
    EXPECT_EQ(text->text(), "42");
    // Near the top of the flash, which peaks at 0.25; a further 0.1 s brings it back to 0.
    h.Seconds(0.07);
    EXPECT_NEAR(flash->alpha(), 0.25f, 0.02f);
    h.Seconds(0.1);
    EXPECT_NEAR(flash->alpha(), 0.0f, 0.01f);
    bar->SyncVisuals(42);
    h.Seconds(0.05);
    EXPECT_FLOAT_EQ(flash->alpha(), 0.0f) << "the same number again does not flash";
    // A number during the fade back starts over: up to 0.25 again, then back.
    bar->SyncVisuals(50);
    h.Seconds(0.1);
    // Makes sure that the first flash is already fading. Otherwise the rise checked below could
    // simply be its own way up.
    ASSERT_LT(flash->alpha(), 0.2f);
    bar->SyncVisuals(51);
    for (int i = 0; i < 3; ++i) {
        const float before = flash->alpha();
        h.Frames(1);
        EXPECT_GT(flash->alpha(), before) << "rising again, frame " << i;
    }
    h.Seconds(0.2);
    EXPECT_NEAR(flash->alpha(), 0.0f, 0.01f);
    bar->SyncVisuals(43);
    // A foreign one-second tween on the same image, so it is still running when the bar is
    // disabled 0.03 s later.
    engine::Tweens::Scale(flash->transform(), engine::Vector3(2, 2, 1), 1.0f);
    h.Seconds(0.03);
    bar->gameObject().SetActive(false);
    float frozen = flash->alpha();
    // Both values are taken right after the disabling, and a tween still alive would change them
    // within the next 0.2 s.
    const engine::Vector3 scale = flash->transform().localScale();
    h.Seconds(0.2);
    EXPECT_FLOAT_EQ(flash->alpha(), frozen) << "disabling kills the flash";
    EXPECT_EQ(flash->transform().localScale(), scale) << "and what moves the flash image";

    bar->gameObject().SetActive(true);
    // With game time stopped, the flash can only return to 0 if it runs on real time.
    engine::Time::SetTimeScale(0);
    bar->SyncVisuals(44);
    h.Seconds(0.2);
    EXPECT_NEAR(flash->alpha(), 0.0f, 0.01f) << "a paused screen is not left flashed";
    engine::Time::SetTimeScale(1);
}

}  // namespace
