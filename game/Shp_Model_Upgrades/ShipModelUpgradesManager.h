#pragma once
// The ship model scene: the stored power level, its purchase with gems, the parts each level
// shows, the entry glide of the camera and the ring of view cameras.
//
// `processing` is the busy flag: set from the start until the entry glide ends, and for
// 2 s of game time after each purchase and each view step. Presses meanwhile are dropped,
// never queued. The first five operations are bound to the scene's controls.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Shp_Model_Upgrades {

// One ship part; row i is shown while the power level is above i.
struct UpgradeableComponent {
    engine::Ref<engine::GameObject> shipPart{"shipPart"};
};

class ShipModelUpgradesManager : public engine::Component {
public:
    static constexpr int CAMERA_PRIORITY_BASE = 10;
    static constexpr int CAMERA_PRIORITY_ACTIVE = 1500;
    // Game-time seconds of the entry glide and of the busy window after a press.
    static constexpr float EntryDuration = 3.0f;
    static constexpr float BusyDuration = 2.0f;
    static constexpr int DefaultMaxUpgradeLevel = 10;

    // The stored power level: 1 when absent (nothing bought yet), held in [1, maxLevel]. The home
    // screen and the implementer read it here too, so every screen shows the same level.
    static int StoredPowerLevel(int maxLevel = DefaultMaxUpgradeLevel);

    std::vector<UpgradeableComponent> upgradeableComponents;
    std::vector<engine::Ref<engine::VirtualCamera>> shipViewCameras;
    engine::Ref<engine::VirtualCamera> startCamera{"startCamera"};
    engine::Ref<engine::Transform> startTransformPoint{"startTransformPoint"};
    bool processing = false;
    engine::Ref<engine::Button> upgradeButton{"upgradeButton"};
    engine::Ref<engine::Text> costText{"costText"};
    engine::Ref<engine::Text> sectorsClearedTxt{"sectorsClearedTxt"};
    std::vector<engine::Ref<engine::Text>> currentLevelTexts;
    std::vector<engine::Ref<engine::Image>> upgradeSliders;
    engine::Ref<engine::GameObject> noCoinsWarning{"noCoinsWarning"};
    int baseUpgradeCost = 500;
    float costMultiplier = 1.5f;
    int maxUpgradeLevel = DefaultMaxUpgradeLevel;
    int currentCameraIndex = 0;
    int currentPowerLevel = 1;

    void Awake() override;
    void Start() override;

    void TryUpgrade();
    void ShowNextCamera();
    void ShowPreviousCamera();
    void PopNoCoinsWarningPanel(bool open);
    void GoToHomeScene();
    int GetCurrentPowerLevel() const { return currentPowerLevel; }

    void SwitchToCamera(int newIndex);
    void SetAllCamerasPriority(int priority);
    // baseUpgradeCost × costMultiplier^(level − 1) in single precision, halves to even.
    int CalculateUpgradeCost() const;
    void UpdateUI();

private:
    void ShipEntry();
    void FinishEntry();
    void SetInitialCameraView();
    // One step along the ring of views (+1 next, -1 previous).
    void StepView(int step);
    void ShowPartsAtStart();
    void UpdateParts();
    void UpdateSliders();
    void UpgradeShip();
    void BeginBusy();
    engine::Routine ResetProcessing();
    // The camera at `index`, or null with a warning for an empty entry.
    engine::VirtualCamera* ViewCamera(int index) const;
};

}  // namespace Shp_Model_Upgrades
