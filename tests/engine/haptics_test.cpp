// The haptics switch and the recording back end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/haptics/Haptics.h"

namespace {

using engine::HapticCall;
using engine::HapticPreset;
using engine::Haptics;

// The switch and the back end are static, so they outlive a test. Each test starts switched on
// with an empty recorder, and TearDown puts both back so that nothing carries over into the next
// one.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::SetEnabled(true);
        Haptics::UseRecorder();
    }
    void TearDown() override {
        Haptics::UseNothing();
        Haptics::SetEnabled(true);
    }
};

TEST_F(HapticsTest, RecordsPresetsAndPulsesInOrder) {
    Haptics::PlayPreset(HapticPreset::Selection);
    Haptics::PlayEmphasis(0.2f, 0.0f);
    Haptics::PlayPreset(HapticPreset::HeavyImpact);
    // 3.0 comes down to 1.0 and NaN becomes 0.0. A NaN passed through as it is would not compare
    // equal below, since NaN is not equal even to itself.
    Haptics::PlayEmphasis(3.0f, std::nanf(""));  // clamped
    EXPECT_EQ(Haptics::Recorded(),
              (std::vector<HapticCall>{HapticCall::Of(HapticPreset::Selection), HapticCall::Emphasis(0.2f, 0.0f),
                                       HapticCall::Of(HapticPreset::HeavyImpact), HapticCall::Emphasis(1.0f, 0.0f)}));
    Haptics::ClearRecorded();
    EXPECT_TRUE(Haptics::Recorded().empty());
}

TEST_F(HapticsTest, TheSwitchSilencesEverythingAtOnce) {
    EXPECT_TRUE(Haptics::IsEnabled());
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::PlayPreset(HapticPreset::Success);
    Haptics::PlayEmphasis(0.2f, 0.0f);
    EXPECT_TRUE(Haptics::Recorded().empty());
    // Calls made while the switch is off are dropped, not held back: only Warning shows up after
    // this.
    Haptics::SetEnabled(true);
    Haptics::PlayPreset(HapticPreset::Warning);
    EXPECT_EQ(Haptics::Recorded(), (std::vector<HapticCall>{HapticCall::Of(HapticPreset::Warning)}));
}

TEST_F(HapticsTest, OtherBackEndsRecordNothing) {
    Haptics::PlayPreset(HapticPreset::LightImpact);
    // The LightImpact recorded so far is gone along with the recorder, and MediumImpact reaches a
    // back end that keeps no list.
    Haptics::UseNothing();
    Haptics::PlayPreset(HapticPreset::MediumImpact);
    EXPECT_TRUE(Haptics::Recorded().empty());
    Haptics::UseRecorder();  // a new recorder starts empty
    EXPECT_TRUE(Haptics::Recorded().empty());
}

}  // namespace
