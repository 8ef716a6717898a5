#pragma once
// The six ship upgrades: their stored levels, the purchase with coins, and the panel's buttons.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeType.h"
#include "game/Player_Booster_Systems/Ship_Systems/UpgradeConfig.h"

namespace Player_Booster_Systems::Ship_Systems {

class UpgradeButton;

class ShipUpgradeManager : public engine::Component {
public:
    static constexpr const char* SaveKeyPrefix = "ShipUpgrade_";

    std::vector<UpgradeConfig> upgradeConfigs;
    std::vector<engine::Ref<UpgradeButton>> upgradeButtons;
    // Raised after each purchased level, with the type and its new level.
    engine::Event<ShipUpgradeType, int> OnUpgradeApplied;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    UpgradeConfig* GetUpgradeConfig(ShipUpgradeType type);
    UpgradeButton* GetUpgradeButton(ShipUpgradeType type) const;
    // The config's value; 1 for a type without a config.
    float GetUpgradeValue(ShipUpgradeType type) const;
    void OnUpgradeButtonClicked(ShipUpgradeType type);
    void UpdateButtonStates();
    void LoadUpgradeLevels();
    void SaveUpgradeLevel(ShipUpgradeType type);
    void InitializeButtons();

    static std::string SaveKey(ShipUpgradeType type);

private:
    const UpgradeConfig* FindConfig(ShipUpgradeType type) const;

    int coinsListener_ = 0;
};

}  // namespace Player_Booster_Systems::Ship_Systems
