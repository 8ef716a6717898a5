// A won or lost wave and a scene load put the store on disk at once: a paced save waiting
// for its turn goes along with them, at the end of their frame. A purchase pays and records
// what it bought with two saves: the disk holds both or neither.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/core/Prefs.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"
#include "support/Files.h"
#include <nlohmann/json.hpp>
#include <thread>
#include <chrono>
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyHits.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Systems/Shield.h"
#include "support/Harness.h"
#include "battle_fixture.h"

namespace {

namespace fs = std::filesystem;
using Management_Systems::References;

// The file store, after the scene has started on the in-memory one.
class SaveFlush : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kd-flush-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    // A file at the end of the next frame starts the pace.
    void UseFiles(kdtest::Harness& h) {
        engine::Prefs::UseFileStore(dir_.string());
        engine::Prefs::SetInt("warm-up", 1);
        engine::Prefs::Save();
        h.Frames(1);
        engine::Prefs::Flush();
    }
    void TearDown() override {
        engine::Prefs::UseMemoryStore();
        fs::remove_all(dir_);
    }
    // Whether `act` gets a file written, with a paced save just before it that must wait.
    bool WritesAtOnce(const std::function<void()>& act) {
        {
            engine::Prefs::PacedSaves paced;
            engine::Prefs::SetInt("pending", 2);
            engine::Prefs::Save();
        }
        const std::uint64_t before = engine::Prefs::FilesWritten();
        act();
        if (engine::Prefs::SaveWaiting()) return false;
        engine::Prefs::Flush();
        return engine::Prefs::FilesWritten() > before;
    }
    fs::path dir_;
};

TEST_F(SaveFlush, AWonWaveIsWrittenAtOnceAndAPlainSaveWaits) {
    battletest::Battle b;
    b.Build({battletest::Wave(1, 1000, {})});  // a wave with no enemies: won when its second is up
    b.h.PastStartUp();
    UseFiles(b.h);
    EXPECT_FALSE(WritesAtOnce([&] { b.h.Seconds(0.2); }));
    EXPECT_TRUE(WritesAtOnce([&] {
        b.spawner->StartWave();
        b.h.Seconds(2.0);
    }));
    EXPECT_TRUE(b.h.log().Contains(engine::LogLevel::Info, "Wave 1 Completed!"));
    engine::Prefs::UseFileStore(dir_.string());
    EXPECT_EQ(engine::Prefs::GetInt(Management_Systems::GameDataKeys::LevelKey, -1), 1);
}

TEST_F(SaveFlush, ALostWaveIsWrittenAtOnce) {
    kdtest::Harness h_;
    h_.Load("Main Gameplay");
    h_.Seconds(2.0);
    UseFiles(h_);
    auto shields = h_.rt().FindObjectsByType<Player_Systems::Shield>();
    ASSERT_FALSE(shields.empty());
    EXPECT_TRUE(WritesAtOnce([&] {
        for (auto* s : shields) s->TakeDamage(1000);
        h_.Frames(1);
    }));
    EXPECT_TRUE(h_.log().Contains(engine::LogLevel::Info, "Game Over"));
}

TEST_F(SaveFlush, ASceneLoadWritesAtOnce) {
    kdtest::Harness h_;
    h_.Load("Main Gameplay");
    h_.Seconds(2.0);
    UseFiles(h_);
    EXPECT_TRUE(WritesAtOnce([&] {
        h_.rt().LoadScene("Main Gameplay");
        h_.Frames(1);
    }));
}

// The int under `key` in the file on disk now, or -1.
int OnDisk(const fs::path& file, const std::string& key) {
    const nlohmann::json doc = nlohmann::json::parse(kdtest::ReadText(file), nullptr, false);
    if (!doc.is_object() || !doc.contains("values") || !doc["values"].contains(key)) return -1;
    return doc["values"][key].value("int", -1);
}

TEST_F(SaveFlush, APurchaseIsOnDiskWholeOrNotAtAll) {
    using Management_Systems::GameDataKeys;
    using Player_Booster_Systems::Ship_Systems::ShipUpgradeManager;
    const std::string damageKey =
        ShipUpgradeManager::SaveKey(Player_Booster_Systems::Ship_Systems::ShipUpgradeType::DamageRate);
    const struct {
        const char* name;
        const char* scene;
        const char* walletKey;
        std::string boughtKey;
        std::function<void(kdtest::Harness&)> buy;
    } cases[] = {
        {"a ship model power level", "Ship Model Upgrades", GameDataKeys::GemsKey, GameDataKeys::ShipModelPowerLevelKey,
         [](kdtest::Harness& h) { h.Find<Shp_Model_Upgrades::ShipModelUpgradesManager>()->TryUpgrade(); }},
        {"a battle upgrade", "Main Gameplay", GameDataKeys::CoinsKey, damageKey,
         [](kdtest::Harness&) {
             References::ShipUpgradesManager->OnUpgradeButtonClicked(
                 Player_Booster_Systems::Ship_Systems::ShipUpgradeType::DamageRate);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        kdtest::Harness h;
        engine::Prefs::UseFileStore(dir_.string());
        engine::Prefs::SetInt(c.walletKey, 100000);
        engine::Prefs::SetInt(c.boughtKey, 1);
        h.Load(c.scene);
        h.Seconds(3.1);
        engine::Prefs::Flush();
        const fs::path file = dir_ / "prefs.json";
        const int wallet = OnDisk(file, c.walletKey);
        ASSERT_EQ(wallet, 100000);
        ASSERT_EQ(OnDisk(file, c.boughtKey), 1);

        c.buy(h);
        // Room for a writer to put the payment alone on the disk.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(OnDisk(file, c.walletKey), wallet) << "paid, and nothing bought on disk";
        EXPECT_EQ(OnDisk(file, c.boughtKey), 1);
        h.Frames(1);
        engine::Prefs::Flush();
        EXPECT_LT(OnDisk(file, c.walletKey), wallet);
        EXPECT_EQ(OnDisk(file, c.boughtKey), 2);
        engine::Prefs::UseMemoryStore();
    }
}

// What changes many times a second in a battle waits for the pace, and still reaches the disk.
TEST_F(SaveFlush, AKillsPayAndAShieldHitWaitForThePace) {
    kdtest::Harness h;
    h.Load("Main Gameplay");
    h.Seconds(6.0);
    UseFiles(h);
    auto shields = h.rt().FindObjectsByType<Player_Systems::Shield>();
    ASSERT_FALSE(shields.empty());
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"a kill's pay", [] { Enemy_Systems::Enemy_Structural_Classes::PayCoins("test", 10); }},
        {"a shield hit", [&] { shields[0]->TakeDamage(5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        h.Frames(1);
        EXPECT_TRUE(engine::Prefs::SaveWaiting());
    }
    const std::uint64_t before = engine::Prefs::FilesWritten();
    h.Seconds(engine::kPrefsPacedSeconds);
    for (int i = 0; i < 500 && engine::Prefs::FilesWritten() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(engine::Prefs::FilesWritten(), before) << "written once its turn came";
}

}  // namespace
