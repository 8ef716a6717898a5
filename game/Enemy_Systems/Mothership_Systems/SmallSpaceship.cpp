/*
 * Steers a small ship in two stages and handles its hits. Start picks a slanted course; Update
 * follows it for deviationTime seconds, then bends it toward straight down at homingSpeed. Hits go
 * through TakeDamage to Die, the one place that pays the coin, so a ship removed by the
 * mothership's timer pays nothing here.
 */
#include "game/Enemy_Systems/Mothership_Systems/SmallSpaceship.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyHits.h"

namespace Enemy_Systems::Mothership_Systems {

using engine::Time;
using engine::Vector3;
namespace Hits = Enemy_Structural_Classes;

void SmallSpaceship::Start() {
    currentHealth = maxHealth;
    // Downward, up to 45 degrees to either side.
    targetDirection = engine::Normalized(Vector3(engine::Random::Range(-1.0f, 1.0f), -1.0f, 0.0f));
    hitEffect = GetComponentInChildren<Effects_Systems::HitEffect>();
}

void SmallSpaceship::Update() {
    if (isDead) return;
    const float dt = Time::deltaTime();
    engine::Transform& t = transform();
    if (!isAdjustingTrajectory) {
        t.SetPosition(t.position() + targetDirection * initialSpeed * dt);
        deviationTimer += dt;
        // Tested after the move, so the frame that reaches deviationTime still flies the slanted
        // course. Nothing here sets the flag back.
        if (deviationTimer >= deviationTime) isAdjustingTrajectory = true;
    } else {
        // The share of the remaining bend made this frame: at dt 0.02 it is 0.04. The clamp keeps
        // a long frame, such as 0.6 s giving 1.2, from swinging past straight down.
        const float f = engine::Mathf::Clamp01(adjustmentSpeed * dt);
        targetDirection = engine::Normalized(targetDirection + (Vector3(0, -1, 0) - targetDirection) * f);
        t.SetPosition(t.position() + targetDirection * homingSpeed * dt);
    }
    // Its up axis along the course.
    const float angle = std::atan2(targetDirection.y, targetDirection.x) * engine::Mathf::Rad2Deg - 90.0f;
    // Straight down gives atan2(-1, 0) = -90 degrees, so angle is -180 and the ship's up axis
    // points down.
    t.SetRotation(engine::Euler(0, 0, angle));
}

void SmallSpaceship::OnParticleCollision(engine::GameObject&) { TakeDamage(Hits::BulletDamage()); }

void SmallSpaceship::TakeDamage(float damage) {
    // Hits that land after the kill are dropped, so the coin is paid once.
    if (isDead) return;
    currentHealth -= damage;
    Hits::FlashHit(*this, hitEffect);
    if (currentHealth <= 0) Die();
}

void SmallSpaceship::Die() {
    isDead = true;
    Hits::SpawnDeathFxAt("SmallSpaceship.Die", *this);
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayEnemyDeadSound);
    Hits::PayCoins("SmallSpaceship.Die", 1);
    engine::Destroy(&gameObject());
}

}  // namespace Enemy_Systems::Mothership_Systems
