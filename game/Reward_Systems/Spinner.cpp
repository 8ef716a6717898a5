/*
 * Carries a wheel spin from the tap on the button to the paid claim. StartSpin draws duration and
 * speed, SpinRoutine turns the wheel frame by frame, Snap settles it, and EndSnap starts the
 * sound's fade and DetectWinner, which stores the winner and shows it after a delay. HandleClaim
 * pays, reports the use and closes the wheel. found_ links these steps: while it is set no new
 * spin starts, and ResetSpinner leaves it alone so that OnEnable can show the prize again.
 */
#include "game/Reward_Systems/Spinner.h"

#include <cmath>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Graphic.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"
#include "game/Ui_Systems/ButtonUsageController.h"

namespace Reward_Systems {

using engine::Log;
using engine::Time;
using Management_Systems::References;

namespace {

void PlaySource(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get()) s->Play();
}

}  // namespace

// ---- set-up ----

void Spinner::Start() {
    started_ = true;
    if (engine::Canvas* c = canvas.Get()) raycaster_ = c->GetComponent<engine::GraphicRaycaster>();
    eventSystem_ = engine::EventSystem::current();
    // FindWinner turns to the event system when the canvas has no raycaster, so one is made if the
    // scene has none.
    if (!eventSystem_) {
        eventSystem_ = gameObject().runtime().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    }
    // Screen-space canvases carry no camera of their own here, so the main one stands in.
    if (!uiCamera) {
        uiCamera = engine::Camera::main();
        Log::Warning("UI Camera not assigned, using Main Camera as fallback.");
    }
    if (wheelTransform) SetWheelAngle(0);
    usable_ = CheckSetup();
    if (!usable_) SetSpinButton(false);
}

bool Spinner::CheckSetup() {
    engine::RectTransform* wheel = wheelTransform.Get();
    if (!wheel) {
        Log::Error("Wheel Transform not assigned!");
        return false;
    }
    const int segments = wheel->childCount();
    // An empty wheel would divide by zero below and could never land on a prize.
    if (segments == 0) {
        Log::Error("The wheel has no segments; the spin button is disabled.");
        return false;
    }
    const float actual = 360.0f / static_cast<float>(segments);
    // A mismatch is only logged and the wheel stays usable: six segments would give 60 degrees,
    // while SnapTarget keeps to SEGMENT_ANGLE.
    if (std::fabs(actual - SEGMENT_ANGLE) > 0.01f) {
        Log::Warning("Segment angle mismatch. Expected: {0}, Actual: {1}", SEGMENT_ANGLE, actual);
    }
    return true;
}

void Spinner::OnEnable() {
    // Before Start has run the set-up is not done, so a kept prize is shown only on later
    // openings.
    if (started_ && found_) ShowPendingPrize();
}

void Spinner::OnDisable() { ResetSpinner(); }

// ---- the panel ----

void Spinner::OpenCloseSpinnerSystem() {
    openMainPanel = !openMainPanel;
    References::BottomMenuButtonsManager->HighlightButtons(Ui_Systems::BottomMenuButtonType::Spinner, openMainPanel);
}

void Spinner::CloseSpinnerSystem() {
    ResetSpinner();
    openMainPanel = false;
    References::BottomMenuButtonsManager->HighlightButtons(Ui_Systems::BottomMenuButtonType::Spinner, false);
}

void Spinner::ResetSpinner() {
    // Comes first, because a spin or snap still running would turn the wheel away from the zero
    // angle set below.
    StopEverything();
    isSpinning = false;
    SetSpinButton(usable_);
    if (wheelTransform) SetWheelAngle(0);
    if (engine::GameObject* panel = resultHolderPanel.Get()) panel->SetActive(false);
}

// Everything a spin started: a closed wheel must neither turn, sound nor show a prize later.
void Spinner::StopEverything() {
    if (spin_) StopCoroutine(spin_);
    if (fade_) StopCoroutine(fade_);
    if (detection_) StopCoroutine(detection_);
    // Emptied handles make spinRoutineRunning and StartSpin's detection test read as idle.
    spin_ = fade_ = detection_ = engine::Coroutine{};
    snap_.Kill();
    prizeCall_.Kill();
    if (engine::AudioSource* loop = spinLoop.Get()) loop->Stop();
}

// ---- the spin ----

void Spinner::StartSpin() {
    // A prize waiting to be claimed, or one still being found, blocks a second spin.
    if (isSpinning || !usable_ || found_ || detection_.IsRunning() || snap_.IsActive()) return;
    SetSpinButton(false);
    spinDuration = engine::Random::Range(minSpinDuration, maxSpinDuration);
    initialSpinSpeed = engine::Random::Range(minInitialSpinSpeed, maxInitialSpinSpeed);
    spin_ = StartCoroutine(SpinRoutine());
}

