/*
 * Runs the beam as one coroutine that OnEnable starts and OnDisable cancels. Each active frame
 * first refreshes the target, which also turns the object and draws the line, and then tries to
 * damage it. The target and its damageable are set and cleared as a pair. That pair and
 * endSoundOwed_ are members, so that OnDisable can tidy up after a coroutine cut off at one of its
 * waits.
 */
#include "game/Player_Booster_Systems/Mechanics/LaserStrike.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Helpers/Removal.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Mechanics/Heading.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"

namespace Player_Booster_Systems::Mechanics {

using Enemy_Systems::Enemy_Structural_Classes::IDamageable;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using Management_Systems::References;

namespace {
// Grown when a query fills it, so the nearest enemy is never cut off; no allocation after.
constexpr std::size_t kInitialHits = 64;
constexpr float kBeamTolerance = 1e-4f;  // seconds
}  // namespace

// The gap is copied here, so later changes to timeBetweenBursts have no effect on this object. The
// line and the sparks are built only when none were assigned; EndBurst and UpdateTarget use the
// sparks without a check and rely on this.
void LaserStrike::Awake() {
    betweenBursts_ = timeBetweenBursts;
    hits_.assign(kInitialHits, nullptr);
    if (!laserLine) CreateLaserLine();
    if (!impactParticles) CreateImpactParticles();
    // The sparks belong to the beam: switching the laser on must not light them before there
    // is one, at the laser head or where the last beam ended.
    impactParticles->main.playOnAwake = false;
    impactParticles->Stop();
}

void LaserStrike::CreateLaserLine() {
    auto* line = gameObject().AddComponent<engine::LineRenderer>();
    line->useWorldSpace = true;
    line->SetPositionCount(2);
    line->SetEnabled(false);
    laserLine = line;
}

void LaserStrike::CreateImpactParticles() {
    engine::GameObject* child = gameObject().runtime().CreateGameObject("LaserImpact", &transform());
    auto* ps = child->AddComponent<engine::ParticleSystem>();
    ps->main.looping = true;
    ps->main.startLifetime = 0.2f;
    ps->main.startSpeed = 2.0f;
    ps->main.startSize = 0.2f;
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = 20.0f;
    ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.1f;
    impactParticles = ps;
}

// Stopping the old run first keeps two sequences from working on the same target and sound flags.
// A second call starts over at the first burst.
void LaserStrike::StartLaserSequence() {
    StopCoroutine(sequence_);
    sequence_ = StartCoroutine(FullLaserSequence());
}

// An interruption during the warm-up or the beam still owes the end sound; one in the gap between
// bursts does not, since EndBurst has already played it.
void LaserStrike::OnDisable() {
    StopCoroutine(sequence_);
    // A scene going away takes the sound sources with it: no end sound then.
    if (endSoundOwed_ && !Helpers::BeingRemoved(gameObject())) {
        Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayerLaserEnd);
    }
    endSoundOwed_ = false;
    SetLineShown(false);
    if (auto* ps = impactParticles.Get()) ps->Stop();
    currentTarget = nullptr;
    currentTargetDamageable = nullptr;
}

engine::Routine LaserStrike::FullLaserSequence() {
    for (int i = 0; i < numberOfBursts; ++i) {
        Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayerLaserStart);
        endSoundOwed_ = true;
        hasPlayedActiveSound = false;
        co_await engine::WaitForSeconds(warmupTime);
        float active = 0;
        // The sum of frame times drifts: without the tolerance a 2 s beam could take one frame more.
        while (active + kBeamTolerance < laserActiveTime) {
            if (!hasPlayedActiveSound) {
                Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayerLaserMidLoop);
                hasPlayedActiveSound = true;
            }
            UpdateTarget();
            DamageCurrentTarget();
            active += Time::deltaTime();
            co_await engine::NextFrame();
        }
        EndBurst();
        if (i < numberOfBursts - 1) co_await engine::WaitForSeconds(betweenBursts_);
    }
    // Leads to OnDisable, which stops this very coroutine, so no step of the sequence may come
    // after it.
    gameObject().SetActive(false);
}

void LaserStrike::EndBurst() {
    endSoundOwed_ = false;
    Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayerLaserEnd);
    SetLineShown(false);
    impactParticles->Stop();
    currentTarget = nullptr;
    currentTargetDamageable = nullptr;
}

