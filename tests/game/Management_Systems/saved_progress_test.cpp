// Every change the player would miss after a crash is handed to the store's writer with the
// change itself: after a flush it is in the file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/core/Prefs.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "engine/ui/Selectable.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Morrowgate/MGManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSelectionButton.h"
#include "game/Reward_Systems/ChallengeRewardButton.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Reward_Systems/DailyReward.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"
#include "game/Ui_Systems/ButtonUsageController.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Player_Systems/Shield.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "support/FileStore.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using Management_Systems::GameDataKeys;
using Management_Systems::References;
using Player_Booster_Systems::Booster_Managers::BoosterManager;
using Player_Booster_Systems::Booster_Managers::BoosterSelectionButton;

// Whether the file holds `key` as the store in memory has it: an int, a float, a string, or
// no entry when the key is gone.
enum class Kind { Int, Float, String, Gone };

// Compares two views of one key: the entry read from the file and the value Prefs holds in memory.
// An entry is an object with an "int", "float" or "string" member, so the kind chooses both the
// member and the Prefs getter. A failed ASSERT leaves just this function, and the caller's loop
// goes on to its next step.
void ExpectOnDisk(kdtest::Harness& h, const kdtest::FileStore& store, const std::string& what,
                  const std::string& key, Kind kind) {
    const std::optional<nlohmann::json> disk = store.OnDisk(h, key);
    SCOPED_TRACE(what + ": " + key);
    switch (kind) {
        case Kind::Gone:
            // Memory is checked first: if the key were still there, its absence from the file
            // would mean a lost write and not a stored deletion.
            ASSERT_FALSE(engine::Prefs::HasKey(key));
            EXPECT_FALSE(disk.has_value()) << "still on disk";
            return;
        case Kind::Int:
            // The test of disk must come before contains, since the optional is empty when the
            // file has no entry. The ASSERT also guards the dereference on the next line.
            ASSERT_TRUE(disk && disk->contains("int")) << "not on disk";
            // The fallback of -1000 makes a key that is missing from memory show up as a mismatch
            // instead of passing as a plausible 0.
            EXPECT_EQ((*disk)["int"].get<int>(), engine::Prefs::GetInt(key, -1000));
            return;
        case Kind::Float:
            ASSERT_TRUE(disk && disk->contains("float")) << "not on disk";
            EXPECT_FLOAT_EQ((*disk)["float"].get<float>(), engine::Prefs::GetFloat(key, -1000));
            return;
        case Kind::String:
            ASSERT_TRUE(disk && disk->contains("string")) << "not on disk";
            EXPECT_EQ((*disk)["string"].get<std::string>(), engine::Prefs::GetString(key, "<absent>"));
            return;
    }
}

// One change and the key it must alter. The action is stored and run later by RunSteps, so lambdas
// that capture by reference rely on the test's locals outliving that call.
struct Step {
    const char* what;
    std::function<void()> act;
    std::string key;
    // Integer steps leave this out; the others name their kind.
    Kind kind = Kind::Int;
};

// Runs the steps in list order within one session, so a later step sees the state an earlier one
// left behind. Two things are proved per step: that the entry on disk changed, and that it now
// agrees with memory.
void RunSteps(kdtest::Harness& h, const kdtest::FileStore& store, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        // Written by an earlier change, the key would be on disk whether or not this one saves.
        const std::optional<nlohmann::json> before = store.OnDisk(h, s.key);
        s.act();
        // Read as soon as the action returns, with no frames run in between. An action that needs
        // time to take effect has to let that time pass itself.
        const std::optional<nlohmann::json> after = store.OnDisk(h, s.key);
        // Whole optionals are compared, so a new entry, a changed value and a removed entry all
        // count as a change. An action that stores the value already there fails here.
        EXPECT_NE(before, after) << s.what << " changes " << s.key << " on disk";
        ExpectOnDisk(h, store, s.what, s.key, s.kind);
    }
}

