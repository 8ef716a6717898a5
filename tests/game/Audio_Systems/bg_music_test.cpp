// Background music: the track choice, the fades frame by frame on game time, and the checks
// of a bad setup.
#include <gtest/gtest.h>

#include <cstdint>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Management_Systems/GameDataKeys.h"

using namespace Audio_Systems;
using engine::AudioSource;
using engine::LogLevel;
using Management_Systems::GameDataKeys;

namespace {

// The frame length that the expected volumes are worked out with; it has to match the step that
// h.Frames takes.
constexpr float kStep = 1.0f / 60.0f;

// Holds one manager and the sources it plays. Build is called by the tests and not from SetUp,
// because they need different fade lengths and one of them assembles a faulty set of tracks
// itself.
struct Music : ::testing::Test {
    kdtest::Harness h;
    engine::AudioSystem& audio = kdtest::audio::Recording(h);
    kdtest::audio::Played played{audio};
    BgMusicManager* mm = nullptr;
    AudioSource* ui = nullptr;
    AudioSource* battle[3] = {};

    // A UI track and three battle tracks of looping ten-second clips.
    void Build(float fadeDuration = 1.0f) {
        mm = h.rt().CreateGameObject("Music")->AddComponent<BgMusicManager>();
        mm->fadeDuration = fadeDuration;
        ui = kdtest::audio::MakeSource(h, "UI", 10.0, true);
        mm->uiTracks = {MusicTrack{TrackType::UI, ui}};
        for (int i = 0; i < 3; ++i) {
            battle[i] = kdtest::audio::MakeSource(h, "Battle" + std::to_string(i), 10.0, true);
            mm->battleTracks.push_back(MusicTrack{TrackType::Battle, battle[i]});
        }
        // The manager starts in this frame: it checks its track lists and takes its volume from
        // defaultVolume. The fields above must therefore be filled in before it runs.
        h.Frames(1);
    }
    // Plays a track and lets both fades finish.
    void Settle(TrackType type) {
        mm->PlayTrack(type);
        // A fade-out and a fade-in of one second each take 120 frames; the other 10 leave room for
        // the handover between them.
        h.Frames(130);
    }
    // Gives null while no track has been chosen. During a fade-out this is still the old source,
    // as the new track becomes current only at the handover.
    AudioSource* Current() const { return mm->currentTrack ? mm->currentTrack->source.Get() : nullptr; }
    int Errors() { return h.log().Count(LogLevel::Error); }
};

TEST_F(Music, TheFirstTrackOnlyFadesInFrameByFrame) {
    Build();
    EXPECT_FLOAT_EQ(mm->currentVolume, 0.8f);
    mm->PlayTrack(TrackType::UI);
    EXPECT_TRUE(ui->isPlaying());
    EXPECT_EQ(Current(), ui);
    EXPECT_FLOAT_EQ(ui->volume, 0.0f) << "the first fade-in step is silent";
    // The volume climbs in a straight line, so frame 30 expects 0.8 * 30 / 60 = 0.4. The loop
    // stops at 59 because sixty added float steps may land just short of a full second; the two
    // frames after it get past the end.
    for (int frame = 1; frame <= 59; ++frame) {
        h.Frames(1);
        EXPECT_NEAR(ui->volume, 0.8f * static_cast<float>(frame) * kStep, 1e-4f) << "frame " << frame;
    }
    h.Frames(2);
    EXPECT_FLOAT_EQ(ui->volume, 0.8f);
    EXPECT_FALSE(mm->fading());
    EXPECT_EQ(played.Plays("UI"), 1);
}

TEST_F(Music, AChangeFadesTheOldTrackOutStopsItRestoresItsVolumeThenFadesTheNewOneIn) {
    Build();
    Settle(TrackType::UI);
    mm->PlayTrack(TrackType::Battle);
    EXPECT_FLOAT_EQ(ui->volume, 0.8f) << "the first fade-out step keeps the volume";
    EXPECT_FALSE(battle[0]->isPlaying());
    float last = ui->volume;
    int frames = 0;
    // The limit of 100 frames turns a fade that never ends into a failed check instead of a hang.
    while (ui->isPlaying() && frames < 100) {
        h.Frames(1);
        ++frames;
        if (ui->isPlaying()) {
            EXPECT_NEAR(ui->volume, 0.8f * (1.0f - static_cast<float>(frames) * kStep), 1e-4f) << "frame " << frames;
            EXPECT_LE(ui->volume, last);
            last = ui->volume;
            EXPECT_FALSE(battle[0]->isPlaying()) << "one after the other, not a cross-fade";
        }
    }
    EXPECT_NEAR(frames, 60, 1) << "one second of fade-out";
    EXPECT_FLOAT_EQ(ui->volume, 0.8f) << "the stopped source gets its volume back";
    EXPECT_TRUE(battle[0]->isPlaying());
    EXPECT_FLOAT_EQ(battle[0]->volume, 0.0f);
    EXPECT_EQ(Current(), battle[0]);
    h.Frames(30);
    EXPECT_NEAR(battle[0]->volume, 0.4f, 0.02f);
    // With the 30 frames above this makes 61, just past the one-second fade-in.
    h.Frames(31);
    EXPECT_FLOAT_EQ(battle[0]->volume, 0.8f);
}

TEST_F(Music, AskingForThePlayingTrackFadesItOutAndStartsItAgain) {
    Build();
    Settle(TrackType::UI);
    // The play position tells the two plays apart: the old one is beyond one second by now, while
    // a restarted one begins again near 0.
    ASSERT_GT(ui->time(), 1.0f);
    mm->PlayTrack(TrackType::UI);
    h.Frames(30);
    EXPECT_NEAR(ui->volume, 0.4f, 0.02f);
    EXPECT_GT(ui->time(), 1.0f) << "still the old play, fading";
    // 61 frames after the request the fade-out has just ended, so the new play can be only a few
    // frames old. The limit of 0.05 s allows three.
    h.Frames(31);
    EXPECT_EQ(played.Plays("UI"), 2);
    EXPECT_LT(ui->time(), 0.05f) << "from its beginning";
    EXPECT_LT(ui->volume, 0.05f);
}

TEST_F(Music, AChangeAskedWhilePausedWaitsForGameTime) {
    Build();
    Settle(TrackType::Battle);
    engine::Time::SetTimeScale(0.0f);
    mm->PlayTrack(TrackType::UI);  // as the game-over popup does, after pausing
    // Three seconds of frames, three times the fade length, so a fade running on real time would
    // be long over.
    h.Frames(180);
    EXPECT_TRUE(battle[0]->isPlaying());
    EXPECT_FLOAT_EQ(battle[0]->volume, 0.8f);
    EXPECT_FALSE(ui->isPlaying());
    engine::Time::SetTimeScale(1.0f);
    h.Frames(30);
    EXPECT_NEAR(battle[0]->volume, 0.4f, 0.02f);
    // 62 frames since time began to run again: the fade needed its full second from there, so
    // nothing was used up during the pause.
    h.Frames(32);
    EXPECT_FALSE(battle[0]->isPlaying());
    EXPECT_TRUE(ui->isPlaying());
}

TEST_F(Music, CutsDuringAFadeStartFromWhereTheVolumeStands) {
    Build();
    Settle(TrackType::UI);
    mm->PlayTrack(TrackType::Battle);
    h.Frames(30);
    const float lowered = ui->volume;
    ASSERT_NEAR(lowered, 0.4f, 0.02f);
    mm->PlayTrack(TrackType::Battle);  // cut in the fade-out: the UI track is still current
    EXPECT_EQ(Current(), ui);
    EXPECT_FLOAT_EQ(ui->volume, lowered);
    // A fade lasts the whole second however low it starts, so the second fade-out runs from about
    // 0.4 to 0 in 60 frames and the handover follows.
    h.Frames(62);
    EXPECT_FALSE(ui->isPlaying());
    EXPECT_FLOAT_EQ(ui->volume, lowered) << "the lowered volume is what gets restored";
    EXPECT_EQ(Current(), battle[0]);
    EXPECT_EQ(played.Plays("Battle0"), 1) << "the cut fade does not go on beside the new one";

    // The battle track has been fading in for about 16 frames by the end of this step, which gives
    // 0.8 * 16 / 60, or about 0.21, inside the limits below.
    h.Frames(15);  // cut in the fade-in: the battle track fades out from its partial volume
    const float partial = battle[0]->volume;
    ASSERT_GT(partial, 0.1f);
    ASSERT_LT(partial, 0.3f);
    mm->PlayTrack(TrackType::UI);
    EXPECT_FLOAT_EQ(battle[0]->volume, partial);
    h.Frames(62);
    EXPECT_FLOAT_EQ(battle[0]->volume, partial);
    EXPECT_FALSE(battle[0]->isPlaying());
    EXPECT_TRUE(ui->isPlaying());
}

// With no duration the whole change happens inside PlayTrack: no frame is run between the calls
// and the checks. Other tests build with 0 for the same reason.
TEST_F(Music, AZeroFadeSwitchesAtOnce) {
    Build(0.0f);
    mm->PlayTrack(TrackType::UI);
    EXPECT_FLOAT_EQ(ui->volume, 0.8f);
    mm->PlayTrack(TrackType::Battle);
    EXPECT_FALSE(ui->isPlaying());
    EXPECT_TRUE(battle[0]->isPlaying());
    EXPECT_FLOAT_EQ(battle[0]->volume, 0.8f);
}

TEST_F(Music, ANearlySilentSourceIsSetToTheDefaultVolumeBeforeTheFade) {
    Build();
    Settle(TrackType::UI);
    battle[0]->volume = 0.0005f;
    mm->PlayTrack(TrackType::Battle);
    // Checked without running a frame: the UI track is still fading out, so this is the volume set
    // ahead of the fade-in and not a result of it.
    EXPECT_FLOAT_EQ(battle[0]->volume, 0.8f);
}

TEST_F(Music, TheBattleTrackFollowsTheSavedLevel) {
    // The expected track is level / perChange, wrapped round the three tracks. Level 14 gives 14 /
    // 5 = 2, level 15 gives 3 and wraps to 0, and level 31 gives 6, again 0.
    struct Case {
        int level;
        int perChange;
        int track;
        bool warns;
    };
    // A negative level, or a change interval of zero or less, falls back to track 0 with one
    // warning. Level -3 needs its own check, as -3 / 5 is already 0 in C++ and would pass
    // silently. INT32_MIN / -1 does not fit in an int, so the interval has to be rejected before
    // the division.
    const Case cases[] = {
        {0, 5, 0, false},  {4, 5, 0, false},  {5, 5, 1, false},         {12, 5, 2, false}, {14, 5, 2, false},
        {15, 5, 0, false}, {31, 5, 0, false}, {7, 1, 1, false},         {-3, 5, 0, true},  {-1, 5, 0, true},
        {12, 0, 0, true},  {12, -5, 0, true}, {INT32_MIN, -1, 0, true},
    };
    Build(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", per change " << c.perChange);
        engine::Prefs::SetInt(GameDataKeys::LevelKey, c.level);
        mm->levelsPerTrackChange = c.perChange;
        // The log keeps the entries of earlier cases, so only the growth in warnings is compared.
        const int warnings = h.log().Count(LogLevel::Warning);
        mm->PlayTrack(TrackType::Battle);
        EXPECT_EQ(Current(), battle[c.track]);
        EXPECT_TRUE(battle[c.track]->isPlaying());
        EXPECT_EQ(h.log().Count(LogLevel::Warning) - warnings, c.warns ? 1 : 0);
    }
    engine::Prefs::DeleteKey(GameDataKeys::LevelKey);
    mm->levelsPerTrackChange = 5;
    mm->PlayTrack(TrackType::Battle);
    EXPECT_EQ(Current(), battle[0]) << "no saved level is level 0";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(Music, ABadChoiceIsLoggedAndTheMusicGoesOn) {
    Build(0.0f);
    mm->PlayTrack(TrackType::UI);
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "source assigned"));

    // A copy of the entries, because the manager's own list is emptied and refilled below.
    const std::vector<std::optional<MusicTrack>> battles = mm->battleTracks;
    mm->battleTracks.clear();
    mm->PlayTrack(TrackType::Battle);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "No battle tracks available."));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error,
                                 "Track of type Battle not found or has invalid setup (null source or clip)."));
    EXPECT_EQ(Current(), ui);
    EXPECT_TRUE(ui->isPlaying());

    // Level 0 chooses index 0, which is empty. The valid entry after it must not be taken instead.
    mm->battleTracks = {std::nullopt, battles[1]};
    engine::Prefs::SetInt(GameDataKeys::LevelKey, 0);
    mm->PlayTrack(TrackType::Battle);  // the chosen entry is empty
    battle[2]->clip = nullptr;
    mm->battleTracks = {battles[2]};
    mm->PlayTrack(TrackType::Battle);  // no clip
    // One error for each refused request so far: the empty list, the empty entry and the missing
    // clip. The two UI requests below bring it to five.
    EXPECT_EQ(Errors(), 3);
    EXPECT_TRUE(ui->isPlaying());

    // The second entry has a source that would play, but its type is Battle, so a search for a UI
    // track must pass over it.
    mm->uiTracks = {std::nullopt, MusicTrack{TrackType::Battle, ui}};
    mm->PlayTrack(TrackType::UI);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "No UI track found for type UI"));
    mm->uiTracks = {MusicTrack{TrackType::UI, nullptr}};
    mm->PlayTrack(TrackType::UI);
    EXPECT_TRUE(h.log().Contains(LogLevel::Info, "source null"));
    EXPECT_EQ(Errors(), 5);
    EXPECT_EQ(Current(), ui);
    EXPECT_TRUE(ui->isPlaying());
    EXPECT_FLOAT_EQ(ui->volume, 0.8f);
}

