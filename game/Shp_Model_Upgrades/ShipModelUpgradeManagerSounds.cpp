/*
 * Plays the scene's sounds through one shared path: each public method names a source field, and
 * Usable either yields the source or reports it empty. Most sounds then get a new pitch before
 * playing, while PlayFromStart leaves the pitch alone.
 */
#include "game/Shp_Model_Upgrades/ShipModelUpgradeManagerSounds.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Shp_Model_Upgrades {

void ShipModelUpgradeManagerSounds::PlayEntrySound() { PlayPitched(entry, 0.8f, 1.1f); }
void ShipModelUpgradeManagerSounds::PlaySettleEntrySound() { PlayPitched(settleAfterEntry, 0.8f, 1.1f); }
void ShipModelUpgradeManagerSounds::PlayChangeViewSound() { PlayPitched(changeView, 0.8f, 1.1f); }

void ShipModelUpgradeManagerSounds::PlayObjectActivationSound() {
    // Both sources are started in the same call, so the sounds overlap.
    PlayPitched(initialObjectMove, 0.9f, 1.1f);
    PlayPitched(objectActivation, 0.9f, 1.1f);
}

void ShipModelUpgradeManagerSounds::PlayAfterObjectActivationSound() { PlayPitched(afterObjectActivation, 0.9f, 1.1f); }
void ShipModelUpgradeManagerSounds::PlayMaxReachedSound() { PlayFromStart(maxReached); }
void ShipModelUpgradeManagerSounds::PlayUpgradeSuccessSound() { PlayPitched(upgradeSuccess, 0.9f, 1.1f); }
void ShipModelUpgradeManagerSounds::PlayUpgradeFailSound() { PlayPitched(upgradeFail, 0.9f, 1.1f); }

engine::AudioSource* ShipModelUpgradeManagerSounds::Usable(engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get()) return s;
    // The address of the field is the key for the single warning, so callers must pass the member
    // itself; a copy would have another address and warn again.
    if (std::find(warned_.begin(), warned_.end(), &source) == warned_.end()) {
        warned_.push_back(&source);
        engine::Log::Warning("ShipModelUpgradeManagerSounds: no audio source in '{0}'; that sound is skipped",
                             source.label() ? source.label() : "?");
    }
    return nullptr;
}

void ShipModelUpgradeManagerSounds::PlayPitched(engine::Ref<engine::AudioSource>& source, float lo, float hi) {
    engine::AudioSource* s = Usable(source);
    if (!s) return;
    // The pitch is set before Play so the sound starts with it; it stays on the source until the
    // next draw.
    s->pitch = engine::Random::Range(lo, hi);
    s->Play();
}

void ShipModelUpgradeManagerSounds::PlayFromStart(engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = Usable(source)) s->Play();
}

}  // namespace Shp_Model_Upgrades
