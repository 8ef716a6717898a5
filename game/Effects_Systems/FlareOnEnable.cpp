/*
 * Restarts a sprite's fade at each enable. Tweens still running on the sprite are killed first, so
 * an old fade cannot fight the new one over the alpha.
 */
#include "game/Effects_Systems/FlareOnEnable.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace Effects_Systems {

void FlareOnEnable::OnEnable() {
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    engine::Tweens::Kill(*sprite);
    sprite->color.a = 1.0f;
    // InQuad fades slowly at first: halfway, at 0.8 s of 1.6, alpha is still 0.75.
    engine::Tweens::Float(*sprite, 1.0f, 0.0f, seconds, [sprite](float a) {
        sprite->color.a = a;
    }).SetEase(engine::Ease::InQuad);
}

}  // namespace Effects_Systems
