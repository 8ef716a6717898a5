#pragma once
// The snake: its own object is the leader point, which wanders in the physics step (random
// turns, a two-sine sway, a speed floor, a bounce box) and records its course; the segments
// live under the scene's SnakeParentTag object and follow that course at fixed delays.
// Distances are world units, times seconds of game time, angles degrees.
#include <limits>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class Camera;
}

namespace Enemy_Systems::Snake_Systems {

class SnakePart;

class SnakeCubeSystem : public engine::Component {
public:
    struct PathPoint {
        engine::Vector3 position{0, 0, 0};
        float time = 0;
        PathPoint() = default;
        PathPoint(engine::Vector3 position_, float time_) : position(position_), time(time_) {}
    };
    using PartRef = engine::Ref<SnakePart>;

    engine::TemplateRef cubePrefab;
    int initialCubeCount = 5;
    float cubeSpacing = 1.5f;
    float moveSpeed = 5.0f;
    float maxHealth = 100.0f;
    float screenPadding = 1.0f;
    float intervalMin = 1.0f;
    float intervalMax = 3.0f;
    float maxTurnAngle = 45.0f;
    float topOffset = 2.0f;
    float bottomOffset = 2.0f;
    float rotationSpeed = 5.0f;
    float primaryWaveAmplitude = 1.0f;
    float primaryWaveFrequency = 1.0f;
    float secondaryWaveAmplitude = 0.3f;
    float secondaryWaveFrequency = 2.5f;
    float waveProgressionSpeed = 2.0f;
    float directionSmoothTime = 0.3f;
    float minMoveSpeed = 3.0f;

    std::vector<PartRef> cubes;              // head first
    std::vector<PathPoint> positionHistory;  // oldest first
    engine::Vector2 moveDirection{1, 0};
    engine::Vector2 targetMoveDirection{0, 0};
    engine::Vector2 screenBounds{0, 0};
    float nextDirectionChangeTime = 0;
    bool isDestroying = false;
    float waveTime = 0;
    engine::Vector2 directionSmoothVelocity{0, 0};
    engine::Vector3 positionSmoothVelocity{0, 0, 0};
    engine::Vector2 currentWaveOffset{0, 0};
    engine::Vector2 waveOffsetVelocity{0, 0};
    engine::Ref<engine::Camera> mainCamera{"SnakeCubeSystem.mainCamera"};

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void OnCubeDeath(SnakePart& part);
    void RemoveCube(SnakePart& part);
    // A segment destroyed by something else (the outer bounds): it leaves the list, and the
    // snake goes with its last segment so the wave can end.
    void OnCubeGone(SnakePart& part);
    engine::Vector3 ClampPositionToScreen(engine::Vector3 position);
    void InitializeSnake();
    void CalculateScreenBounds();
    void ScheduleNextDirectionChange();
    void MoveLeaderPoint();
    void UpdateSnakeBody();

    // One critically damped step from `current` toward `target`; `velocity` is its state.
    // A `maxSpeed` of infinity means no top speed.
    template <class V>
    static V Smooth(V current, V target, V& velocity, float smoothTime, float maxSpeed, float dt);

    static constexpr float NoTopSpeed = std::numeric_limits<float>::infinity();

private:
    // Logs why the snake cannot start and removes it, so it never holds its wave.
    void GiveUp(const char* why);
    int IndexOf(const SnakePart& part) const;
};

template <class V>
V SnakeCubeSystem::Smooth(V current, V target, V& velocity, float smoothTime, float maxSpeed, float dt) {
    const float t = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2.0f / t;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    const float maxChange = maxSpeed * t;
    const float length = engine::Magnitude(change);
    if (length > maxChange) change = change / length * maxChange;
    const V shifted = current - change;
    const V temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    V out = shifted + (change + temp) * k;
    if (glm::dot(target - current, out - target) > 0) {
        out = target;
        velocity = V(0);
    }
    return out;
}

}  // namespace Enemy_Systems::Snake_Systems
