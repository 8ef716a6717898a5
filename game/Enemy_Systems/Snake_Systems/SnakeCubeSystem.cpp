/*
 * Drives a snake whose segments replay the path of a leader point. Start measures the view, makes
 * the segments and seeds positionHistory. Each FixedUpdate then moves the leader, records its
 * position with the time, and places every segment by looking up where the leader was a set delay
 * ago. A segment's index in cubes sets its delay, so removing one shifts those behind it forward.
 * The snake removes itself with its last segment, and OnDestroy takes any remaining segments
 * along.
 */
#include "game/Enemy_Systems/Snake_Systems/SnakeCubeSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/Enemy_Systems/Snake_Systems/SnakeParentTag.h"
#include "game/Enemy_Systems/Snake_Systems/SnakePart.h"

namespace Enemy_Systems::Snake_Systems {

using engine::Quaternion;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {

// Positive degrees turn counterclockwise: (1, 0) by 90 becomes (0, 1).
Vector2 Rotated(Vector2 v, float degrees) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Holds `v` inside [lo, hi] and turns `direction` back inside at the edge it meets.
void Bounce(float& v, float& direction, float lo, float hi) {
    // fabs sets the sign instead of flipping it, so a direction that already points inside stays
    // that way. With lo = -8, v = -8.3 and direction -0.6 become -8 and 0.6.
    if (v < lo) {
        v = lo;
        direction = std::fabs(direction);
    } else if (v > hi) {
        v = hi;
        direction = -std::fabs(direction);
    }
}

// Forward on world +z, up along `up`: how the leader and the segments face their course.
Quaternion Facing(Vector3 up) { return engine::LookRotation(Vector3(0, 0, 1), up); }

}  // namespace

// ---------------------------------------------------------------- start and end

void SnakeCubeSystem::OnEnable() { mainCamera = engine::Camera::main(); }

void SnakeCubeSystem::Start() {
    if (!mainCamera) return GiveUp("there is no main camera");
    CalculateScreenBounds();
    InitializeSnake();
    if (cubes.empty()) return;  // InitializeSnake has said why
    ScheduleNextDirectionChange();
    // Starts with no turn pending; the default target of (0, 0) would draw the direction toward
    // zero until the first change.
    targetMoveDirection = moveDirection;
    positionHistory.emplace_back(transform().position(), Time::time());
    mainCamera = engine::Camera::main();
}

void SnakeCubeSystem::GiveUp(const char* why) {
    engine::Log::Error("SnakeCubeSystem '{0}': {1}; the snake removes itself", gameObject().name(), why);
    engine::Destroy(&gameObject());
}

void SnakeCubeSystem::CalculateScreenBounds() {
    // The top right corner in world units. ClampPositionToScreen mirrors it for the left and
    // bottom edges, which fits a view centred on x = 0, y = 0. It is measured once, in Start.
    const Vector3 corner = mainCamera->ScreenToWorldPoint(
        Vector3(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0));
    screenBounds = {corner.x, corner.y};
}

void SnakeCubeSystem::InitializeSnake() {
    auto* marker = engine::FindFirstObjectByType<SnakeParentTag>();
    if (!marker) return GiveUp("the scene has no active SnakeParentTag object");
    if (cubePrefab.empty() || !cubePrefab.exists()) {
        return GiveUp(cubePrefab.empty() ? "cubePrefab is not set" : "cubePrefab names no template");
    }
    engine::Runtime& rt = gameObject().runtime();
    const Vector3 at = transform().position();
    // The segments all start on one point and spread out because each waits for its own delay. If
    // one cannot be made the loop ends, and the snake goes on with those it has.
    for (int i = 1; i <= initialCubeCount; ++i) {
        engine::GameObject* copy = rt.Instantiate(cubePrefab, at, engine::Identity(), &marker->transform());
        if (!copy) break;  // the engine has said why
        auto* part = copy->GetComponent<SnakePart>();
        if (!part) {
            // The copy never enters cubes, so OnDestroy would not find it; it has to go here.
            engine::Destroy(copy);
            break;
        }
        part->owner = this;
        // Each segment gets the full maxHealth, not a share of it.
        part->Initialize(maxHealth, engine::WhileAlive(this, &SnakeCubeSystem::OnCubeDeath));
        cubes.emplace_back(part);
    }
    if (cubes.empty()) GiveUp("no segment was made (initialCubeCount, or cubePrefab without a SnakePart)");
}

void SnakeCubeSystem::OnDestroy() {
    // The segments live elsewhere in the scene; they go with their snake.
    std::vector<PartRef> parts = std::move(cubes);
    // A moved-from vector has no promised contents; clearing it makes IndexOf return -1 for any
    // late report.
    cubes.clear();
    for (const PartRef& p : parts) {
        if (SnakePart* part = p.Get()) {
            part->owner = nullptr;
            engine::Destroy(&part->gameObject());
        }
    }
}

// ---------------------------------------------------------------- segments

int SnakeCubeSystem::IndexOf(const SnakePart& part) const {
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        if (cubes[i].Get() == &part) return static_cast<int>(i);
    }
    // Callers take -1 as already removed and return, so a second report of the same segment
    // changes nothing.
    return -1;
}

