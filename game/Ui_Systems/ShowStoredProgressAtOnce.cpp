/*
 * Runs the home panel's three sync methods in Start, then sets the city name and picture from the
 * level they have loaded.
 */
#include "game/Ui_Systems/ShowStoredProgressAtOnce.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/HomePanel.h"

namespace Ui_Systems {

using Management_Systems::References;

void ShowStoredProgressAtOnce::Start() {
    HomePanel* home = References::HomePanel.Get();
    if (!home) return;
    // Has to precede the city lookup below, which uses the level read here.
    home->SyncLevels();
    home->SyncClearedSectors();
    home->SyncShipModelPowerLevel();
    auto* cities = References::CitiesAndPopups.Get();
    // The level the home panel has just read for its strip.
    const Level_Systems::CitiesAndPopupData* city = cities ? cities->GetCurrentCity(home->currentLevel) : nullptr;
    // With no city for the level, the name and picture keep what they show.
    if (!city) return;
    if (engine::Text* name = home->cityNameText.Get()) name->SetText(city->newCityName);
    engine::Image* image = home->cityImage.Get();
    // An unknown sprite leaves the present picture in place.
    if (image && engine::Sprites::Has(city->citySprite)) image->SetSprite(engine::Sprites::Get(city->citySprite));
}

}  // namespace Ui_Systems
