/*
 * Flies a mothership into view, then keeps it hovering, tilting and releasing small ships until
 * its health runs out. Start launches MoveToStartPosition, which measures the view, flies to the
 * hover point and only then sets isInPosition and launches the tilt and release coroutines. From
 * there Update drives the position and RotateZAxis the rotation. Hits come in through
 * OnParticleCollision, pass to TakeDamage and end in Die, whose isDead flag holds off further
 * hovering and hits.
 */
#include "game/Enemy_Systems/Mothership_Systems/Mothership.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyHits.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Systems/PlayerController.h"

namespace Enemy_Systems::Mothership_Systems {

using engine::Time;
using engine::Vector3;
using Management_Systems::References;
namespace Hits = Enemy_Structural_Classes;

void Mothership::Start() {
    mainCamera = engine::Camera::main();
    currentHealth = maxHealth;
    hitEffect = GetComponentInChildren<Effects_Systems::HitEffect>();
    StartCoroutine(MoveToStartPosition());
}

// ---------------------------------------------------------------- arrival

void Mothership::CalculateScreenBoundaries() {
    engine::Camera* camera = mainCamera.Get();
    // Without a camera the fields keep their values. With the header's defaults both boundaries
    // are then 0, AdjustMovementParameters cuts horizontalRange to 0, and the ship hovers around x
    // = 0, y = 8 with no sideways sway.
    if (!camera) return;
    // The view's edges are taken at the ship's own distance along z, since a perspective view
    // widens with depth.
    const float d = std::fabs(camera->transform().position().z - transform().position().z);
    leftBoundary = camera->ViewportToWorldPoint(Vector3(0, 0.5f, d)).x + padding;
    rightBoundary = camera->ViewportToWorldPoint(Vector3(1, 0.5f, d)).x - padding;
    targetYPosition = camera->ViewportToWorldPoint(Vector3(0.5f, 0.8f, d)).y;
}

// Needs the boundaries first. With boundaries of -2 and 2 a range of 5 becomes 4, so a sway of
// half the range to each side just reaches both edges.
void Mothership::AdjustMovementParameters() {
    startPosition = Vector3((leftBoundary + rightBoundary) / 2, targetYPosition, transform().position().z);
    horizontalRange = std::min(horizontalRange, rightBoundary - leftBoundary);
}

engine::Routine Mothership::MoveToStartPosition() {
    CalculateScreenBoundaries();
    AdjustMovementParameters();
    while (engine::Distance(transform().position(), startPosition) > 0.1f) {
        transform().SetPosition(
            engine::MoveTowards(transform().position(), startPosition, initialMovementSpeed * Time::deltaTime()));
        co_await engine::NextFrame();
    }
    // The loop stops within 0.1 units, so this closes the gap. Both hover sines are 0 at
    // movementStartTime, so Update carries on from this very point without a jump.
    transform().SetPosition(startPosition);
    movementStartTime = Time::time();
    isInPosition = true;
    StartCoroutine(RotateZAxis());
    StartCoroutine(SpawnObjects());
}

// ---------------------------------------------------------------- hover, tilt, release

void Mothership::Update() {
    if (!isInPosition || isDead) return;
    const float e = Time::time() - movementStartTime;
    const float x = startPosition.x + std::sin(e * horizontalSpeed) * horizontalRange * 0.5f;
    const float y = startPosition.y + std::sin(e * verticalSpeed) * verticalMovementRange;
    if (std::isnan(x) || std::isnan(y)) {
        engine::Log::Warning("Invalid position calculated. X: {0}, Y: {1}", x, y);
        return;
    }
    const float z = transform().position().z;
    // std::clamp needs leftBoundary <= rightBoundary, which holds while the view is at least twice
    // padding wide.
    transform().SetPosition({std::clamp(x, leftBoundary, rightBoundary), y, z});
}

engine::Routine Mothership::RotateZAxis() {
    while (!isDead) {
        const float target = engine::Random::Range(rotationMinAngle, rotationMaxAngle);
        float start = transform().eulerAngles().z;
        // Angles above 180 become negative so the tilt takes the short way: from 350 to 10 it runs
        // from -10 up to 10, not back through 180.
        if (start > 180.0f) start -= 360.0f;
        float elapsed = 0;
        while (elapsed < 1.0f) {
            const float z = start + (target - start) * std::min(1.0f, elapsed / 1.0f);
            transform().SetRotation(engine::Euler(0, 0, z));
            elapsed += Time::deltaTime();
            co_await engine::NextFrame();
        }
        co_await engine::WaitForSeconds(0.1f);
    }
}

engine::Routine Mothership::SpawnObjects() {
    if (spawnObject.empty() || !spawnObject.exists()) {
        // Said once: trying again every interval would only repeat the engine's error.
        engine::Log::Error("Mothership '{0}': spawnObject names no template; it releases no small ships",
                           gameObject().name());
        co_return;
    }
    engine::Runtime& rt = gameObject().runtime();
    while (!isDead) {
        if (engine::GameObject* ship = rt.Instantiate(spawnObject, transform().position(), engine::Identity())) {
            // The engine keeps this timer, so the small ship still goes on time after Die has
            // stopped this coroutine.
            rt.Destroy(ship, SmallShipLifetime);
        }
        co_await engine::WaitForSeconds(engine::Random::Range(spawnIntervalMin, spawnIntervalMax));
    }
}

// ---------------------------------------------------------------- damage

void Mothership::OnParticleCollision(engine::GameObject&) {
    if (isDead) return;
    if (!References::PlayerController) {
        engine::Log::Warning("spaceshipController reference is null.");
        return;
    }
    TakeDamage(Hits::BulletDamage());
}

void Mothership::TakeDamage(float damage) {
    currentHealth -= damage;
    Hits::FlashHit(*this, hitEffect);
    // The isDead test keeps Die, and with it the pay, to a single run. At 100 health and 30 damage
    // a hit, the fourth hit leaves -20 and kills.
    if (currentHealth <= 0 && !isDead) Die();
}

void Mothership::Die() {
    isDead = true;
    StopAllCoroutines();
    Hits::SpawnDeathFxAt("Mothership.Die", *this);
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayMotherShipDeath);
    Hits::PayCoins("Mothership.Die", Pay);
    engine::Destroy(&gameObject());
}

}  // namespace Enemy_Systems::Mothership_Systems
