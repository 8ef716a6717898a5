// The three reward panels of the home screen, played by input scripts in the real program:
// what a tap pays and stores, and a screenshot of each panel while it shows.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Prefs.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Reward_Systems/DailyReward.h"
#include "support/Files.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using Management_Systems::GameDataKeys;

// Runs the program through the shell with stderr merged into the returned text. The arguments are
// pasted in as they are, so they must already be fit for a shell. If the pipe cannot be opened,
// code keeps the caller's value.
std::string RunProgram(const std::string& args, int& code) {
    const std::string cmd = std::string(KD_BINARY) + " " + args + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose waits for the command to end, so the store and the screenshot can be read once this
    // function returns.
    const int status = pclose(p);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Gives each test a folder of its own, named after the test and the process. Seed has to come
// before Play, since Play starts the program on that folder and then opens the resulting store
// here.
struct HomeRun : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kd-rewards-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Leaves the file store before its folder is removed, so later tests do not work on a
        // deleted path.
        Prefs::UseMemoryStore();
        // KD_KEEP_SHOTS=1 keeps the folder with the screenshot, to look at it.
        const char* keep = std::getenv("KD_KEEP_SHOTS");
        if (!HasFailure() && !(keep && *keep == '1')) fs::remove_all(dir);
    }
    // Keys stored before the program starts.
    void Seed(const std::function<void()>& write) { kdtest::SeedStore(dir, write); }
    // Plays Home with the script; the store is then read back into this process.
    std::string Play(const std::string& script, double seconds, double shotAt) {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the program opens it.
        std::ofstream(dir / "input.txt") << script;
        int code = -1;
        const std::string out =
            RunProgram("--headless --scene Home --seed 3 --seconds " + std::to_string(seconds) + " --data-dir " +
                           dir.string() + " --input " + (dir / "input.txt").string() + " --screenshot " + Shot() +
                           " --screenshot-at " + std::to_string(shotAt),
                       code);
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. The
        // output is printed on failure, and the test goes on.
        EXPECT_EQ(code, 0) << out;
        Prefs::UseFileStore(dir.string());
        return out;
    }
    std::string Shot() const { return (dir / "shot.png").string(); }
    // How many different colours the panel's middle shows: an empty or missing panel has few.
    int ColoursInPanel() const {
        // A missing or unreadable picture counts as 0 colours, which fails the callers' check for
        // more than 40.
        SDL_Surface* loaded = IMG_Load(Shot().c_str());
        if (!loaded) return 0;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
        SDL_FreeSurface(loaded);
        std::set<std::uint32_t> colours;
        const auto* pixels = static_cast<const std::uint32_t*>(s->pixels);
        for (int y = s->h / 5; y < s->h * 4 / 5; y += 3) {
            // The pitch is in bytes, so a quarter of it is the row length in pixels, padding
            // included. The shift drops alpha and the low four bits of blue: 0x11223344 becomes
            // 0x11223, so faint blue differences do not count as new colours.
            for (int x = s->w / 6; x < s->w * 5 / 6; x += 3) colours.insert(pixels[y * (s->pitch / 4) + x] >> 12);
        }
        SDL_FreeSurface(s);
        return static_cast<int>(colours.size());
    }

    fs::path dir;
};

TEST_F(HomeRun, ADailyClaimPaysAndIsStored) {
    // The picture at 1.9s falls after the panel is opened and before the tap at 2s.
    const std::string out = Play(
        "at 1s click \"DailyRewardsButton\"\n"
        "at 2s click \"Day1\"\n",
        4, 1.9);
    // The default of -1 tells a balance that was never stored from a stored 0.
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CoinsKey, -1), 100) << out;
    EXPECT_EQ(Prefs::GetInt(Reward_Systems::DailyReward::CURRENT_DAY_KEY, -1), 1);
    EXPECT_EQ(Prefs::GetString(Reward_Systems::DailyReward::COLLECTED_DAYS_KEY), "1,0,0,0,0,0,0");
    EXPECT_FALSE(Prefs::GetString(Reward_Systems::DailyReward::LAST_REWARD_TIME_KEY).empty());
    EXPECT_GT(ColoursInPanel(), 40) << "the seven days show";
}

TEST_F(HomeRun, AWheelSpinAfterFiveWonWavesPaysItsSegment) {
    Seed([] { Prefs::SetInt(GameDataKeys::LevelKey, 5); });
    // The picture at 3.5s comes 1.5 seconds into the spin, while the claim waits until 11s so that
    // the wheel has come to rest.
    const std::string out = Play(
        "at 1s click \"WheelButton\"\n"
        "at 2s click \"SpinButton\"\n"
        "at 11s click \"ClaimButton\"\n",
        13, 3.5);
    const std::string won = "Player won: ";
    const std::size_t at = out.find(won);
    ASSERT_NE(at, std::string::npos) << out;
    // stoi stops at the first character after the number, so the rest of the log does no harm:
    // "Player won: 250" followed by more lines gives 250.
    const int prize = std::stoi(out.substr(at + won.size()));
    EXPECT_GT(prize, 0);
    // No coins were seeded, so the whole balance must equal the prize.
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CoinsKey, -1), prize);
    EXPECT_EQ(Prefs::GetInt("LastUsageLevel_WheelButton", -1), 5) << "the gate closed behind the claim";
    EXPECT_GT(ColoursInPanel(), 40) << "the wheel shows while it turns";
}

TEST_F(HomeRun, AChallengeButtonPays) {
    // Both taps come after the picture at 1.9s, and the 300 coins checked below are their sum.
    const std::string out = Play(
        "at 1s click \"ChallengeRewardsButton\"\n"
        "at 2s click \"Reward1\"\n"
        "at 2.5s click \"Reward2\"\n",
        4, 1.9);
    EXPECT_EQ(Prefs::GetInt(GameDataKeys::CoinsKey, -1), 300) << out;
    EXPECT_FALSE(Prefs::HasKey(Reward_Systems::DailyChallengeRewardsManager::CURRENT_DAY_KEY)) << "one tap left";
    EXPECT_EQ(Prefs::GetString(Reward_Systems::DailyChallengeRewardsManager::TAPPED_BUTTONS_KEY), "0:0,1");
    EXPECT_GT(ColoursInPanel(), 40) << "the day lines show";
}

}  // namespace
