/*
 * Picks the nearest enemy at intervals, turns the mounts toward it every frame and keeps emitters
 * and sound in step with whether there is something to shoot. Update runs the chain: the fire lock
 * first, then the timed search that sets currentTarget, then HandleTargeting, which aims and fires
 * or stops. isAutoFiring turns these per-frame calls into single starts and stops. Pause and
 * resume enter from outside through StopAllFiringParticles and PlayAllFiringParticles.
 */
#include "game/Player_Systems/PlayerController.h"

#include <cmath>
#include <limits>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Systems/TurnStep.h"

namespace Player_Systems {

using engine::ParticleSystem;
using engine::Time;
using Management_Systems::References;

namespace {

// A target that is being destroyed this frame counts as gone already.
bool Targetable(const engine::GameObject& g) { return g.activeInHierarchy() && !g.destroyQueued(); }

}  // namespace

void PlayerController::Start() {
    for (const auto& ref : allFiringParticles) {
        if (ParticleSystem* ps = ref.Get()) {
            ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
            ps->gameObject().SetActive(true);
        }
    }
    References::BgMusicManager->PlayTrack(Audio_Systems::TrackType::Battle);
    nextTargetUpdateTime = Time::time();
}

void PlayerController::Update() {
    // While locked, the search time is not moved on, so after a lock longer than the interval the
    // first free frame searches at once.
    if (References::GameManager->cannotFire) {
        StopAutoFiring();
        return;
    }
    const float now = Time::time();
    if (now >= nextTargetUpdateTime) {
        FindNearestEnemy();
        nextTargetUpdateTime = now + targetUpdateInterval;
    }
    HandleTargeting();
}

// Squared distances rank the same as real ones and save the root: offsets (3, 4) and (0, 6) give
// 25 and 36, so the first wins. Depth is ignored.
void PlayerController::FindNearestEnemy() {
    const engine::Vector3 origin = rayPoint->position();
    const int count = engine::Physics2D::OverlapCircle({origin.x, origin.y}, targetingRadius, hits_, enemyLayer);
    float best = std::numeric_limits<float>::max();
    engine::Collider2D* candidate = nullptr;
    for (int i = 0; i < count; ++i) {
        engine::Collider2D* hit = hits_[static_cast<std::size_t>(i)];
        if (!hit || !Targetable(hit->gameObject())) continue;
        const engine::Vector3 p = hit->transform().position();
        const float dx = p.x - origin.x, dy = p.y - origin.y;
        const float d2 = dx * dx + dy * dy;
        if (d2 < best) {  // strictly: of two equal distances the earlier hit stays
            best = d2;
            candidate = hit;
        }
    }
    // With nothing in range the old target is dropped too, even if it is still alive.
    currentTarget = candidate ? &candidate->transform() : nullptr;
}

void PlayerController::HandleTargeting() {
    const engine::Transform* target = currentTarget.Get();
    // The target can die or be switched off between two searches, so it is checked every frame;
    // the guns then rest until a search finds another.
    if (!target || !Targetable(target->gameObject())) {
        StopAutoFiring();
        return;
    }
    AimAtTarget();
    StartAutoFiring();
}

void PlayerController::AimAtTarget() {
    const engine::Transform* target = currentTarget.Get();
    if (!target) return;
    rotationSpeed = References::ShipUpgradeImplementer->currentAimSpeed;
    const float factor = TurnFactor(rotationSpeed, Time::deltaTime());
    const engine::Vector3 goal = target->position();
    for (const auto& ref : shipAnchors) {
        engine::Transform* anchor = ref.Get();
        if (!anchor) continue;
        const engine::Vector3 at = anchor->position();
        engine::Vector2 d(goal.x - at.x, goal.y - at.y);
        const float length = engine::Magnitude(d);
        // A mount sitting on the target has no direction; the zero vector avoids dividing by a
        // length near zero.
        d = length > 0.00001f ? d / length : engine::Vector2(0.0f, 0.0f);
        // The mount's local up points at the target: 0 straight above, -90 to the right.
        const float angle = std::atan2(d.y, d.x) * 57.29578f - 90.0f;
        TurnToward(*anchor, angle, factor);
    }
}

void PlayerController::StartAutoFiring() {
    // Called every frame that has a target; the flag stops repeat calls, so sound and emitters are
    // not restarted each time.
    if (isAutoFiring || References::GameManager->cannotFire) return;
    isAutoFiring = true;
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayShootingSound, true);
    // A restart within a pending DelayedAutoFiring, or of systems that still play, keeps the
    // bullets already in flight.
    const bool keepBullets = lastDelayedStop_.IsRunning();
    for (const auto& ref : allFiringParticles) {
        ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        ps->gameObject().SetActive(true);
        if (!keepBullets && !ps->IsPlaying()) ps->Clear(true);
        ps->Play(true);
    }
}

void PlayerController::StopAutoFiring() {
    if (!isAutoFiring) return;
    isAutoFiring = false;
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayShootingSound, false);
    StopAllFiringParticles();
}

// Also called without StopAutoFiring, so it clears the flag and stops the sound itself.
void PlayerController::StopAllFiringParticles() {
    isAutoFiring = false;
    for (const auto& ref : allFiringParticles) {
        ParticleSystem* ps = ref.Get();
        if (ps && ps->IsPlaying()) ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    }
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayShootingSound, false);
    // An inactive controller cannot start routines; its flag is clear already.
    if (isActiveAndEnabled()) lastDelayedStop_ = StartCoroutine(DelayedAutoFiring());
}

// isAutoFiring is left alone: if it is clear, the next Update with a live target goes through
// StartAutoFiring, which brings the sound back.
void PlayerController::PlayAllFiringParticles() {
    if (References::GameManager->cannotFire) return;
    for (const auto& ref : allFiringParticles) {
        ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        ps->gameObject().SetActive(true);
        ps->Clear(true);
        ps->Play(true);
    }
}

engine::Routine PlayerController::DelayedAutoFiring() {
    co_await engine::WaitForSeconds(0.1f);
    // If firing restarted during the wait, this clears the flag again; the next frame with a
    // target then repeats StartAutoFiring, which does not clear systems that still play.
    isAutoFiring = false;
}

}  // namespace Player_Systems