void SnakeCubeSystem::OnCubeDeath(SnakePart& part) {
    if (isDestroying) return;
    const int i = IndexOf(part);
    if (i < 0) return;
    if (i == 0) {
        // The leader jumps onto the next segment still there.
        for (std::size_t n = 1; n < cubes.size(); ++n) {
            SnakePart* next = cubes[n].Get();
            if (!next || next->gameObject().destroyQueued()) continue;
            // Only the position jumps. Direction and smoothing state carry on, and the old history
            // stays, so the segments still follow the course already recorded.
            transform().SetPosition(next->transform().position());
            break;
        }
    }
    RemoveCube(part);
}

void SnakeCubeSystem::RemoveCube(SnakePart& part) {
    isDestroying = true;
    // Resets the flag on every way out, the early return included. While it is set, OnCubeDeath
    // and FixedUpdate do nothing.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{isDestroying};
    const int i = IndexOf(part);
    if (i < 0) return;
    // Off the list before it is destroyed, so OnCubeGone would no longer find it. Segments behind
    // it drop one index and aim at a point one delay step nearer the leader.
    cubes.erase(cubes.begin() + i);
    part.owner = nullptr;
    engine::Destroy(&part.gameObject());
    if (cubes.empty()) engine::Destroy(&gameObject());
}

void SnakeCubeSystem::OnCubeGone(SnakePart& part) {
    const int i = IndexOf(part);
    if (i < 0) return;
    // The segment is already on its way out, so only the list changes. The leader does not jump
    // here, even when the head is lost.
    cubes.erase(cubes.begin() + i);
    if (cubes.empty()) engine::Destroy(&gameObject());
}

// ---------------------------------------------------------------- movement

void SnakeCubeSystem::ScheduleNextDirectionChange() {
    nextDirectionChangeTime = Time::time() + engine::Random::Range(intervalMin, intervalMax);
}

void SnakeCubeSystem::FixedUpdate() {
    if (isDestroying || cubes.empty()) return;
    // The leader goes first: it adds this step's point, and UpdateSnakeBody needs a history that
    // is not empty.
    MoveLeaderPoint();
    UpdateSnakeBody();
}

Vector3 SnakeCubeSystem::ClampPositionToScreen(Vector3 p) {
    // Only the direction flips: the target direction stays, so the snake turns back toward it.
    const float bx = screenBounds.x, by = screenBounds.y;
    // With screenBounds (9, 5) and the default margins the leader stays within -8 to 8 across and
    // -3 to 3 up and down.
    Bounce(p.x, moveDirection.x, screenPadding - bx, bx - screenPadding);
    Bounce(p.y, moveDirection.y, bottomOffset - by, by - topOffset);
    return p;
}

