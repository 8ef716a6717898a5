#pragma once
// The mothership: flies to a hover point near the top of the view, hovers on two sines, tilts
// at random and releases small ships at the scene's top level until it dies; pays 100 coins.
// Distances are world units, times seconds of game time, angles degrees.
#include "engine/core/Runtime.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/EnemyBase.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"

namespace engine {
class Camera;
}

namespace Enemy_Systems::Mothership_Systems {

class Mothership : public Enemy_Structural_Classes::EnemyBase, public Enemy_Structural_Classes::IDamageable {
public:
    float horizontalSpeed = 2.0f;        // radians per second
    float horizontalRange = 5.0f;        // full width of the sway
    float verticalMovementRange = 0.5f;  // amplitude
    float verticalSpeed = 0.5f;          // radians per second
    float initialMovementSpeed = 3.0f;
    float targetYPosition = 8.0f;
    float rotationMinAngle = -15.0f;
    float rotationMaxAngle = 15.0f;
    float maxHealth = 100.0f;
    float currentHealth = 0;
    engine::TemplateRef spawnObject;
    float spawnIntervalMin = 0;  // 0 makes a small ship every frame: templates set real values
    float spawnIntervalMax = 0;
    engine::Vector3 startPosition{0, 0, 0};
    bool isDead = false;
    bool isInPosition = false;
    float movementStartTime = 0;
    engine::Ref<Effects_Systems::HitEffect> hitEffect{"Mothership.hitEffect"};
    float leftBoundary = 0;
    float rightBoundary = 0;
    float padding = 0.5f;
    engine::Ref<engine::Camera> mainCamera{"Mothership.mainCamera"};

    // Seconds a small ship lives, whatever happens to it.
    static constexpr float SmallShipLifetime = 10.0f;
    static constexpr int Pay = 100;

    void Start() override;
    void Update() override;
    void OnParticleCollision(engine::GameObject& particleSystemObject) override;

    void TakeDamage(float damage) override;
    void Die();
    void CalculateScreenBoundaries();
    void AdjustMovementParameters();

    engine::Routine MoveToStartPosition();
    engine::Routine RotateZAxis();
    engine::Routine SpawnObjects();
};

}  // namespace Enemy_Systems::Mothership_Systems
