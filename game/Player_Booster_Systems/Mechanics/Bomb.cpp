/*
 * Runs a bomb's flight as a small state machine. Initialize sets the starting values, then Update
 * climbs until hasReachedHeight and after that either tracks the target or deals with its loss.
 * Both of those paths can end in Explode, which stops Update through hasExploded_ and leaves the
 * damage to a coroutine. lastKnownTargetPosition ties the phases together: it is the earlier
 * sample for the velocity estimate and the centre of the search circle.
 */
#include "game/Player_Booster_Systems/Mechanics/Bomb.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/Heading.h"

namespace Player_Booster_Systems::Mechanics {

using Enemy_Systems::Enemy_Structural_Classes::IDamageable;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using Management_Systems::References;

Vector2 Bomb::Position2D() const { return engine::ToVector2(transform().position()); }

void Bomb::Initialize(float damageAmount, engine::Transform* enemyTarget) {
    target = enemyTarget;
    damage = damageAmount;
    currHeight = engine::Random::Range(minHeight, maxHeight);
    hasReachedHeight = false;
    tracking_ = false;
    // Without a target the bomb's own position stands in, and a search that finds nothing later
    // circles that spot.
    lastKnownTargetPosition = enemyTarget ? engine::ToVector2(enemyTarget->position()) : Position2D();
    retargetAttemptsLeft = maxRetargetAttempts;
    selfDestructTimer = selfDestructTime;
    currentMoveSpeed = initialMoveSpeed;
    currentRotationSpeed = initialRotationSpeed;
    // This fixes the climb's direction, because Update does not turn the bomb until homing begins.
    transform().SetRotation(engine::Euler(0, 0, NoseAngle(lastKnownTargetPosition - Position2D())));
}

void Bomb::Update() {
    if (hasExploded_) return;
    const float dt = Time::deltaTime();
    // With the defaults, speed goes from 1 to 2.5 in 0.75 s, while the turn rate falls by only 2 a
    // second, from 500 to 490 after 5 s. Both keep changing during the climb.
    currentMoveSpeed = engine::Mathf::MoveTowards(currentMoveSpeed, moveSpeed, moveAcceleration * dt);
    currentRotationSpeed = engine::Mathf::MoveTowards(currentRotationSpeed, rotationSpeed, rotationAcceleration * dt);
    if (!hasReachedHeight) {
        transform().Translate(transform().up() * (currentMoveSpeed * dt), engine::Transform::Space::World);
        if (transform().position().y >= currHeight) hasReachedHeight = true;
        return;
    }
    if (!target) {
        HandleLostTarget();
    } else {
        TrackTarget();
    }
}

void Bomb::TrackTarget() {
    const Vector2 targetPos = engine::ToVector2(target->position());
    const float dt = Time::deltaTime();
    if (!tracking_) {
        tracking_ = true;
    } else if (dt > 0) {
        // The first tracked frame only takes a sample; later ones divide the movement by the frame
        // time. At a frame time of zero the previous velocity stays, which avoids a division by
        // zero.
        targetVelocity = (targetPos - lastKnownTargetPosition) / dt;
    }
    lastKnownTargetPosition = targetPos;
    const float d = engine::Distance(Position2D(), targetPos);
    // The lead shrinks with distance: at 2.5 units the defaults give 0.55 * 0.5 = 0.275 s, so a
    // target moving at 2 units per second is aimed at 0.55 units ahead.
    const Vector2 aim = targetPos + targetVelocity * (predictionMultiplier * (d / retargetRadius));
    MoveTowardPosition(aim);
    // The distance is to the target itself, not to the lead point, and was measured before this
    // frame's move.
    if (d < maxDistanceToTarget) Explode();
}

void Bomb::MoveTowardPosition(Vector2 position) {
    const float dt = Time::deltaTime();
    const float desired = NoseAngle(position - Position2D());
    const float current = transform().eulerAngles().z;
    const float diff = engine::Mathf::DeltaAngle(current, desired);
    const float step = currentRotationSpeed * dt;
    // Turns the short way by at most one step, 6 degrees at 300 per second and a 0.02 s frame.
    // Taking the desired angle once it is within a step keeps the nose from swinging past it and
    // back.
    const float z = std::fabs(diff) <= step ? desired : current + (diff > 0 ? step : -step);
    transform().SetRotation(engine::Euler(0, 0, z));
    transform().Translate(transform().up() * (currentMoveSpeed * dt), engine::Transform::Space::World);
}

void Bomb::HandleLostTarget() {
    // Only a successful search uses up an attempt; a failed one is repeated next frame while the
    // timer runs down. Finding a target does not refill the timer.
    if (retargetAttemptsLeft > 0 && FindNewTarget()) {
        --retargetAttemptsLeft;
        return;
    }
    selfDestructTimer -= Time::deltaTime();
    if (selfDestructTimer <= 0) {
        Explode();
    } else {
        PerformSearchPattern();
    }
}

bool Bomb::FindNewTarget() {
    const Vector2 here = Position2D();
    const int n = engine::Physics2D::OverlapCircle(here, retargetRadius, retargetBuffer_, enemyLayer);
    engine::Transform* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* c = retargetBuffer_[static_cast<std::size_t>(i)];
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        const float d = engine::Distance(here, engine::ToVector2(c->transform().position()));
        if (!best || d < bestDistance) {
            best = &c->transform();
            bestDistance = d;
        }
    }
    if (!best) return false;
    target = best;
    lastKnownTargetPosition = engine::ToVector2(best->position());
    // The old target's motion must not lead the aim at the new one. The position just stored is a
    // fresh sample, so tracking can measure velocity from its next frame.
    targetVelocity = {0, 0};
    tracking_ = true;
    return true;
}

