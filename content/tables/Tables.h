#pragma once
// The wave and city tables, read and checked once at start-up.
#include <memory>
#include <vector>

#include "game/Level_Systems/CitiesAndPopupData.h"
#include "game/Level_Systems/WaveData.h"

namespace content {

struct Tables {
    std::vector<std::shared_ptr<const Level_Systems::WaveData>> waves;
    std::vector<Level_Systems::CitiesAndPopupData> cities;
};

// Reads waves.json and cities.json from the data search path. Every field is checked: a
// missing template, a duration or delay <= 0, no city at wave 0 throw engine::DataError.
void LoadTables();
const Tables& GetTables();

}  // namespace content
