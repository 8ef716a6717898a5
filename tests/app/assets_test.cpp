// The game's clips and sprites are made lazily or on several threads; they must come out as
// the synthesiser and the rasterizer make them one by one, and a headless battle must make
// none it does not show or play.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/data/DataLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "support/Harness.h"

namespace {

using namespace engine;

TEST(GameAssets, EveryClipIsTheSynthesisersOwn) {
    content::Register("");
    const std::vector<SoundDefinition> defs = ClipSynth::Parse(DataFile::Find("sounds.json").Root());
    ASSERT_FALSE(defs.empty());
    for (const SoundDefinition& d : defs) {
        AudioClipPtr registered = AudioClips::Get(d.name);
        ASSERT_TRUE(registered) << d.name;
        AudioClipPtr built = ClipSynth::Build(d);
        EXPECT_EQ(built->sampleCount(), registered->sampleCount()) << d.name;
        EXPECT_EQ(built->samples(), registered->samples()) << d.name;
    }
}

TEST(GameAssets, SpritesDrawnOnManyThreadsMatchThoseDrawnOneByOne) {
    content::Register("");
    TextureStore::Prepare(6);
    std::map<std::string, std::vector<std::uint32_t>> together;
    for (const std::string& name : Sprites::Names())
        together[name] = TextureStore::Get(Sprites::Find(name)->texture)->pixels;
    ASSERT_GT(together.size(), 20u);
    content::Register("");  // every sprite waits again
    for (const auto& [name, pixels] : together)
        EXPECT_EQ(pixels, TextureStore::Get(Sprites::Find(name)->texture)->pixels) << name;
}

// A window draws the sprites on its other cores while the first scene loads; a scene that
// registered one of them again would throw the drawn pixels away.
TEST(GameAssets, ScenesKeepTheSpritesDrawnAtStartUp) {
    kdtest::Harness h;
    content::Register("");
    TextureStore::Prepare();
    std::map<std::string, std::uint32_t> drawn;
    for (const std::string& name : Sprites::Names())
        drawn[name] = TextureStore::Get(Sprites::Find(name)->texture)->revision;
    for (const char* scene : {"Loading", "Home", "Main Gameplay", "Ship Model Upgrades", "Home"}) {
        SCOPED_TRACE(scene);
        h.Load(scene);
        h.Frames(2);
        for (const auto& [name, revision] : drawn)
            EXPECT_EQ(revision, TextureStore::Get(Sprites::Find(name)->texture)->revision)
                << name << " registered again";
    }
}

TEST(GameAssets, AHeadlessBattleMakesNoClipAndDrawsNoSprite) {
    content::Register("");  // fresh, unmade clips and sprites
    const std::size_t waiting = TextureStore::WaitingCount();
    kdtest::Harness h;
    h.Load("Main Gameplay");
    h.Seconds(30);  // the intro, shots, kills and their sounds
    ASSERT_NE(nullptr, AudioSystem::Of(h.rt()));
    EXPECT_FALSE(AudioSystem::Of(h.rt())->recorded().empty()) << "the battle played sounds";
    for (const AudioClipPtr& clip : AudioClips::All()) EXPECT_FALSE(clip->ready()) << clip->name();
    EXPECT_EQ(waiting, TextureStore::WaitingCount());
    // A screenshot draws what it shows, and only that.
    std::vector<std::uint32_t> px;
    int w = 0, hgt = 0;
    ASSERT_TRUE(h.renderer().ReadPixels(px, w, hgt));
    EXPECT_LT(TextureStore::WaitingCount(), waiting);
}

}  // namespace
