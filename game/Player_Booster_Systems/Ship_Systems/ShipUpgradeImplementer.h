#pragma once
// The ship's current values, computed from the upgrade levels; the guns, the enemies, the
// shields and the boosters read them.
#include <vector>

#include "engine/core/Runtime.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeType.h"

namespace engine {
class ParticleSystem;
}

namespace Player_Booster_Systems::Ship_Systems {

class ShipUpgradeImplementer : public engine::Component {
public:
    // The main shooters' particle systems; their simulation speed is the fire rate.
    std::vector<engine::Ref<engine::ParticleSystem>> mainShooterPs;

    // 0 until the first computation (and for good without the upgrade manager).
    float currentAimSpeed = 0;
    int currentDamageRate = 0;
    float currentFireRate = 0;
    float currentHealFactor = 0;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void SyncAllUpgrades();
    void UpdateSpecificUpgrade(ShipUpgradeType type);
    // The purchase event's listener; the level itself is read from the manager.
    void HandleUpgrade(ShipUpgradeType type, int newLevel);
    void UpdateParticleSystem();

private:
    int listener_ = 0;
};

}  // namespace Player_Booster_Systems::Ship_Systems
