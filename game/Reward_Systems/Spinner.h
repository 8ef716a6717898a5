#pragma once
// The reward wheel: eight segments turn for a random time at a speed that follows a curve,
// snap onto a segment, and after a second of real time show the prize the claim pays.
//
// Game time: the spin, the snap, the loop's fade and the detection wait. Real time: the
// prize's 1 s delay. Closing the wheel stops all of it; a prize found but not yet claimed
// is kept and shown again when the wheel opens, so closing never buys a new spin.
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Reward_Systems/ClaimPayout.h"
#include "game/Reward_Systems/SpinnerItem.h"

namespace Ui_Systems {
class ButtonUsageController;
}

namespace Reward_Systems {

class Spinner : public engine::Component {
public:
    static constexpr int NUMBER_OF_SEGMENTS = 8;
    static constexpr float SEGMENT_ANGLE = 45.0f;   // degrees
    static constexpr float SEGMENT_OFFSET = 22.5f;  // degrees
    static constexpr float SnapDuration = 0.2f;     // seconds of game time
    static constexpr float FadeDuration = 0.5f;     // seconds of game time
    static constexpr float DetectionDelay = 0.1f;   // seconds of game time
    static constexpr float PrizeDelay = 1.0f;       // seconds of real time
    static constexpr float FallbackRadius = 0.5f;   // world units

    engine::Ref<engine::Canvas> canvas{"Spinner.canvas"};
    engine::Ref<engine::Camera> uiCamera{"Spinner.uiCamera"};
    engine::Ref<engine::RectTransform> wheelTransform{"Spinner.wheelTransform"};
    engine::Ref<engine::RectTransform> headRectTransform{"Spinner.headRectTransform"};
    float minSpinDuration = 2.0f;           // seconds
    float maxSpinDuration = 6.0f;           // seconds
    float minInitialSpinSpeed = 200.0f;     // degrees per second
    float maxInitialSpinSpeed = 600.0f;     // degrees per second
    engine::AnimationCurve spinSpeedCurve;  // speed factor over the spin's course, 0..1
    engine::Ref<engine::Button> spinButton{"Spinner.spinButton"};
    engine::Ref<engine::GameObject> resultHolderPanel{"Spinner.resultHolderPanel"};
    engine::Ref<engine::Image> displayResultIcon{"Spinner.displayResultIcon"};
    engine::Ref<engine::Text> displayResultText{"Spinner.displayResultText"};
    engine::Ref<SpinnerItem> winningItem{"Spinner.winningItem"};
    engine::Ref<engine::AudioSource> spinStart{"Spinner.spinStart"};
    engine::Ref<engine::AudioSource> spinLoop{"Spinner.spinLoop"};
    engine::Ref<engine::AudioSource> spinEnd{"Spinner.spinEnd"};
    engine::Ref<engine::AudioSource> detector{"Spinner.detector"};
    engine::Ref<engine::AudioSource> resultShow{"Spinner.resultShow"};
    engine::Ref<Ui_Systems::ButtonUsageController> usageController{"Spinner.usageController"};

    // Run time.
    bool isSpinning = false;
    float spinDuration = 0;      // seconds, this spin's draw
    float initialSpinSpeed = 0;  // degrees per second, this spin's draw
    bool openMainPanel = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OpenCloseSpinnerSystem();
    void StartSpin();
    void HandleClaim();
    void CloseSpinnerSystem();
    void ResetSpinner();

    // The rest angle a spin that ends at `angle` (degrees) snaps to: 45 n - 22.5 in [0, 360),
    // n = (angle + 22.5) / 45 rounded half to even.
    static float SnapTarget(float angle);
    // The wheel's angle about its facing axis, in [0, 360).
    float WheelAngle() const;
    // A prize found and not yet claimed.
    bool hasPendingPrize() const { return static_cast<bool>(found_); }
    bool spinRoutineRunning() const { return spin_.IsRunning(); }
    bool usable() const { return usable_; }

private:
    engine::Routine SpinRoutine();
    engine::Routine FadeLoop();
    engine::Routine DetectWinner();
    void Snap();
    // The snap has settled: the loop fades and the winner is looked for.
    void EndSnap();
    SpinnerItem* FindWinner();
    void ShowPrize(SpinnerItem& item, bool announce);
    void ShowPendingPrize();
    void StopEverything();
    void SetWheelAngle(float degrees);
    void SetSpinButton(bool interactable);
    bool CheckSetup();

    engine::Ref<engine::GraphicRaycaster> raycaster_{"Spinner.raycaster"};
    engine::Ref<engine::EventSystem> eventSystem_{"Spinner.eventSystem"};
    engine::Coroutine spin_;
    engine::Coroutine fade_;
    engine::Coroutine detection_;
    engine::Tween snap_;
    engine::Tween prizeCall_;
    engine::Ref<SpinnerItem> found_{"Spinner.found"};  // the winner under the head, until claimed
    ClaimPayout payout_{"The reward wheel's prize"};
    float foundAngle_ = 0;
    float baseLoopVolume_ = -1;  // the scene's loop volume, the V0 of every spin
    bool usable_ = true;         // false when the wheel has no segments
    bool started_ = false;
};

}  // namespace Reward_Systems
