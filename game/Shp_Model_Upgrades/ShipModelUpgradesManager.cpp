/*
 * Runs the ship model scene around one number, currentPowerLevel, from which the cost, texts,
 * sliders and visible parts are all derived. Awake loads it, and Start shows the parts and begins
 * the camera glide. A purchase goes from TryUpgrade through UpgradeShip, which stores the new
 * level and then redraws everything. The view cameras are switched by priority alone, with
 * currentCameraIndex remembering the place in the ring. Purchases and view steps share the
 * processing flag, so neither can begin while the other holds it.
 */
#include "game/Shp_Model_Upgrades/ShipModelUpgradesManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/Tween.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Management_Systems/SceneNames.h"
#include "game/Management_Systems/StoredValue.h"
#include "game/Sectors_System/SectorManager.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradeManagerSounds.h"
#include "game/Treasury_Systems/GemsManager.h"

namespace Shp_Model_Upgrades {

using Management_Systems::GameDataKeys;
using Management_Systems::References;
using Management_Systems::SceneNames;

namespace {

// The first camera rig under a part, inactive ones included.
engine::VirtualCamera* PartCamera(const engine::GameObject& part) {
    return part.GetComponentInChildren<engine::VirtualCamera>(true);
}

}  // namespace

void ShipModelUpgradesManager::Awake() {
    // The level must be loaded here because Start reads it to choose the visible parts. This scene
    // passes its own maximum instead of the default.
    currentPowerLevel = StoredPowerLevel(maxUpgradeLevel);
    UpdateUI();
}

int ShipModelUpgradesManager::StoredPowerLevel(int maxLevel) {
    const int stored = engine::Prefs::GetInt(GameDataKeys::ShipModelPowerLevelKey, 0);
    // Absent and 0 both mean nothing bought yet, and both show as 1.
    if (stored == 0) return 1;
    // Zero was handled above as a normal state, so it is not treated as a value out of range. The
    // upper bound is at least 1, which keeps the range valid even for a maximum of 0.
    return Management_Systems::HoldStoredInt(stored, GameDataKeys::ShipModelPowerLevelKey, 1, std::max(1, maxLevel),
                                             "ship model power level");
}

void ShipModelUpgradesManager::Start() {
    // A missing music manager must not keep the parts and the entry from starting.
    if (auto* music = References::BgMusicManager.Get()) {
        music->PlayTrack(Audio_Systems::TrackType::UI);
    } else {
        engine::Log::Warning("ShipModelUpgradesManager: no BgMusicManager in the scene; no music");
    }
    ShowPartsAtStart();
    ShipEntry();
    if (auto* text = sectorsClearedTxt.Get()) {
        text->SetText(Sectors_System::SectorManager::ClearedSectorsText());
    }
}

int ShipModelUpgradesManager::CalculateUpgradeCost() const {
    // The exponent is level - 1, so the first purchase costs exactly the base. With 500 and 1.5,
    // level 1 costs 500, level 2 costs 750, level 3 costs 1125, and level 4 gives 1687.5, rounded
    // to 1688.
    const float factor = std::pow(costMultiplier, static_cast<float>(currentPowerLevel - 1));
    return engine::RoundToInt(factor * static_cast<float>(baseUpgradeCost));
}

void ShipModelUpgradesManager::UpdateUI() {
    for (const auto& ref : currentLevelTexts) {
        if (engine::Text* t = ref.Get()) t->SetText(engine::Format("{0}", currentPowerLevel));
    }
    // At the maximum there is no next level to price, so the text says MAX and the button is
    // disabled.
    const bool canGrow = currentPowerLevel < maxUpgradeLevel;
    if (auto* t = costText.Get())
        t->SetText(canGrow ? engine::Format("{0}", CalculateUpgradeCost()) : std::string("MAX"));
    if (auto* b = upgradeButton.Get()) b->SetInteractable(canGrow);
}

// ---------------------------------------------------------------- parts

void ShipModelUpgradesManager::ShowPartsAtStart() {
    for (std::size_t i = 0; i < upgradeableComponents.size(); ++i) {
        engine::GameObject* part = upgradeableComponents[i].shipPart.Get();
        if (!part) continue;
        // Row i needs a level above i: level 1 shows row 0 only, level 3 shows rows 0 to 2.
        part->SetActive(static_cast<int>(i) < currentPowerLevel);
        // The part cameras stay off on load; UpdateParts switches them on after a purchase.
        if (engine::VirtualCamera* cam = PartCamera(*part)) cam->gameObject().SetActive(false);
    }
    UpdateSliders();
}

// Meant for a purchase, not for loading: unlike ShowPartsAtStart it plays the activation sounds
// and switches the part cameras on. The level must already be raised, since it decides which rows
// show.
void ShipModelUpgradesManager::UpdateParts() {
    auto* sounds = References::ShipModelUpgradeManagerSounds.Get();
    for (std::size_t i = 0; i < upgradeableComponents.size(); ++i) {
        engine::GameObject* part = upgradeableComponents[i].shipPart.Get();
        if (!part) continue;
        part->SetActive(static_cast<int>(i) < currentPowerLevel);
        // Once per row: both sources restart together for every part, as the scene expects.
        if (sounds) sounds->PlayObjectActivationSound();
        if (engine::VirtualCamera* cam = PartCamera(*part)) cam->gameObject().SetActive(true);
    }
    UpdateSliders();
}

void ShipModelUpgradesManager::UpdateSliders() {
    // Level 3 of 10 fills 0.3. A maximum of 0 or less counts as full, which also avoids dividing
    // by zero.
    const float fill =
        maxUpgradeLevel > 0
            ? engine::Mathf::Clamp01(static_cast<float>(currentPowerLevel) / static_cast<float>(maxUpgradeLevel))
            : 1.0f;
    for (const auto& ref : upgradeSliders) {
        if (engine::Image* slider = ref.Get()) slider->SetFillAmount(fill);
    }
}

// ---------------------------------------------------------------- entry and views

void ShipModelUpgradesManager::ShipEntry() {
    if (auto* sounds = References::ShipModelUpgradeManagerSounds.Get()) sounds->PlayEntrySound();
    processing = true;
    // The views drop to 0 so that the start camera's 5 stands above them during the glide.
    // SetInitialCameraView later lifts them to 10 and the first to 1500, which puts the start
    // camera below them without touching it.
    SetAllCamerasPriority(0);
    engine::VirtualCamera* cam = startCamera.Get();
    engine::Transform* point = startTransformPoint.Get();
    if (!cam || !point) {
        // Without the glide the scene would stay busy for good: go to the first view now.
        engine::Log::Error("ShipModelUpgradesManager: {0} is not set; the entry glide is skipped",
                           cam ? "startTransformPoint" : "startCamera");
        SetInitialCameraView();
        processing = false;
        return;
    }
    cam->priority = 5;
    // The flag set above stays on until FinishEntry runs at the end of this move, so purchases and
    // view steps are dropped for the whole glide.
    engine::Tweens::Move(cam->transform(), point->position(), EntryDuration)
        .OnComplete(engine::WhileAlive(this, &ShipModelUpgradesManager::FinishEntry));
}

void ShipModelUpgradesManager::FinishEntry() {
    engine::Log::Info("Camera moved!");
    if (auto* sounds = References::ShipModelUpgradeManagerSounds.Get()) sounds->PlaySettleEntrySound();
    SetInitialCameraView();
    processing = false;
}

void ShipModelUpgradesManager::SetAllCamerasPriority(int priority) {
    for (const auto& ref : shipViewCameras) {
        if (engine::VirtualCamera* cam = ref.Get()) cam->priority = priority;
    }
}

engine::VirtualCamera* ShipModelUpgradesManager::ViewCamera(int index) const {
    // An index outside the list gives null and a warning, just like an empty entry, so callers
    // need only one null test.
    if (index < 0 || index >= static_cast<int>(shipViewCameras.size())) {
        engine::Log::Warning("ShipModelUpgradesManager: no view camera {0} of {1}", index,
                             static_cast<int>(shipViewCameras.size()));
        return nullptr;
    }
    engine::VirtualCamera* cam = shipViewCameras[static_cast<std::size_t>(index)].Get();
    if (!cam) engine::Log::Warning("ShipModelUpgradesManager: view camera {0} is empty; it is skipped", index);
    return cam;
}

void ShipModelUpgradesManager::SetInitialCameraView() {
    // Without views the priorities stay as they are, and the start camera keeps the picture.
    if (shipViewCameras.empty()) return;
    SetAllCamerasPriority(CAMERA_PRIORITY_BASE);
    if (engine::VirtualCamera* first = ViewCamera(0)) first->priority = CAMERA_PRIORITY_ACTIVE;
    currentCameraIndex = 0;
}

void ShipModelUpgradesManager::SwitchToCamera(int newIndex) {
    // All views return to the base first, so the previous one loses its 1500 and at most the
    // chosen one stands out.
    SetAllCamerasPriority(CAMERA_PRIORITY_BASE);
    if (engine::VirtualCamera* cam = ViewCamera(newIndex)) cam->priority = CAMERA_PRIORITY_ACTIVE;
    // The index moves even when the entry is empty, so the next press steps past the gap instead
    // of trying it again.
    currentCameraIndex = newIndex;
}

void ShipModelUpgradesManager::ShowNextCamera() { StepView(1); }
void ShipModelUpgradesManager::ShowPreviousCamera() { StepView(-1); }

void ShipModelUpgradesManager::StepView(int step) {
    if (processing) return;
    processing = true;
    if (auto* sounds = References::ShipModelUpgradeManagerSounds.Get()) sounds->PlayChangeViewSound();
    BeginBusy();
    // The remainder of a negative number is negative in C++, hence the added count: with 4 views,
    // stepping back from 0 gives -1, then 3. An empty list skips the switch, as a remainder by
    // zero is undefined.
    const int count = static_cast<int>(shipViewCameras.size());
    // Wraps both ways: back from the first view is the last.
    if (count > 0) SwitchToCamera(((currentCameraIndex + step) % count + count) % count);
}

// ---------------------------------------------------------------- purchase

void ShipModelUpgradesManager::TryUpgrade() {
    if (processing) return;
    // Tested before the cost, so a full ship never spends gems even if this is called while the
    // button is disabled.
    if (currentPowerLevel >= maxUpgradeLevel) {
        engine::Log::Info("Ship is fully upgraded!");
        return;
    }
    // The price depends on the current level, so it is taken before UpgradeShip raises it.
    const int cost = CalculateUpgradeCost();
    Treasury_Systems::GemsManager& gems = *References::GemsManager;
    // A balance equal to the cost is enough. A refusal leaves processing unset, so the player may
    // press again at once.
    if (gems.gems < cost) {
        if (auto* warning = noCoinsWarning.Get()) warning->SetActive(true);
        Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::WarningPanel);
        engine::Log::Info("Not enough currency for upgrade!");
        return;
    }
    gems.RemoveGems(cost);
    UpgradeShip();
}