engine::Routine Spinner::SpinRoutine() {
    isSpinning = true;
    PlaySource(spinStart);
    engine::AudioSource* loop = spinLoop.Get();
    // The scene's volume is the base of every spin; the fade leaves the source near silence.
    if (loop && baseLoopVolume_ < 0) baseLoopVolume_ = loop->volume;
    // The base is still negative only if no loop source has been there to read it from; the volume
    // then counts as 0.
    const float v0 = baseLoopVolume_ < 0 ? 0.0f : baseLoopVolume_;
    if (loop) {
        loop->Play();
        loop->pitch = 0.5f;
        loop->volume = 0.5f * v0;
    }
    const float duration = spinDuration;
    const float speed = initialSpinSpeed;
    float t = 0;
    bool endPlayed = false;
    while (t < duration) {
        const float r = t / duration;
        // The flag makes the end sound play once, in the last quarter: after 3 seconds of a
        // 4-second spin.
        if (!endPlayed && r > 0.75f) {
            endPlayed = true;
            PlaySource(spinEnd);
        }
        const float v = spinSpeedCurve.Evaluate(r) * speed;
        // The source is looked up again each frame, since it may be gone after the wait between
        // frames.
        if ((loop = spinLoop.Get())) {
            // Pitch follows the curve's factor and not the drawn speed: a factor of 0.6 gives 1.1
            // for slow and fast spins alike, within 0.5 to 1.5.
            loop->pitch = 0.5f + engine::Mathf::Clamp01(speed != 0 ? v / speed : 0.0f);
            // Volume swells from half the base at the start to the full base midway, where the
            // sine is 1, and back to half at the end.
            loop->volume = 0.5f * v0 + engine::Mathf::Clamp01(std::sin(engine::Mathf::PI * r)) * 0.5f * v0;
        }
        // Scaled by the frame's time, so the turn does not depend on the frame rate: 300 degrees
        // per second over 0.02 seconds adds 6 degrees.
        SetWheelAngle(WheelAngle() + v * Time::deltaTime());
        t += Time::deltaTime();
        // Leaves without waiting another frame, so the snap starts in the same frame as the last
        // turn.
        if (t >= duration) break;
        co_await engine::NextFrame();
    }
    Snap();
}

float Spinner::SnapTarget(float angle) {
    // For 100 degrees, 122.5 / 45 is about 2.72, so n is 3 and the wheel rests at 112.5. For 0
    // degrees, 0.5 rounds to the even 0, and -22.5 becomes 337.5 through the added full turn.
    const int n = engine::RoundToInt((angle + SEGMENT_OFFSET) / SEGMENT_ANGLE);
    return std::fmod(SEGMENT_ANGLE * static_cast<float>(n) - SEGMENT_OFFSET + 360.0f, 360.0f);
}

void Spinner::Snap() {
    const float target = SnapTarget(WheelAngle());
    // The ease swings past the target before it settles, so the winner is looked for only on
    // completion.
    snap_ = engine::Tweens::LocalRotate(*wheelTransform, {0, 0, target}, SnapDuration)
                .SetEase(engine::Ease::OutBack)
                .OnComplete(engine::WhileAlive(this, &Spinner::EndSnap));
}

void Spinner::EndSnap() {
    // Stays true through both the spin and the snap; from here the running detection, and then
    // found_, keep StartSpin from starting again.
    isSpinning = false;
    spin_ = engine::Coroutine{};
    fade_ = StartCoroutine(FadeLoop());
    detection_ = StartCoroutine(DetectWinner());
}

engine::Routine Spinner::FadeLoop() {
    engine::AudioSource* loop = spinLoop.Get();
    if (!loop) co_return;
    const float v1 = loop->volume, p1 = loop->pitch;
    float elapsed = 0;
    while (true) {
        elapsed += Time::deltaTime();
        const float u = engine::Mathf::Clamp01(elapsed / FadeDuration);
        if (!(loop = spinLoop.Get())) co_return;
        // Fades from whatever the spin left: after 0.25 of the 0.5 seconds the volume is half of
        // v1 and the pitch halfway to 0.5.
        loop->volume = v1 * (1.0f - u);
        loop->pitch = p1 + u * (0.5f - p1);
        if (elapsed >= FadeDuration) break;
        co_await engine::NextFrame();
    }
    loop->Stop();
}

// ---- the winner ----

