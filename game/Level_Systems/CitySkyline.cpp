#include "game/Level_Systems/CitySkyline.h"

#include "engine/core/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"

namespace Level_Systems {

using Management_Systems::References;

void CitySkyline::Start() {
    auto* spawner = References::WaveSpawner.Get();
    seenLevel_ = spawner ? spawner->currentLevel : 0;
    int stored = engine::Prefs::GetInt(Management_Systems::GameDataKeys::LevelKey, 0);
    if (spawner && (stored < 0 || stored >= static_cast<int>(spawner->waveLevels.size()))) stored = 0;
    Show(stored);
}

void CitySkyline::LateUpdate() {
    auto* spawner = References::WaveSpawner.Get();
    if (!spawner || spawner->currentLevel == seenLevel_) return;
    seenLevel_ = spawner->currentLevel;
    Show(seenLevel_);
}

void CitySkyline::Show(int level) {
    auto* cities = References::CitiesAndPopups.Get();
    const CitiesAndPopupData* city = cities ? cities->GetCurrentCity(level) : nullptr;
    if (city && skyline && engine::Sprites::Has(city->citySprite))
        skyline->SetSprite(engine::Sprites::Get(city->citySprite));
}

}  // namespace Level_Systems
