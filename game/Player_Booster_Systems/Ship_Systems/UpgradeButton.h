#pragma once
// One button of the upgrades panel: its texts, its bar colours and its interactable state.
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeType.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Player_Booster_Systems::Ship_Systems {

class UpgradeButton : public engine::Component {
public:
    using Callback = std::function<void(ShipUpgradeType)>;

    bool isTutorialBtn = false;
    ShipUpgradeType upgradeType = ShipUpgradeType::AimSpeed;
    std::string upgradeName;
    engine::Ref<engine::Text> nameText{"UpgradeButton.nameText"};
    engine::Ref<engine::Text> costText{"UpgradeButton.costText"};
    engine::Ref<engine::Text> levelText{"UpgradeButton.levelText"};
    engine::Ref<engine::Button> button{"UpgradeButton.button"};
    engine::Ref<engine::GameObject> highlighter{"UpgradeButton.highlighter"};
    engine::Ref<engine::Image> blueBar{"UpgradeButton.blueBar"};
    engine::Ref<engine::Text> blueBarText{"UpgradeButton.blueBarText"};
    engine::Color normalColor = engine::Color::Hex(0x24305E);
    engine::Color highlightedColor = engine::Color::Hex(0x9CFF3C);
    engine::Color normalTxtColor = engine::Color::Hex(0x5B6894);
    engine::Color highlightedTxtColor = engine::Color::Hex(0x04060F);
    Callback onUpgradeClicked;

    void Awake() override;

    // Bound to the button's click in the scene.
    void OnClicked();
    void Initialize(int currentLevel, int maxLevel, float cost, Callback callback);
    void UpdateDisplay(int currentLevel, int maxLevel, float cost);
    void SetInteractable(bool interactable);
    // What the editor does when a field changes: default name, object name, name text.
    void OnValidate();
};

}  // namespace Player_Booster_Systems::Ship_Systems
