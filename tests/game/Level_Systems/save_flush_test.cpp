// A won or lost wave and a scene load put the store on disk at once, not at the writer's next
// turn: with the writer's interval at an hour, only a flush can write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/core/Prefs.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Systems/Shield.h"
#include "support/Harness.h"
#include "battle_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Management_Systems::References;

// The file store, after the scene has started on the in-memory one.
class SaveFlush : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kd-flush-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void UseFiles() {
        engine::Prefs::SetWriteInterval(3600);
        engine::Prefs::UseFileStore(dir_.string());
        engine::Prefs::SetInt("warm-up", 1);
        engine::Prefs::Save();  // the first file goes at once and starts the hour
        engine::Prefs::Flush();
    }
    void TearDown() override {
        engine::Prefs::SetWriteInterval(0.5);
        engine::Prefs::UseMemoryStore();
        fs::remove_all(dir_);
    }
    // Whether `act` gets a file written within a few seconds, with a plain save just before it
    // that must not.
    bool WritesAtOnce(const std::function<void()>& act) {
        engine::Prefs::SetInt("pending", 2);
        engine::Prefs::Save();
        const std::uint64_t before = engine::Prefs::FilesWritten();
        act();
        for (int i = 0; i < 300 && engine::Prefs::FilesWritten() == before; ++i) std::this_thread::sleep_for(10ms);
        return engine::Prefs::FilesWritten() > before;
    }
    fs::path dir_;
};

TEST_F(SaveFlush, AWonWaveIsWrittenAtOnceAndAPlainSaveWaits) {
    battletest::Battle b;
    b.Build({battletest::Wave(1, 1000, {})});  // a wave with no enemies: won when its second is up
    b.h.Seconds(0.52);
    UseFiles();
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
    UseFiles();
    auto shields = h_.rt().FindObjectsByType<Player_Systems::Shield>();
    ASSERT_FALSE(shields.empty());
    EXPECT_TRUE(WritesAtOnce([&] {
        for (auto* s : shields) s->TakeDamage(1000);
    }));
    EXPECT_TRUE(h_.log().Contains(engine::LogLevel::Info, "Game Over"));
}

TEST_F(SaveFlush, ASceneLoadWritesAtOnce) {
    kdtest::Harness h_;
    h_.Load("Main Gameplay");
    h_.Seconds(2.0);
    UseFiles();
    EXPECT_TRUE(WritesAtOnce([&] {
        h_.rt().LoadScene("Main Gameplay");
        h_.Frames(1);
    }));
}

}  // namespace
