#pragma once
// The entry of a ship part each time its object is enabled: its pieces start displaced by
// offsetPosition and shrunk to nothing, wearing initialMat; from 0.85 s they grow and slide
// home (each after its own delay, on the registry's shared curve), the settle sound comes at
// 1.5 s and every renderer gets originalMat back at 2.75 s. All on game time.
//
// A piece's home (position and scale) is recorded once, before its first displacement, so
// an entry cut short by a disable, or a part authored active and hidden at start, still
// lands where it was built, at its built scale.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/tween/Ease.h"

namespace Shp_Model_Upgrades {

class SpaceShipObjectAnimator : public engine::Component {
public:
    struct AnimatedObject {
        engine::Ref<engine::Transform> objectToAnimate{"objectToAnimate"};
        float animationDelay = 0.5f;                    // seconds before the piece's tweens start
        float animationDuration = 1.0f;                 // seconds of the slide home
        engine::Ease easeType = engine::Ease::OutBack;  // kept for the scene; the shared curve eases
        engine::Vector3 originalPosition{0, 0, 0};
        // The scale the piece grows back to, recorded with originalPosition.
        engine::Vector3 originalScale{1, 1, 1};
        bool homeRecorded = false;
    };

    // Seconds from the start of an entry.
    static constexpr float TweenStart = 0.85f;
    static constexpr float GrowDuration = 0.5f;
    static constexpr float SoundAt = 1.5f;
    static constexpr float MaterialAt = 2.75f;

    std::vector<AnimatedObject> objectsToAnimate;
    engine::Vector3 offsetPosition{0, 10, 0};
    bool animateOnEnable = true;
    bool killTweensOnDisable = true;
    engine::Ref<engine::Material> originalMat{"originalMat"};
    engine::Ref<engine::Material> initialMat{"initialMat"};
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;

    void OnEnable() override;
    void OnDisable() override;

    void InitializeAndAnimate();

private:
    engine::Routine AnimateWithDelays();
    void SetMaterial(engine::Material* material);

    bool warnedNoSounds_ = false;
};

using AnimatedObject = SpaceShipObjectAnimator::AnimatedObject;

}  // namespace Shp_Model_Upgrades
