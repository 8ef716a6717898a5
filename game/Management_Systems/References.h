#pragma once
// The scene's service registry: one static slot per manager, filled when the registry is created.
#include "engine/core/Runtime.h"
#include "engine/tween/AnimationCurve.h"

// Laid out by hand: one line per namespace.
// clang-format off
namespace Enemy_Systems::Asteroid_Systems { class AsteroidManager; }
namespace Player_Systems { class PlayerController; }
namespace Effects_Systems { class EffectsManager; }
namespace Level_Systems { class WaveSpawner; class CitiesAndPopups; }
namespace Ui_Systems { class UiManager; class HomePanel; class BottomMenuButtonsManager; }
namespace Helpers { class PlayerObjectsTweener; }
namespace Treasury_Systems { class CoinsManager; class GemsManager; }
namespace Player_Booster_Systems::Mechanics { class ShieldsManager; }
namespace Audio_Systems { class BgMusicManager; class AudioManager; }
namespace Player_Booster_Systems::Ship_Systems { class ShipUpgradeManager; class ShipUpgradeImplementer; }
namespace Player_Booster_Systems::Booster_Managers { class BoosterSpritesManager; class BoosterManager; class BoosterImplementer; }
namespace Tutorial_Systems { class ButtonTutorial; }
namespace Sectors_System { class SectorManager; }
namespace Shp_Model_Upgrades { class ShipModelUpgradeManagerSounds; }
// clang-format on

namespace Management_Systems {

class GameManager;
class GameSettings;

class References : public engine::Component {
public:
    // Runs before every other component's creation step, so the slots are there from Start on.
    int ExecutionOrder() const override { return -1000; }
    void Awake() override;

    // Seconds of game time the parts that read the store or join a manager at start wait
    // after their Start (the wave progress, the wallets, the shields joining their aggregate),
    // so that every manager of the scene has set itself up by then.
    static constexpr float StartUpDelay = 0.5f;

    // The one shared ease curve of the interface motions.
    engine::AnimationCurve rectTransformCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The curve of the first registry; an identity-like curve when there is none.
    static const engine::AnimationCurve& GetTransformCurve();

    static inline engine::Ref<References> Instance{"References.Instance"};

    static inline engine::Ref<Enemy_Systems::Asteroid_Systems::AsteroidManager> AsteroidManager{
        "References.AsteroidManager"};
    static inline engine::Ref<Player_Systems::PlayerController> PlayerController{"References.PlayerController"};
    static inline engine::Ref<Effects_Systems::EffectsManager> EffectsManager{"References.EffectsManager"};
    static inline engine::Ref<Level_Systems::WaveSpawner> WaveSpawner{"References.WaveSpawner"};
    static inline engine::Ref<Ui_Systems::UiManager> UiManager{"References.UiManager"};
    static inline engine::Ref<Management_Systems::GameManager> GameManager{"References.GameManager"};
    static inline engine::Ref<Level_Systems::CitiesAndPopups> CitiesAndPopups{"References.CitiesAndPopups"};
    static inline engine::Ref<Helpers::PlayerObjectsTweener> PlayerObjectsTweener{"References.PlayerObjectsTweener"};
    static inline engine::Ref<Treasury_Systems::CoinsManager> CoinsManager{"References.CoinsManager"};
    static inline engine::Ref<Player_Booster_Systems::Mechanics::ShieldsManager> ShieldsManager{
        "References.ShieldsManager"};
    static inline engine::Ref<Management_Systems::GameSettings> GameSettings{"References.GameSettings"};
    static inline engine::Ref<Ui_Systems::HomePanel> HomePanel{"References.HomePanel"};
    static inline engine::Ref<Audio_Systems::BgMusicManager> BgMusicManager{"References.BgMusicManager"};
    static inline engine::Ref<Audio_Systems::AudioManager> AudioManager{"References.AudioManager"};
    static inline engine::Ref<Player_Booster_Systems::Ship_Systems::ShipUpgradeManager> ShipUpgradesManager{
        "References.ShipUpgradesManager"};
    static inline engine::Ref<Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer> ShipUpgradeImplementer{
        "References.ShipUpgradeImplementer"};
    static inline engine::Ref<Player_Booster_Systems::Booster_Managers::BoosterSpritesManager> BoosterSpritesManager{
        "References.BoosterSpritesManager"};
    static inline engine::Ref<Player_Booster_Systems::Booster_Managers::BoosterManager> BoosterManager{
        "References.BoosterManager"};
    static inline engine::Ref<Player_Booster_Systems::Booster_Managers::BoosterImplementer> BoosterImplementer{
        "References.BoosterImplementer"};
    static inline engine::Ref<Tutorial_Systems::ButtonTutorial> ButtonTutorial{"References.ButtonTutorial"};
    static inline engine::Ref<Sectors_System::SectorManager> SectorManager{"References.SectorManager"};
    static inline engine::Ref<Shp_Model_Upgrades::ShipModelUpgradeManagerSounds> ShipModelUpgradeManagerSounds{
        "References.ShipModelUpgradeManagerSounds"};
    static inline engine::Ref<Treasury_Systems::GemsManager> GemsManager{"References.GemsManager"};
    static inline engine::Ref<Ui_Systems::BottomMenuButtonsManager> BottomMenuButtonsManager{
        "References.BottomMenuButtonsManager"};

private:
    void FillSlots();
};

}  // namespace Management_Systems
