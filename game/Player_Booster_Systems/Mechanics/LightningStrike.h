#pragma once
// The lightning strike booster: while on, it strikes a random enemy inside a box around it
// every minTimeBetweenStrikes..maxTimeBetweenStrikes seconds of game time with one of its
// prepared bolts, damaging the enemy under the bolt's end point.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Collider2D;
class LightningBolt;
}  // namespace engine

namespace Player_Booster_Systems::Mechanics {

class LightningStrike : public engine::Component {
public:
    static constexpr int DamageMultiplier = 5;  // times the ship's damage rate, per strike

    std::vector<engine::Ref<engine::LightningBolt>> lightningBolts;
    engine::Vector2 detectionSize{10, 10};  // world units, the whole box
    engine::Vector2 detectionOffset{0, 0};
    int maxEnemies = 20;
    engine::LayerMask enemyLayer;
    float minTimeBetweenStrikes = 0;  // seconds; set in the scene
    float maxTimeBetweenStrikes = 0;

    float lastStrikeTime = 0;
    float currentStrikeDelay = 0;
    bool isInitialized = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override { DetectAndStrikeEnemies(); }

    void DetectAndStrikeEnemies();
    engine::LightningBolt* GetRandomActiveBolt();
    void StrikeLightning(engine::Vector2 targetPosition, engine::LightningBolt* bolt);
    void UpdateStrikeDelay();

private:
    std::vector<engine::Collider2D*> buffer_;
    std::vector<engine::LightningBolt*> active_;  // scratch for the bolt pick
};

}  // namespace Player_Booster_Systems::Mechanics
