// A ship part's entry: displaced and shrunk, growing and sliding home from 0.85 s, the sound
// at 1.5 s and the normal material at 2.75 s; and what a disable in the middle leaves.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/Management_Systems/References.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradeManagerSounds.h"
#include "game/Shp_Model_Upgrades/SpaceShipObjectAnimator.h"
#include "support/Harness.h"
#include "support/Pause.h"

using namespace Shp_Model_Upgrades;
using engine::Vector3;

namespace {

// A part with two pieces (delays 0.5 and 0), a registry and, unless told otherwise, the
// scene's sound component. The part starts inactive; Enable() starts the clock.
struct Part {
    kdtest::Harness h;
    engine::GameObject* part = nullptr;
    SpaceShipObjectAnimator* animator = nullptr;
    engine::Transform* slow = nullptr;  // delay 0.5 (the default)
    engine::Transform* fast = nullptr;  // delay 0
    // The tests compare these two by pointer to tell which stage of the entry a piece is in.
    engine::Material* normal = engine::Materials::Register("test.normal", "Unlit/Wireframe");
    engine::Material* entry = engine::Materials::Register("test.entry", "Unlit/Wireframe");
    const Vector3 slowHome{1, 2, 3};
    const Vector3 fastHome{-1, 0, 0};

    explicit Part(bool withSounds = true) {
        engine::GameObject* registry = h.rt().CreateGameObject("Registry");
        if (withSounds) {
            auto* sounds = h.rt().CreateGameObject("Sounds")->AddComponent<ShipModelUpgradeManagerSounds>();
            // The object's name matters: SoundPlays() counts the recorded sounds by this source
            // name.
            auto* source = h.rt().CreateGameObject("afterObjectActivation")->AddComponent<engine::AudioSource>();
            // Otherwise the source could start by itself and be counted as a settle sound.
            source->playOnAwake = false;
            source->clip = engine::AudioClip::Make("after", std::vector<float>(4800, 0.1f));
            sounds->afterObjectActivation = source;
        }
        registry->AddComponent<Management_Systems::References>();
        part = h.rt().CreateGameObject("Part");
        // Inactive before the animator is added, so that its materials and rows are all in place
        // when Enable() first switches it on.
        part->SetActive(false);
        animator = part->AddComponent<SpaceShipObjectAnimator>();
        animator->originalMat = normal;
        animator->initialMat = entry;
        slow = Piece("Slow", slowHome);
        fast = Piece("Fast", fastHome);
        AnimatedObject a;
        a.objectToAnimate = slow;
        AnimatedObject b;
        b.objectToAnimate = fast;
        b.animationDelay = 0;
        animator->objectsToAnimate = {a, AnimatedObject{}, b};  // the empty row is skipped
        h.Frames(1);
    }
    engine::Transform* Piece(const char* name, Vector3 home) {
        engine::GameObject* g = h.rt().CreateGameObject(name, &part->transform());
        g->transform().SetLocalPosition(home);
        g->AddComponent<engine::MeshFilter>();
        g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(normal);
        return &g->transform();
    }
    engine::Material* MaterialOf(engine::Transform* piece) {
        return piece->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial();
    }
    int SoundPlays() {
        int n = 0;
        for (const auto& r : engine::AudioSystem::Of(h.rt())->recorded()) n += r.source == "afterObjectActivation";
        return n;
    }
    // Steps until `t` seconds after the enabling.
    void At(double t) {
        // Converts the time to a whole frame at 60 per second and steps only the difference: from
        // 0.83 (frame 50) to 0.9 (frame 54) it runs 4 frames. Calls must therefore go forward in
        // time.
        h.Frames(static_cast<int>(t * 60.0 + 0.5) - frames_);
        frames_ = static_cast<int>(t * 60.0 + 0.5);
    }
    void Enable() {
        part->SetActive(true);
        // Times given to At() count from the latest enabling. Frames run directly on the harness
        // are not included.
        frames_ = 0;
    }

private:
    int frames_ = 0;
};

TEST(PartEntry, TheTimelineFromDisplacedToHomeThenTheSoundThenTheMaterial) {
    Part p;
    p.Enable();
    const Vector3 offset = p.animator->offsetPosition;
    EXPECT_EQ(p.slow->localPosition(), p.slowHome + offset);
    EXPECT_EQ(p.slow->localScale(), Vector3(0));
    EXPECT_EQ(p.fast->localScale(), Vector3(0));
    EXPECT_EQ(p.MaterialOf(p.slow), p.entry);
    // Two renderers from three rows, because the empty one adds none.
    EXPECT_EQ(p.animator->renderers.size(), 2u);
    // Runs outside At(), so frames_ is still 0 afterwards and the times below keep their meaning.
    kdtest::Paused(p.h, 1.0);  // the timeline below is game time since the enable

    // The checks sit a frame or two on either side of each moment. For the slow piece the start is
    // 0.85 + 0.5 = 1.35 s; growing takes 0.5 s and ends at 1.85 s, sliding takes 1 s and ends at
    // 2.35 s.
    p.At(0.83);
    EXPECT_EQ(p.fast->localScale(), Vector3(0)) << "nothing moves before 0.85 s";
    EXPECT_EQ(p.fast->localPosition(), p.fastHome + offset);
    p.At(0.9);
    EXPECT_GT(p.fast->localScale().x, 0.0f) << "a row with no delay starts at 0.85 s";
    EXPECT_LT(p.fast->localPosition().y, (p.fastHome + offset).y);
    p.At(1.33);
    EXPECT_LT(p.slow->localScale().x, 1e-6f) << "the default delay: from 1.35 s";
    p.At(1.4);
    EXPECT_GT(p.slow->localScale().x, 0.0f);
    EXPECT_EQ(p.SoundPlays(), 0);
    p.At(1.52);
    EXPECT_EQ(p.SoundPlays(), 1) << "the settle sound at 1.5 s";
    p.At(1.8);
    EXPECT_LT(p.slow->localScale().x, 1.0f);
    p.At(1.87);
    EXPECT_EQ(p.slow->localScale(), Vector3(1)) << "full scale at 1.85 s";
    // The scale is finished half a second before the slide, so at this point the piece is full
    // size but not yet home.
    EXPECT_NE(p.slow->localPosition(), p.slowHome);
    p.At(2.37);
    EXPECT_EQ(p.slow->localPosition(), p.slowHome) << "home at 2.35 s";
    p.At(2.73);
    EXPECT_EQ(p.MaterialOf(p.slow), p.entry);
    p.At(2.77);
    EXPECT_EQ(p.MaterialOf(p.slow), p.normal) << "the normal material at 2.75 s";
    EXPECT_EQ(p.MaterialOf(p.fast), p.normal);
    EXPECT_EQ(p.SoundPlays(), 1);
}

TEST(PartEntry, WithoutAnimateOnEnableEnablingChangesNothing) {
    Part p;
    p.animator->animateOnEnable = false;
    p.Enable();
    p.At(0.5);
    EXPECT_EQ(p.slow->localPosition(), p.slowHome);
    EXPECT_EQ(p.slow->localScale(), Vector3(1));
    EXPECT_EQ(p.MaterialOf(p.slow), p.normal);
}

TEST(PartEntry, ADisableMidEntryLeavesThePiecesWhereTheyWereAndTheNextEntryLandsHome) {
    Part p;
    // Set before the first enabling, so that this is the scale the animator takes as the piece's
    // own.
    p.fast->SetLocalScale(Vector3(2));  // built larger: it must grow back to 2, not 1
    p.Enable();
    // The fast piece has been moving for 0.15 s, while the slow one would start only at 1.35 s.
    // That is why the slow one's scale is still 0 after the disable.
    p.At(1.0);
    const Vector3 midway = p.fast->localPosition();
    const Vector3 midScale = p.fast->localScale();
    EXPECT_NE(midway, p.fastHome);
    p.part->SetActive(false);
    // Longer than the whole entry of 2.75 s, so a tween or a pending material change that had
    // survived the disable would show up in the checks below.
    p.h.Seconds(3.0);
    EXPECT_EQ(p.fast->localPosition(), midway) << "its tweens were killed, not completed";
    EXPECT_EQ(p.fast->localScale(), midScale);
    EXPECT_EQ(p.slow->localScale(), Vector3(0));
    EXPECT_EQ(p.MaterialOf(p.slow), p.entry);

    // The second entry begins with the pieces displaced and partly shrunk. If it took their
    // present place and size as home, they would end up in the wrong spot.
    p.Enable();
    p.At(3.0);
    EXPECT_EQ(p.fast->localPosition(), p.fastHome) << "home is what the piece was built at";
    EXPECT_EQ(p.fast->localScale(), Vector3(2));
    EXPECT_EQ(p.slow->localPosition(), p.slowHome);
    EXPECT_EQ(p.MaterialOf(p.slow), p.normal);
}

TEST(PartEntry, WithoutTheSoundComponentTheMaterialStillComesBack) {
    Part p(false);
    p.Enable();
    // Just past the material change at 2.75 s. The sound step comes earlier, at 1.5 s, so this
    // shows that a missing sound does not stop the steps after it.
    p.At(2.8);
    EXPECT_EQ(p.MaterialOf(p.slow), p.normal);
    EXPECT_EQ(p.slow->localPosition(), p.slowHome);
    EXPECT_TRUE(p.h.log().Contains(engine::LogLevel::Warning, "the settle sound is skipped"));
    EXPECT_EQ(p.h.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