TEST_F(Music, TheStartChecksEveryTrack) {
    mm = h.rt().CreateGameObject("Music")->AddComponent<BgMusicManager>();
    AudioSource* good = kdtest::audio::MakeSource(h, "Good", 1.0, true);
    AudioSource* noClip = kdtest::audio::MakeSource(h, "NoClip", 0.0, true);
    // Of the three faulty UI entries only the one without a clip is reported as an error, while
    // all three faulty battle entries are. That makes the four errors below, in list order with UI
    // first.
    mm->uiTracks = {std::nullopt, MusicTrack{TrackType::UI, nullptr}, MusicTrack{TrackType::UI, noClip},
                    MusicTrack{TrackType::UI, good}};
    mm->battleTracks = {std::nullopt, MusicTrack{TrackType::Battle, nullptr}, MusicTrack{TrackType::Battle, noClip},
                        MusicTrack{TrackType::Battle, good}};
    mm->defaultVolume = 0.5f;
    h.Frames(1);
    EXPECT_FLOAT_EQ(mm->currentVolume, 0.5f);
    std::vector<std::string> errors;
    for (const auto& e : h.log().entries) {
        if (e.level == LogLevel::Error) errors.push_back(e.message);
    }
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("UI"), std::string::npos);
    EXPECT_NE(errors[0].find("no clip"), std::string::npos);
    EXPECT_EQ(errors[1], "Found null Battle track!");
    EXPECT_NE(errors[2].find("Battle"), std::string::npos);
    EXPECT_NE(errors[2].find("no source"), std::string::npos);
    EXPECT_NE(errors[3].find("Battle"), std::string::npos);
    EXPECT_NE(errors[3].find("no clip"), std::string::npos);
}

TEST_F(Music, ASourceDestroyedDuringTheFadeEndsItWithAnError) {
    Build();
    Settle(TrackType::UI);
    mm->PlayTrack(TrackType::Battle);
    // The battle source goes while the UI track is still fading out, so the loss is only met at
    // the handover, about 60 frames in. The old track must still stop and the fade must end, or
    // fading() would stay true.
    h.rt().Destroy(&battle[0]->gameObject());
    h.Frames(70);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "New track or its source became null during transition!"));
    EXPECT_FALSE(ui->isPlaying());
    EXPECT_FALSE(mm->fading());
}

}  // namespace