// Checks neither gems nor the maximum; TryUpgrade does both before calling.
void ShipModelUpgradesManager::UpgradeShip() {
    // The level rises first because the stored value, the parts and the texts below are all taken
    // from it.
    currentPowerLevel += 1;
    engine::Prefs::SetInt(GameDataKeys::ShipModelPowerLevelKey, currentPowerLevel);
    // Saved at once, so the new level does not depend on a later save.
    engine::Prefs::Save();
    UpdateParts();
    UpdateUI();
    BeginBusy();
}

// Each call starts its own timer, and none is cancelled. Callers must check processing first, or
// an earlier timer would clear the flag in the middle of a later window.
void ShipModelUpgradesManager::BeginBusy() {
    processing = true;
    StartCoroutine(ResetProcessing());
}

engine::Routine ShipModelUpgradesManager::ResetProcessing() {
    co_await engine::WaitForSeconds(BusyDuration);
    processing = false;
}

void ShipModelUpgradesManager::PopNoCoinsWarningPanel(bool open) { noCoinsWarning->SetActive(open); }

// Not held back by processing: the player can leave during the glide or a busy window, and a
// bought level is already stored by then.
void ShipModelUpgradesManager::GoToHomeScene() { engine::Runtime::Current().LoadScene(SceneNames::Home); }

}  // namespace Shp_Model_Upgrades