bool LaserStrike::IsTargetInvalid() const {
    engine::Transform* t = currentTarget.Get();
    return !t || !t->gameObject().activeInHierarchy() || t->gameObject().destroyQueued();
}

void LaserStrike::UpdateTarget() {
    const bool hadTarget = currentTarget.IsAlive();
    if (!currentTarget || !currentTargetDamageable || IsTargetInvalid()) {
        currentTarget = nullptr;
        currentTargetDamageable = nullptr;
        if (engine::Transform* found = FindNearestEnemy()) {
            currentTarget = found;
            currentTargetDamageable = found->gameObject().GetComponent<IDamageable>();
        }
    }
    engine::ParticleSystem& particles = *impactParticles;
    if (engine::Transform* target = currentTarget.Get()) {
        if (!lineShown()) SetLineShown(true);
        AimAtTarget(*target);
        UpdateLaserLine();
        if (!hadTarget) particles.Play();
        // Set after AimAtTarget, because the created sparks are a child of the laser and turning
        // it would swing them off the target.
        particles.transform().SetPosition(target->position());
    } else {
        if (hadTarget) particles.Stop();
        SetLineShown(false);
    }
}

engine::Transform* LaserStrike::FindNearestEnemy() {
    const Vector2 here = engine::ToVector2(transform().position());
    int n = engine::Physics2D::OverlapCircle(here, targetingRadius, hits_, enemyLayer);
    // A full buffer may mean that hits were left out, so 64 hits lead to a second query with 128
    // places. The size must stay above 0: doubling an empty buffer would repeat this loop for
    // ever.
    while (n == static_cast<int>(hits_.size())) {
        hits_.assign(hits_.size() * 2, nullptr);
        n = engine::Physics2D::OverlapCircle(here, targetingRadius, hits_, enemyLayer);
    }
    engine::Transform* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* c = hits_[static_cast<std::size_t>(i)];
        if (!c || !c->gameObject().activeInHierarchy() || c->gameObject().destroyQueued()) continue;
        if (!c->gameObject().GetComponent<IDamageable>()) continue;
        // Measured to the enemy's position, not to its collider's edge, so the chosen one can lie
        // a little beyond targetingRadius. On a tie the first hit returned stays.
        const float d = engine::Distance(here, engine::ToVector2(c->transform().position()));
        if (!best || d < bestDistance) {
            best = &c->transform();
            bestDistance = d;
        }
    }
    return best;
}

// A target straight above gives an atan2 of 90 degrees and a rotation of 0; one directly to the
// right gives 0 and a rotation of -90.
void LaserStrike::AimAtTarget(engine::Transform& target) {
    const Vector2 dir = engine::ToVector2(target.position() - transform().position());
    transform().SetRotation(engine::Euler(0, 0, NoseAngle(dir)));
}

void LaserStrike::UpdateLaserLine() {
    if (IsTargetInvalid() || !lineShown()) return;
    engine::LineRenderer& line = *laserLine;
    line.SetPosition(0, transform().position());
    line.SetPosition(1, currentTarget->position());
}

// nextDamageTime carries over from one target and burst to the next, so a change of target brings
// no extra hit. With a damage rate of 3 a hit passes 5 x 3 = 15 to TakeDamage.
void LaserStrike::DamageCurrentTarget() {
    if (Time::time() < nextDamageTime) return;
    if (IsTargetInvalid()) return;
    IDamageable* d = currentTargetDamageable.Get();
    if (!d) return;
    d->TakeDamage(static_cast<float>(DamageMultiplier * References::ShipUpgradeImplementer->currentDamageRate));
    // Counted from this frame, not from the moment the hit was due: with 0.04 s frames and a 0.1 s
    // interval the hits come every 0.12 s, and a long frame is not made up for with extra hits.
    nextDamageTime = Time::time() + damageInterval;
}

bool LaserStrike::lineShown() const {
    const engine::LineRenderer* line = laserLine.Get();
    return line && line->enabled();
}

void LaserStrike::SetLineShown(bool shown) {
    if (auto* line = laserLine.Get()) line->SetEnabled(shown);
}

}  // namespace Player_Booster_Systems::Mechanics