TEST(SavedProgress, EveryChangeReachesTheDiskWithTheChange) {
    kdtest::Harness h;
    kdtest::FileStore store;
    // Has to be set before the load, because the starting-over under test happens while the scene
    // comes up.
    engine::Prefs::SetInt(GameDataKeys::LevelKey, 100000);  // past the last wave
    h.Load("Main Gameplay");
    h.Seconds(3.0);
    // Nothing has been played or saved by hand yet, so the 0 that replaced 100000 can only have
    // been stored by the scene's own start.
    EXPECT_EQ(store.IntOnDisk(h, GameDataKeys::LevelKey), 0) << "the game starting over is on disk at once";  // the wallets, the shields, the spawner and the booster records have loaded
    ASSERT_TRUE(References::ShieldsManager && !References::ShieldsManager->shields.empty());
    // Taken from the live shield instead of being spelled out, so the step follows whatever key
    // the first shield saves its health under.
    const std::string shieldKey = References::ShieldsManager->shields[0]->healthKey;
    // The order carries state. Coins are added before the upgrade is bought, and the game count
    // step opens the level 0 game that the lost battle step then finishes. A finish with no open
    // game is ignored, so with those two swapped the loss counter would not move.
    RunSteps(h, store,
             {
                 {"coins", [] { References::CoinsManager->AddCoins(500); }, GameDataKeys::CoinsKey},
                 {"shield hit", [] { References::ShieldsManager->shields[0]->TakeDamage(5); }, shieldKey},
                 {"upgrade",
                  [] {
                      References::ShipUpgradesManager->OnUpgradeButtonClicked(
                          Player_Booster_Systems::Ship_Systems::ShipUpgradeType::AimSpeed);
                  },
                  "ShipUpgrade_AimSpeed"},
                 {"hint", [] { References::ButtonTutorial->CompleteTutorial(); },
                  Tutorial_Systems::ButtonTutorial::TouchTutorialKey},
                 {"booster pick",
                  [&] {
                      // Follows the player's path: open the panel, click a selection button, wait.
                      // The wait belongs inside the action because the disk is read the moment it
                      // returns.
                      References::BoosterManager->ShowBoosterSelectionPanel();
                      h.Find<BoosterSelectionButton>()->OnClick();
                      h.Seconds(0.6);  // the icon lands and the star is added
                  },
                  BoosterManager::SaveKey, Kind::String},
                 {"game count", [] { Morrowgate::MGManager::instance->OnGameStarted(0); },
                  Morrowgate::MGDataManager::GameCountKey},
                 {"lost battle", [] { Morrowgate::MGManager::instance->OnGameFinished(false, 0); },
                  "MG_LEVEL_PLAYED_0_LOST"},
             });
}

TEST(SavedProgress, HomeScreenClaimsAndTheSaveControlReachTheDisk) {
    kdtest::Harness h;
    kdtest::FileStore store;
    h.Load("Home");
    h.Seconds(1.0);
    auto* daily = h.Find<Reward_Systems::DailyReward>(true);
    auto* challenges = h.Find<Reward_Systems::DailyChallengeRewardsManager>(true);
    auto* tile = h.Find<Reward_Systems::ChallengeRewardButton>(true);
    auto* gate = h.rt().Find("WheelButton")->GetComponent<Ui_Systems::ButtonUsageController>();
    // Checked together before the list is built, since the lambdas below dereference these
    // pointers without another look.
    ASSERT_TRUE(daily && challenges && tile && gate);
    using Reward_Systems::DailyChallengeRewardsManager;
    using Reward_Systems::DailyReward;
    // The daily reset has to follow the daily claim. The claim writes the day entry that the reset
    // removes; without it both reads around the reset would be empty and the check for a change
    // would fail.
    RunSteps(h, store,
             {
                 {"settings save control",
                  [&] {
                      References::GameSettings->OpenSettingsPanel(true);  // the button is on its panel
                      h.Seconds(1.0);
                      // Setting the volume changes the live value but does not store it, so the
                      // entry can reach the disk only through the button press that follows. No
                      // volume is stored at start, so the entry is new.
                      References::GameSettings->SetMusicVolume(0.5f);
                      h.rt().Find("SaveSettingsButton")->GetComponent<engine::Button>()->Press();
                      h.Seconds(0.3);  // the press animation, then the action
                  },
                  Management_Systems::GameSettingsData::MusicVolumeKey, Kind::Float},
                 {"daily claim", [&] { daily->ClaimReward(0); }, DailyReward::CURRENT_DAY_KEY},
                 {"daily reset", [&] { daily->ResetAllProgress(); }, DailyReward::CURRENT_DAY_KEY, Kind::Gone},
                 {"challenge tap", [&] { tile->OnButtonClick(); }, DailyChallengeRewardsManager::TAPPED_BUTTONS_KEY,
                  Kind::String},
                 {"challenge day", [&] { challenges->ClaimCurrentDayPrize(); },
                  DailyChallengeRewardsManager::LAST_CLAIM_TIMESTAMP_KEY, Kind::String},
                 {"wheel use", [&] { gate->OnToolUsed(); },
                  std::string(Ui_Systems::ButtonUsageController::KeyPrefix) + "WheelButton"},
             });
}

TEST(SavedProgress, AShipModelPurchaseReachesTheDisk) {
    kdtest::Harness h;
    kdtest::FileStore store;
    // Stored before the load, so the scene comes up with gems for TryUpgrade to spend.
    engine::Prefs::SetInt(GameDataKeys::GemsKey, 5000);
    h.Load("Ship Model Upgrades");
    h.Seconds(3.5);  // past the glide
    auto* manager = h.Find<Shp_Model_Upgrades::ShipModelUpgradesManager>();
    ASSERT_NE(manager, nullptr);
    // A single step is enough: the power level entry must differ after the purchase and match the
    // level held in memory.
    RunSteps(h, store, {{"purchase", [&] { manager->TryUpgrade(); }, GameDataKeys::ShipModelPowerLevelKey}});
}

}  // namespace
