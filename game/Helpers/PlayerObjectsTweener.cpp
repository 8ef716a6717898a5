/*
 * Plays the battle intro, animated by ZoomIn or at once by HardIn, and both end in
 * HandleFadeSequence. Start sets the fire lock, and the fade routine clears it just before it
 * starts the wave. Both entry points first call KillCurrentSequence, as do disable and destroy, so
 * two intros do not drive the same transforms. An intro that is cut off before the end of the fade
 * leaves the lock set and the wave unstarted.
 */
#include "game/Helpers/PlayerObjectsTweener.h"

#include "engine/core/WhileAlive.h"
#include "engine/ui/Canvas.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Helpers/CharacterSpacingEffect.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"

namespace Helpers {

using Audio_Systems::SoundClipType;
using Management_Systems::References;
namespace Tweens = engine::Tweens;

void PlayerObjectsTweener::Start() { References::GameManager->cannotFire = true; }

void PlayerObjectsTweener::KillCurrentSequence() {
    if (currentSequence.IsActive()) currentSequence.Kill(false);
    currentSequence = engine::Sequence{};
    if (auto* t = cityTransform.Get()) Tweens::Kill(*t);
    if (auto* t = shieldTransform.Get()) Tweens::Kill(*t);
    if (auto* t = shipTransform.Get()) Tweens::Kill(*t);
    Tweens::Kill(transform());
    // Stops a running HandleFadeSequence too; otherwise an abandoned intro could still release the
    // fire lock and start the wave.
    StopAllCoroutines();
}

void PlayerObjectsTweener::ZoomIn() {
    KillCurrentSequence();
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayGameplaySound, SoundClipType::NewCityEntry);
    engine::Transform& city = *cityTransform;
    engine::Transform& shield = *shieldTransform;
    engine::Transform& ship = *shipTransform;
    const auto ease = engine::Ease::InOutQuad;
    currentSequence = Tweens::NewSequence();
    // Joined tweens run alongside the appended one: city and shields move and scale while the ship
    // only scales, all over `duration`. The ship's own move is appended and follows for
    // shipMoveDuration, so the sequence takes the sum of the two.
    currentSequence.Append(Tweens::LocalMove(city, endPosCity, duration).SetEase(ease))
        .Join(Tweens::Scale(city, endScaleCity, duration).SetEase(ease))
        .Join(Tweens::LocalMove(shield, endPosShield, duration)
                  .SetEase(ease)
                  .OnUpdate(engine::WhileAlive(this,
                                               [](PlayerObjectsTweener& t) {
                                                   // The eased move rounds onto the place a frame or so before the
                                                   // tween ends.
                                                   const engine::Transform* row = t.shieldTransform.Get();
                                                   // The condition can hold on several updates in a
                                                   // row, so listeners must cope with repeated calls.
                                                   if (row &&
                                                       engine::Distance(row->localPosition(), t.endPosShield) < 1e-3f) {
                                                       t.OnShieldsInPlace.Invoke();
                                                   }
                                               }))
                  .OnComplete([] {
                      Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayGameplaySound,
                                         SoundClipType::BattleshipEntry);
                  }))
        .Join(Tweens::Scale(shield, endScaleShield, duration).SetEase(ease))
        .Join(Tweens::Scale(ship, endScaleShip, duration).SetEase(ease))
        .AppendCallback([] {})
        .Append(Tweens::LocalMove(ship, endPosShip, shipMoveDuration).SetEase(ease))
        .SetTarget(this)
        .OnComplete([this] { StartCoroutine(HandleFadeSequence()); });
}

void PlayerObjectsTweener::HardIn() {
    KillCurrentSequence();
    cityTransform->SetLocalPosition(endPosCity);
    cityTransform->SetLocalScale(endScaleCity);
    shieldTransform->SetLocalPosition(endPosShield);
    shieldTransform->SetLocalScale(endScaleShield);
    shipTransform->SetLocalPosition(endPosShip);
    shipTransform->SetLocalScale(endScaleShip);
    // Raised after the transforms are set, so listeners see the final places.
    OnShieldsInPlace.Invoke();
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, SoundClipType::DayInfo);
    StartCoroutine(HandleFadeSequence());
}

engine::Routine PlayerObjectsTweener::HandleFadeSequence() {
    engine::CanvasGroup& panel = *panelGroup;
    panel.SetAlpha(0.0f);
    for (CharacterSpacingEffect* effect : engine::FindObjectsByType<CharacterSpacingEffect>()) {
        // The letters begin to spread as the panel starts to fade in, since nothing is awaited in
        // between.
        if (effect->isActiveAndEnabled()) effect->TriggerExpansion();
    }
    // Each await holds the routine until its step is over; with the default times the panel takes
    // 0.5 + 2 + 0.5 = 3 seconds before play begins.
    co_await Tweens::Fade(panel, 1.0f, fadeInDuration).SetEase(engine::Ease::InOutQuad).WaitForCompletion();
    co_await engine::WaitForSeconds(visibleDuration);
    co_await Tweens::Fade(panel, 0.0f, fadeOutDuration).SetEase(engine::Ease::InOutQuad).WaitForCompletion();
    // A repeated intro shows the fade again but ends here, so the wave is not started a second
    // time.
    if (alreadyDone) co_return;
    alreadyDone = true;
    // The lock goes before StartWave, so the player can already fire when the wave begins.
    References::GameManager->cannotFire = false;
    panel.gameObject().SetActive(false);
    References::WaveSpawner->StartWave();
}

}  // namespace Helpers
