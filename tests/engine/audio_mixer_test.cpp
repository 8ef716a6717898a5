// Mixer groups, exposed decibel parameters and the gains they give.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioMixer;
using engine::AudioMixerGroup;

// Checks how group volumes in decibels become linear gains, on the shared default mixer and on
// mixers local to a test. Volumes go in through exposed parameter names or group pointers, and the
// gain is read back from the group. The fixture captures the log during each test, because refused
// calls are judged by the warnings and errors they leave as well as by their return value.
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::AddSink(log); }
    void TearDown() override {
        engine::Log::RemoveSink(log);
        // The default mixer is one object for the whole process, so a volume left here would
        // change the gains the next test reads.
        AudioMixer::Default().ResetVolumes();
    }
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

TEST_F(AudioMixerTest, DefaultMixerRoutesMusicAndFxUnderMaster) {
    AudioMixer& m = AudioMixer::Default();
    EXPECT_EQ(&m, &AudioMixer::Default());
    ASSERT_NE(m.FindGroup("Music"), nullptr);
    ASSERT_NE(m.FindGroup("FX"), nullptr);
    EXPECT_EQ(m.FindGroup("Master"), m.master());
    EXPECT_EQ(m.FindGroup("Music")->parent(), m.master());
    EXPECT_EQ(m.FindGroup("FX")->parent(), m.master());
    EXPECT_EQ(m.FindGroup("Voice"), nullptr);

    float db = 1.0f;
    ASSERT_TRUE(m.GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
    ASSERT_TRUE(m.SetFloat("MusicVolume", -12.0412f));  // a linear 0.25
    EXPECT_NEAR(m.FindGroup("Music")->Gain(), 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(m.FindGroup("FX")->Gain(), 1.0f);
    ASSERT_TRUE(m.SetFloat("FXVolume", -80.0f));
    EXPECT_FLOAT_EQ(m.FindGroup("FX")->Gain(), 0.0f);
    EXPECT_EQ(log->entries.size(), 0u);
}

TEST_F(AudioMixerTest, DecibelsToGain) {
    struct Case {
        float db;
        float storedDb;
        float gain;
    };
    // The stored value differs from the input only where it is clamped: -200 is kept as -80 and 40
    // as kMaxDb, whose gain of 10 is 10^(20/20). The formula would give 1e-4 at -80, but the floor
    // means exact silence, while -79.9 still follows the curve.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},       {-6.0206f, -6.0206f, 0.5f},
        {-20.0f, -20.0f, 0.1f},   {-79.9f, -79.9f, 1.0116e-4f},
        {-80.0f, -80.0f, 0.0f},   {-200.0f, -80.0f, 0.0f},
        {6.0206f, 6.0206f, 2.0f}, {40.0f, AudioMixer::kMaxDb, 10.0f},
    };
    AudioMixer m("test");
    AudioMixerGroup* g = m.AddGroup("g");
    ASSERT_TRUE(m.ExposeVolume("Vol", g));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        ASSERT_TRUE(m.SetFloat("Vol", c.db));
        float db = 0;
        ASSERT_TRUE(m.GetFloat("Vol", db));
        EXPECT_FLOAT_EQ(db, c.storedDb);
        // The margin is relative, with 1e-9 added so that the zero gains do not demand a margin of
        // zero.
        EXPECT_NEAR(g->Gain(), c.gain, c.gain * 1e-4f + 1e-9f);
    }
}

TEST_F(AudioMixerTest, GainIsTheProductUpTheParentChain) {
    AudioMixer m("test");
    AudioMixerGroup* music = m.AddGroup("Music");
    AudioMixerGroup* battle = m.AddGroup("Battle", music);
    m.master()->SetVolumeDb(-6.0206f);
    music->SetVolumeDb(-6.0206f);
    battle->SetVolumeDb(-20.0f);
    // The product grows by one factor for each level: 0.5 for the master, 0.5 * 0.5 = 0.25 for the
    // music, then 0.25 * 0.1 = 0.025.
    EXPECT_NEAR(m.master()->Gain(), 0.5f, 1e-5);
    EXPECT_NEAR(music->Gain(), 0.25f, 1e-5);
    EXPECT_NEAR(battle->Gain(), 0.025f, 1e-6);
    m.master()->SetVolumeDb(-80.0f);
    EXPECT_FLOAT_EQ(battle->Gain(), 0.0f);
    m.ResetVolumes();
    EXPECT_FLOAT_EQ(battle->Gain(), 1.0f);
}

TEST_F(AudioMixerTest, UnknownNamesAndBadValuesChangeNothing) {
    AudioMixer& m = AudioMixer::Default();
    ASSERT_TRUE(m.SetFloat("FXVolume", -10.0f));
    EXPECT_FALSE(m.SetFloat("SfxVolume", -3.0f));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "SfxVolume"));
    float out = 7.0f;
    EXPECT_FALSE(m.GetFloat("musicvolume", out));  // names are exact
    EXPECT_FLOAT_EQ(out, 7.0f);
    EXPECT_FALSE(m.SetFloat("FXVolume", std::nanf("")));
    ASSERT_TRUE(m.GetFloat("FXVolume", out));
    EXPECT_FLOAT_EQ(out, -10.0f);
    // Three calls were refused but two warnings are expected, so making each refusal warn would
    // break this count.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 2);
}

TEST_F(AudioMixerTest, NamesAreUniqueWithinAMixer) {
    AudioMixer m("test");
    AudioMixer other("other");
    AudioMixerGroup* fx = m.AddGroup("FX");
    EXPECT_EQ(m.AddGroup("FX"), nullptr);
    EXPECT_EQ(m.AddGroup("Master"), nullptr);
    EXPECT_TRUE(m.ExposeVolume("FXVolume", fx));
    EXPECT_FALSE(m.ExposeVolume("FXVolume", m.master()));
    EXPECT_FALSE(m.ExposeVolume("Elsewhere", other.master()));
    EXPECT_FALSE(m.HasParameter("Elsewhere"));
    // One error for each refusal: two taken group names, one taken parameter name and one group
    // that belongs to another mixer.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 4);
    // A parent from another mixer is not followed: the group goes under this master.
    EXPECT_EQ(m.AddGroup("Stray", other.master())->parent(), m.master());
}

}  // namespace
