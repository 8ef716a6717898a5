/*
 * Searches the scene for its managers by type and keeps the results in static slots, so other code
 * can reach them without a search of its own. Awake claims the shared instance, then has FillSlots
 * refresh the slots through the Fill template. GetTransformCurve reads the claimed instance and
 * falls back to a straight line when there is none. The header only forward declares the managers;
 * the includes here supply the full types.
 */
#include "game/Management_Systems/References.h"

#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/BgMusicManager.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Enemy_Systems/Asteroid_Systems/AsteroidManager.h"
#include "game/Helpers/PlayerObjectsTweener.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/GameSettings.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterImplementer.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSpritesManager.h"
#include "game/Player_Booster_Systems/Mechanics/ShieldsManager.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeManager.h"
#include "game/Player_Systems/PlayerController.h"
#include "game/Sectors_System/SectorManager.h"
#include "game/Shp_Model_Upgrades/ShipModelUpgradeManagerSounds.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Treasury_Systems/GemsManager.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"
#include "game/Ui_Systems/HomePanel.h"
#include "game/Ui_Systems/UiManager.h"

namespace Management_Systems {

void References::Awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance.Get() != this) {
        // A second registry goes away at the end of the frame, but still refreshes the slots.
        engine::Destroy(&gameObject());
    }
    // Runs for a duplicate too: the slots are static, so a registry arriving with a new scene
    // refreshes them with what is found then, although Instance keeps the first one.
    FillSlots();
}

const engine::AnimationCurve& References::GetTransformCurve() {
    // Static because the method returns a reference: a plain local curve would be gone by the time
    // the caller reads it.
    static const engine::AnimationCurve fallback = engine::AnimationCurve::Linear(0, 0, 1, 1);
    if (References* r = Instance.Get()) return r->rectTransformCurve;
    return fallback;
}

// T is deduced from the slot, so the search cannot ask for another type than the slot holds. The
// assignment is unconditional and replaces whatever an earlier fill left.
template <class T>
static void Fill(engine::Ref<T>& slot) {
    slot = engine::FindFirstObjectByType<T>();
}

// A slot added to the header needs its own line here, or this refresh passes it by.
void References::FillSlots() {
    Fill(AsteroidManager);
    Fill(PlayerController);
    Fill(EffectsManager);
    Fill(WaveSpawner);
    Fill(UiManager);
    Fill(GameManager);
    Fill(CitiesAndPopups);
    Fill(PlayerObjectsTweener);
    Fill(CoinsManager);
    Fill(ShieldsManager);
    Fill(GameSettings);
    Fill(HomePanel);
    Fill(BgMusicManager);
    Fill(AudioManager);
    Fill(ShipUpgradesManager);
    Fill(ShipUpgradeImplementer);
    Fill(BoosterSpritesManager);
    Fill(BoosterManager);
    Fill(BoosterImplementer);
    Fill(ButtonTutorial);
    Fill(SectorManager);
    Fill(ShipModelUpgradeManagerSounds);
    Fill(GemsManager);
    Fill(BottomMenuButtonsManager);
}

}  // namespace Management_Systems
