/*
 * Copies upgrade values from the manager into plain members that other code can read without a
 * lookup. All are synced on enabling and again at Start, then one at a time as purchases are
 * announced. Without a manager the members keep what they had.
 */
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/physics/ParticleSystem.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"

namespace Player_Booster_Systems::Ship_Systems {

using Management_Systems::References;

void ShipUpgradeImplementer::OnEnable() { SyncAllUpgrades(); }

// Syncs again because loading the levels raises no event: a value read in OnEnable before the
// manager had loaded them would otherwise stay until that upgrade is next bought.
void ShipUpgradeImplementer::Start() {
    if (auto* manager = References::ShipUpgradesManager.Get()) {
        listener_ = manager->OnUpgradeApplied.AddListener(
            *this, [this](ShipUpgradeType type, int level) { HandleUpgrade(type, level); });
    }
    SyncAllUpgrades();
}

void ShipUpgradeImplementer::OnDestroy() {
    if (auto* manager = References::ShipUpgradesManager.Get(); manager && listener_ != 0) {
        manager->OnUpgradeApplied.RemoveListener(listener_);
    }
    listener_ = 0;
}

void ShipUpgradeImplementer::SyncAllUpgrades() {
    // Relies on the enum's values running from 0 to ShipUpgradeTypeCount - 1 without gaps.
    for (int i = 0; i < ShipUpgradeTypeCount; ++i) UpdateSpecificUpgrade(static_cast<ShipUpgradeType>(i));
}

void ShipUpgradeImplementer::UpdateSpecificUpgrade(ShipUpgradeType type) {
    auto* manager = References::ShipUpgradesManager.Get();
    if (!manager) return;
    const float v = manager->GetUpgradeValue(type);
    switch (type) {
        case ShipUpgradeType::AimSpeed: currentAimSpeed = v; break;
        case ShipUpgradeType::DamageRate:
            // Checked data keeps v small; the guard keeps a bad config from overflowing the cast.
            if (std::isfinite(v) && std::fabs(v) < 2.0e9f) currentDamageRate = engine::RoundToInt(v);
            break;
        case ShipUpgradeType::FireRate:
            currentFireRate = v;
            UpdateParticleSystem();
            break;
        case ShipUpgradeType::HealFactor: currentHealFactor = v; break;
        case ShipUpgradeType::PdcCount:
        case ShipUpgradeType::CriticalChance: break;
    }
}

// The manager raises the stored level before it raises the event, so the value read here already
// belongs to the new level.
void ShipUpgradeImplementer::HandleUpgrade(ShipUpgradeType type, int) { UpdateSpecificUpgrade(type); }

void ShipUpgradeImplementer::UpdateParticleSystem() {
    for (const auto& ref : mainShooterPs) {
        if (engine::ParticleSystem* ps = ref.Get()) ps->main.simulationSpeed = currentFireRate;
    }
}

}  // namespace Player_Booster_Systems::Ship_Systems
