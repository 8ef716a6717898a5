/*
 * Finds the boosters' icons and plays the animation of a pick. JumpIconToSlot makes a temporary
 * icon and starts its spin and jump; the end of the jump calls Land, which shows the effect, runs
 * the caller's callback and schedules the popup's close. The steps are chained through tween
 * callbacks, so the icon has to live until the last one, which destroys it.
 */
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSpritesManager.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterImplementer.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"

namespace Player_Booster_Systems::Booster_Managers {

using engine::Vector2;
using engine::Vector3;
using Management_Systems::References;

engine::SpriteRef BoosterSpritesManager::GetBoosterSprite(BoosterType boosterType) const {
    // The first entry of a type wins if the list holds it twice.
    for (const BoosterSprite& s : boosterSprites) {
        if (s.boosterType == boosterType) return s.boosterSprite;
    }
    return {};
}

void BoosterSpritesManager::JumpIconToSlot(BoosterType boosterType, Vector2 startPos, Vector2 endPos,
                                           std::function<void()> onComplete) {
    engine::RectTransform& container = *spriteContainer;
    engine::Runtime& rt = gameObject().runtime();
    engine::GameObject* icon = rt.CreateGameObjectWith<engine::RectTransform>("JumpingIcon");
    auto* rect = static_cast<engine::RectTransform*>(&icon->transform());
    rect->SetParent(&container, false);
    // Anchors and pivot all sit at the middle, which is what makes startPos an offset from the
    // container's centre.
    rect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, startPos, {IconSize, IconSize});
    icon->AddComponent<engine::Image>()->SetSprite(GetBoosterSprite(boosterType));

    // A turn to 360 degrees ends where it began, so the mode has to allow the full way round for
    // the spin to show. It ends at 0.37 s, just before the landing at 0.4 s.
    engine::Tweens::LocalRotate(*rect, Vector3(0, 0, 360), SpinDuration, engine::RotateMode::FastBeyond360)
        .SetUpdate(true);
    engine::Ref<engine::GameObject> iconRef(icon);
    engine::Tweens::LocalJump(*rect, Vector3(endPos.x, endPos.y, 0), JumpHeight, 1, JumpDuration)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(true)
        .OnComplete([iconRef, onComplete = std::move(onComplete)] { Land(iconRef, onComplete); });
}

void BoosterSpritesManager::Land(engine::Ref<engine::GameObject> icon, const std::function<void()>& onComplete) {
    const Vector3 at = icon->transform().position();
    // Each outward call fails on its own: a missing effect or sound never loses the star.
    engine::Runtime::Guard("BoosterSpritesManager: landing effect",
                           [&] { References::EffectsManager->SpawnUIFx(Vector2(at.x, at.y)); });
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayerBoosterUpgradeButtonSound);
    // Runs at the landing, 1.25 s ahead of the power sync below, so what the callback changes is
    // already in place by then.
    if (onComplete) onComplete();
    // Owned by the icon: a scene change inside the delay cancels the close with it.
    engine::Tweens::DelayedCall(
        CloseDelay,
        [icon] {
            // Closing and syncing are guarded apart, so a failed close still lets the power levels
            // update and the icon go.
            engine::Runtime::Guard("BoosterSpritesManager: close", [] { References::BoosterManager->CloseupPanel(); });
            engine::Runtime::Guard("BoosterSpritesManager: restart boosters",
                                   [] { References::BoosterImplementer->SyncPowerLevels(true); });
            if (auto* g = icon.Get()) g->runtime().Destroy(g);
        },
        icon.Get(), true);
}

}  // namespace Player_Booster_Systems::Booster_Managers
