// A shared sound played from another component: through the scene's AudioManager when the
// registry has one; in a scene without one the call is skipped, never failing the caller.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/References.h"

using namespace Audio_Systems;
using Management_Systems::References;

namespace {

TEST(SfxCall, PlaysThroughTheRegistryAndIsSkippedWithoutOne) {
    kdtest::Harness h;
    engine::AudioSystem& audio = kdtest::audio::Recording(h);
    kdtest::audio::Played played{audio};
    {
        engine::Runtime::BuildScope build(h.rt());
        h.rt().CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
    }
    h.Frames(1);
    ASSERT_FALSE(References::AudioManager);
    bool wentOn = false;
    EXPECT_NO_THROW({
        Sfx(&AudioManager::PlayUiSound, SoundClipType::Coins);
        Sfx(&AudioManager::PlayerLaserEnd);
        wentOn = true;
    });
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0) << "a missing sound hub is not an error";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 1) << "said once a run, not once a sound";

    auto* am = h.rt().CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    am->laserEnd = kdtest::audio::MakeSource(h, "LaserEnd", 0.3);
    References::AudioManager = am;
    Sfx(&AudioManager::PlayerLaserEnd);
    EXPECT_EQ(played.OneShots("LaserEnd"), 1);
}

}  // namespace