engine::Routine Spinner::DetectWinner() {
    co_await engine::WaitForSeconds(DetectionDelay);
    PlaySource(detector);
    SpinnerItem* item = FindWinner();
    if (!item) {
        Log::Error("Failed to detect any spinner item even with fallback detection");
        co_return;
    }
    // Stored before the delay, not after it, so closing the wheel during that second cancels the
    // display but keeps the prize.
    found_ = item;
    // ResetSpinner turns the wheel back to 0, so the resting angle is kept for ShowPendingPrize.
    foundAngle_ = WheelAngle();
    prizeCall_ = engine::Tweens::DelayedCall(
        PrizeDelay,
        [this] {
            if (found_) ShowPrize(*found_, true);
        },
        this, true);
}

// Looks first among the interface hits at the pointer's screen point, in the order they are
// returned, then among the 2D colliders within FallbackRadius of its world position. Returns null
// when neither holds a SpinnerItem.
SpinnerItem* Spinner::FindWinner() {
    const engine::Vector3 pointer = headRectTransform->position();
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(uiCamera.Get(), pointer);
    std::vector<engine::RaycastResult> hits;
    if (engine::GraphicRaycaster* ray = raycaster_.Get()) {
        ray->Raycast(screen, hits);
    } else {
        engine::EventSystem::RaycastAll(screen, hits);
    }
    for (const engine::RaycastResult& hit : hits) {
        if (!hit.gameObject) continue;
        // The item may sit on a child of the object that was hit, so the search goes down from it.
        if (SpinnerItem* item = hit.gameObject->GetComponentInChildren<SpinnerItem>()) return item;
    }
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCircleAll(engine::ToVector2(pointer), FallbackRadius)) {
        if (SpinnerItem* item = collider->gameObject().GetComponentInChildren<SpinnerItem>()) return item;
    }
    return nullptr;
}

void Spinner::ShowPrize(SpinnerItem& item, bool announce) {
    // HandleClaim compares this with found_, so it has to be set whenever a prize goes on show.
    winningItem = &item;
    if (announce) Log::Info("Player won: {0} COINS", item.coins);
    PlaySource(resultShow);
    if (engine::GameObject* panel = resultHolderPanel.Get()) panel->SetActive(true);
    if (engine::Image* icon = displayResultIcon.Get()) {
        if (auto* picture = item.GetComponent<engine::Image>()) icon->SetSprite(picture->sprite());
    }
    if (engine::Text* text = displayResultText.Get()) text->SetText(engine::Format("{0} COINS", item.coins));
}

// The wheel opens again where it stopped, with the same prize and no new spin.
void Spinner::ShowPendingPrize() {
    // ResetSpinner switched the button back on when the wheel closed; with a prize waiting it must
    // be off again.
    SetSpinButton(false);
    if (wheelTransform) SetWheelAngle(foundAngle_);
    ShowPrize(*found_, false);
}

void Spinner::HandleClaim() {
    SpinnerItem* item = found_.Get();
    // The unclaimed prize and the one last shown must be the same item. After a payment found_ is
    // empty, so a repeated tap ends here.
    if (!item || winningItem.Get() != item) {
        Log::Warning("There is no prize to claim.");
        return;
    }
    // Without a wallet the prize stays on show for a later claim.
    if (!payout_.CanPay(ChallengeRewardType::Coins)) return;
    // Forgotten before paying, so no second tap and no failure below can pay twice.
    found_ = nullptr;
    payout_.Pay(ChallengeRewardType::Coins, item->coins);
    // A missing gate does not hold back the claim: the coins are already paid, so it is only
    // logged.
    if (Ui_Systems::ButtonUsageController* gate = usageController.Get()) {
        gate->OnToolUsed();
    } else {
        Log::Error("The reward wheel has no usage gate; the claim is not recorded against it.");
    }
    // With found_ empty by now, the reset clears the panel for good and the next opening starts
    // with a fresh wheel.
    CloseSpinnerSystem();
}

// ---- helpers ----

float Spinner::WheelAngle() const {
    const float z = engine::Mathf::Repeat(wheelTransform->localEulerAngles().z, 360.0f);
    // Rounding can lift the wrapped value of a tiny negative angle, such as -0.000001, to exactly
    // 360, which would break the promised range.
    return z >= 360.0f ? 0.0f : z;
}

void Spinner::SetWheelAngle(float degrees) { wheelTransform->SetLocalEulerAngles({0, 0, degrees}); }

void Spinner::SetSpinButton(bool interactable) {
    if (engine::Button* button = spinButton.Get()) button->SetInteractable(interactable);
}

}  // namespace Reward_Systems
