/*
 * Waits out a random delay, queries the box, picks one hit and one switched-on bolt, and strikes
 * the hit's position. lastStrikeTime and currentStrikeDelay carry the timing between frames: a
 * strike renews both, while an empty box only draws a new delay. OnEnable has to size the buffer
 * before the first query.
 */
#include "game/Player_Booster_Systems/Mechanics/LightningStrike.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LightningBolt.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"

namespace Player_Booster_Systems::Mechanics {

using Enemy_Systems::Enemy_Structural_Classes::IDamageable;
using engine::Time;
using engine::Vector2;
using Management_Systems::References;

// The buffer is sized once, so a later change of maxEnemies has no effect. Restarting the clock
// makes each switch-on wait a full delay before its first strike.
void LightningStrike::OnEnable() {
    if (!isInitialized) {
        buffer_.assign(static_cast<std::size_t>(std::max(0, maxEnemies)), nullptr);
        active_.reserve(lightningBolts.size());
        isInitialized = true;
    }
    lastStrikeTime = Time::time();
    UpdateStrikeDelay();
}

// Drops the collider pointers but keeps the buffer's size, which is the room the next query gets.
void LightningStrike::OnDisable() { std::fill(buffer_.begin(), buffer_.end(), nullptr); }

void LightningStrike::UpdateStrikeDelay() {
    currentStrikeDelay = engine::Random::Range(minTimeBetweenStrikes, maxTimeBetweenStrikes);
}

void LightningStrike::DetectAndStrikeEnemies() {
    if (Time::time() - lastStrikeTime < currentStrikeDelay) return;
    const Vector2 centre = engine::ToVector2(transform().position()) + detectionOffset;
    const int n = engine::Physics2D::OverlapBox(centre, detectionSize, 0.0f, buffer_, enemyLayer);
    if (n == 0) {
        // lastStrikeTime stays: the next enemy that comes in is struck at once if the new delay has passed.
        UpdateStrikeDelay();
        return;
    }
    engine::Collider2D* chosen = buffer_[engine::Random::Index(static_cast<std::size_t>(n))];
    if (!chosen) return;
    const Vector2 position = engine::ToVector2(chosen->transform().position());
    engine::LightningBolt* bolt = GetRandomActiveBolt();
    if (!bolt) return;  // tried again next frame
    StrikeLightning(position, bolt);
    lastStrikeTime = Time::time();
    UpdateStrikeDelay();
}

engine::LightningBolt* LightningStrike::GetRandomActiveBolt() {
    active_.clear();
    for (const auto& ref : lightningBolts) {
        if (engine::LightningBolt* b = ref.Get(); b && b->gameObject().activeSelf()) active_.push_back(b);
    }
    if (active_.empty()) return nullptr;
    return engine::Random::Pick(active_);
}

void LightningStrike::StrikeLightning(Vector2 targetPosition, engine::LightningBolt* bolt) {
    if (!bolt) return;
    bolt->Trigger(engine::Vector3(targetPosition.x, targetPosition.y, 0));
    // Damage goes to the collider found under the point, which need not be the chosen one when
    // enemies overlap. With a damage rate of 4 it is 5 x 4 = 20. The sound below plays even if
    // nothing is hit.
    if (engine::Collider2D* hit = engine::Physics2D::OverlapPoint(targetPosition, enemyLayer)) {
        if (auto* d = hit->gameObject().GetComponent<IDamageable>()) {
            d->TakeDamage(static_cast<float>(DamageMultiplier * References::ShipUpgradeImplementer->currentDamageRate));
        }
    }
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayLightningSound);
}

}  // namespace Player_Booster_Systems::Mechanics
