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
#include "game/Morrowgate/MGManager.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Player_Systems/Shield.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using Management_Systems::GameDataKeys;
using Management_Systems::References;

// The int stored under `key` in the file, or -1000 when the file lacks it.
int OnDisk(const fs::path& file, const std::string& key) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.contains("values") || !doc["values"].contains(key)) return -1000;
    return doc["values"][key].value("int", -1000);
}

TEST(SavedProgress, EveryChangeReachesTheDiskWithTheChange) {
    const fs::path dir = fs::temp_directory_path() / ("kd-saved-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        kdtest::Harness h;
        engine::Prefs::UseFileStore(dir.string());
        h.Load("Main Gameplay");
        h.Seconds(0.6);  // the wallets, the shields and the spawner have loaded
        ASSERT_TRUE(References::ShieldsManager && !References::ShieldsManager->shields.empty());
        const std::string shieldKey = References::ShieldsManager->shields[0]->healthKey;
        struct Step {
            const char* what;
            std::function<void()> act;
            std::string key;
        } steps[] = {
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
            {"game count", [] { Morrowgate::MGManager::instance->OnGameStarted(0); },
             Morrowgate::MGDataManager::GameCountKey},
            {"lost battle", [] { Morrowgate::MGManager::instance->OnGameFinished(false, 0); },
             "MG_LEVEL_PLAYED_0_LOST"},
        };
        for (const Step& s : steps) {
            const int before = engine::Prefs::GetInt(s.key, -1);
            s.act();
            const int now = engine::Prefs::GetInt(s.key, -1);
            ASSERT_NE(now, before) << s.what << " changes " << s.key;
            engine::Prefs::Flush();
            EXPECT_EQ(OnDisk(dir / "prefs.json", s.key), now) << s.what << ": " << s.key;
        }
    }
    engine::Prefs::UseMemoryStore();
    fs::remove_all(dir);
}

}  // namespace
