#pragma once
// The ship model scene's own sounds: nine sources set in the scene, each played from the
// start with a fresh random pitch. A source left empty is skipped with one warning.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace Shp_Model_Upgrades {

class ShipModelUpgradeManagerSounds : public engine::Component {
public:
    engine::Ref<engine::AudioSource> changeView{"changeView"};
    engine::Ref<engine::AudioSource> entry{"entry"};
    engine::Ref<engine::AudioSource> settleAfterEntry{"settleAfterEntry"};
    engine::Ref<engine::AudioSource> objectActivation{"objectActivation"};
    engine::Ref<engine::AudioSource> maxReached{"maxReached"};
    engine::Ref<engine::AudioSource> upgradeSuccess{"upgradeSuccess"};
    engine::Ref<engine::AudioSource> upgradeFail{"upgradeFail"};
    engine::Ref<engine::AudioSource> afterObjectActivation{"afterObjectActivation"};
    engine::Ref<engine::AudioSource> initialObjectMove{"initialObjectMove"};

    void PlayEntrySound();
    void PlaySettleEntrySound();
    void PlayChangeViewSound();
    // initialObjectMove, then objectActivation, each with its own pitch draw.
    void PlayObjectActivationSound();
    void PlayAfterObjectActivationSound();
    // Keeps the source's own pitch.
    void PlayMaxReachedSound();
    void PlayUpgradeSuccessSound();
    void PlayUpgradeFailSound();

private:
    // Pitch drawn from [lo, hi], both ends included.
    void PlayPitched(engine::Ref<engine::AudioSource>& source, float lo, float hi);
    void PlayFromStart(engine::Ref<engine::AudioSource>& source);
    engine::AudioSource* Usable(engine::Ref<engine::AudioSource>& source);

    // Fields already reported empty, so each warns once.
    std::vector<const engine::Ref<engine::AudioSource>*> warned_;
};

}  // namespace Shp_Model_Upgrades