void Bomb::PerformSearchPattern() {
    const float t = Time::time();
    // The aim point runs round a circle of radius 2 at 2 radians per second, one turn in about
    // 3.14 s.
    MoveTowardPosition(lastKnownTargetPosition + Vector2(2.0f * std::cos(2.0f * t), 2.0f * std::sin(2.0f * t)));
}

void Bomb::Explode() {
    if (hasExploded_) return;
    // Set first, so that neither Update nor a second call acts while the damage coroutine is still
    // running.
    hasExploded_ = true;
    const Vector3 here = transform().position();
    const int hits =
        engine::Physics2D::OverlapCircle(engine::ToVector2(here), explosionRadius, hitColliders_, enemyLayer);
    engine::Runtime::Guard("Bomb: explosion effect", [&] { References::EffectsManager->SpawnHugeExplosion(here); });
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayShieldHitSound);
    const int valid = ProcessValidTargets(hits);
    engine::Runtime& rt = gameObject().runtime();
    // Leaving here also keeps a count of zero out of the division in ApplyDamageSequentially.
    if (valid == 0) {
        rt.Destroy(&gameObject());
        return;
    }
    StartCoroutine(ApplyDamageSequentially(valid));
    if (destroyImmediately) rt.Destroy(&gameObject());
}

int Bomb::ProcessValidTargets(int hitCount) {
    int count = 0;
    for (int i = 0; i < hitCount && count < DefaultMaxTargets; ++i) {
        engine::Collider2D* c = hitColliders_[static_cast<std::size_t>(i)];
        if (!c) continue;
        IDamageable* d = c->gameObject().GetComponent<IDamageable>();
        if (!d) continue;
        hitDamageables_[static_cast<std::size_t>(count)] = d;
        // Stored now because the target may have moved or be gone when its turn comes.
        hitPositions_[static_cast<std::size_t>(count)] = c->transform().position();
        ++count;
    }
    return count;
}

// With the defaults, 4 targets are 0.05 s apart, since 0.5 / 4 is longer than that, and 20 targets
// are 0.025 s apart.
engine::Routine Bomb::ApplyDamageSequentially(int validTargetCount) {
    // Many targets share the explosion's length; few are hit at the longest pause.
    const float pause = std::min(delayBetweenDamage, explosionDuration / static_cast<float>(validTargetCount));
    for (int i = 0; i < validTargetCount; ++i) {
        IDamageable* d = hitDamageables_[static_cast<std::size_t>(i)].Get();
        // A target that disappeared during the earlier pauses is skipped without a pause of its
        // own.
        if (!d) continue;
        const Vector3 at = hitPositions_[static_cast<std::size_t>(i)];
        d->TakeDamage(damage);
        engine::Runtime::Guard("Bomb: hit effect", [&] { References::EffectsManager->SpawnHugeExplosion(at); });
        Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayShieldHitSound);
        co_await engine::WaitForSeconds(pause);
    }
    if (!destroyImmediately) gameObject().runtime().Destroy(&gameObject());
}

}  // namespace Player_Booster_Systems::Mechanics
