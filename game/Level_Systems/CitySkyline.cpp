/*
 * Sets the skyline sprite from the city of a wave index, first for the index the spawner is going
 * to load and then through OnLevelChanged.
 */
#include "game/Level_Systems/CitySkyline.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/References.h"

namespace Level_Systems {

using Management_Systems::References;

void CitySkyline::Start() {
    WaveSpawner* spawner = References::WaveSpawner.Get();
    if (!spawner) return;
    spawner->OnLevelChanged.AddListener(*this, [this](int level) { Show(level); });
    // SetLevel raises nothing when the loaded index equals the starting 0, so the first sprite
    // cannot wait for the event.
    Show(spawner->LevelToLoad());
}

void CitySkyline::Show(int level) {
    auto* cities = References::CitiesAndPopups.Get();
    const CitiesAndPopupData* city = cities ? cities->GetCurrentCity(level) : nullptr;
    if (city && skyline && engine::Sprites::Has(city->citySprite))
        skyline->SetSprite(engine::Sprites::Get(city->citySprite));
}

}  // namespace Level_Systems