void SnakeCubeSystem::MoveLeaderPoint() {
    const float dt = Time::deltaTime();
    const float clock = Time::time();
    waveTime += dt * waveProgressionSpeed;
    if (clock >= nextDirectionChangeTime) {
        // Half of maxTurnAngle to each side: 45 allows -22.5 to 22.5 degrees from the current
        // direction.
        const float a = engine::Random::Range(-maxTurnAngle / 2, maxTurnAngle / 2);
        targetMoveDirection = engine::Normalized(Rotated(moveDirection, a));
        ScheduleNextDirectionChange();
    }
    // Smoothing between two unit vectors shortens the result, so it is normalized again to keep
    // moveSpeed a true speed.
    moveDirection = engine::Normalized(
        Smooth(moveDirection, targetMoveDirection, directionSmoothVelocity, directionSmoothTime, NoTopSpeed, dt));
    const float s = primaryWaveAmplitude * std::sin(waveTime * primaryWaveFrequency) +
                    secondaryWaveAmplitude * std::sin(waveTime * secondaryWaveFrequency);
    // (-y, x) is square to the course: heading right, (1, 0), the sway moves along (0, 1).
    currentWaveOffset = Smooth(currentWaveOffset, s * Vector2(-moveDirection.y, moveDirection.x), waveOffsetVelocity,
                               directionSmoothTime, NoTopSpeed, dt);
    const Vector3 position = transform().position();
    // The first part is a speed times dt, 0.1 units at a step of 0.02 s; the sway is a distance
    // already and takes no dt.
    const Vector2 push = moveDirection * moveSpeed * dt + currentWaveOffset;
    const Vector3 target(position.x + push.x, position.y + push.y, position.z);
    Vector3 p = Smooth(position, target, positionSmoothVelocity, directionSmoothTime, moveSpeed, dt);
    // The speed floor. A smoothed velocity of (1, 0) is raised to (3, 0), and the step is taken
    // again from the old position.
    if (engine::Magnitude(positionSmoothVelocity) < minMoveSpeed) {
        positionSmoothVelocity = engine::Normalized(positionSmoothVelocity) * minMoveSpeed;
        p = position + positionSmoothVelocity * dt;
    }
    // Clamped before it is stored and recorded, so the segments follow the bounced course.
    p = ClampPositionToScreen(p);
    transform().SetPosition(p);
    if (engine::Magnitude(moveDirection) > 0.001f) {
        const Quaternion wanted = Facing(Vector3(-moveDirection.x, -moveDirection.y, 0));
        // With the default rotationSpeed this allows 500 degrees per second, or 10 in a step of
        // 0.02 s.
        transform().SetRotation(engine::RotateTowards(transform().rotation(), wanted, rotationSpeed * 100.0f * dt));
    }
    positionHistory.emplace_back(p, clock);
    // Five segments at spacing 1.5 and speed 5 reach back 1.5 s; the extra second keeps points
    // older than the last delay to interpolate from. moveSpeed must be above 0, here and in
    // delayStep.
    const float span = cubeSpacing * static_cast<float>(cubes.size()) / moveSpeed + 1.0f;
    std::size_t old = 0;
    while (old < positionHistory.size() && positionHistory[old].time < clock - span) ++old;
    positionHistory.erase(positionHistory.begin(), positionHistory.begin() + static_cast<std::ptrdiff_t>(old));
}

void SnakeCubeSystem::UpdateSnakeBody() {
    const float dt = Time::deltaTime();
    const float clock = Time::time();
    const float delayStep = cubeSpacing / moveSpeed;
    const std::size_t newest = positionHistory.size() - 1;
    // Delays grow with the index, so each segment's point lies at or before the last one's:
    // the backward search resumes where the previous segment's stopped.
    std::size_t from = newest;
    Vector3 prev = transform().position();
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        SnakePart* part = cubes[i].Get();
        if (!part) continue;
        const float delayed = clock - static_cast<float>(i + 1) * delayStep;
        std::size_t j = from;
        while (j > 0 && positionHistory[j].time > delayed) --j;
        // The segment stays put until the history is as old as its delay: with the defaults 0.3 s
        // for the first, 0.6 s for the second.
        if (positionHistory[j].time > delayed) continue;  // nothing that old yet
        from = j;
        // No point follows the newest, so b would lie past the end. This happens with cubeSpacing
        // 0, where delayed equals clock.
        if (j == newest) continue;
        const PathPoint& a = positionHistory[j];
        const PathPoint& b = positionHistory[j + 1];
        const float gap = b.time - a.time;
        // Between points at 10.00 and 10.02 a delayed time of 10.015 gives 0.75. Two points with
        // the same time would divide by 0, so the later one is used.
        const float u = gap > 0 ? engine::Mathf::Clamp01((delayed - a.time) / gap) : 1.0f;
        const Vector3 target = a.position + (b.position - a.position) * u;
        engine::Transform& t = part->transform();
        // Capped at moveSpeed, so a segment travels to a distant target over several steps instead
        // of jumping there.
        t.SetPosition(engine::MoveTowards(t.position(), target, moveSpeed * dt));
        // Points from the segment ahead, or the leader for the first one, back to this target;
        // Facing(-d) turns the up axis toward the one ahead.
        const Vector3 d = engine::Normalized(target - prev);
        if (engine::SqrMagnitude(d) >= 1e-10f) {
            // A share of the remaining turn, not a fixed angle: 5 * 0.02 * 5 = 0.5 halves it each
            // step.
            t.SetRotation(engine::Lerp(t.rotation(), Facing(-d), rotationSpeed * dt * 5.0f));
        }
        prev = t.position();
    }
}

}  // namespace Enemy_Systems::Snake_Systems
