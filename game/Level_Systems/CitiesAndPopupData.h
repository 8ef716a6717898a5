#pragma once
#include <string>

#include "engine/core/Runtime.h"

namespace Level_Systems {

// One city of the game, read from the city table.
struct CitiesAndPopupData {
    int levelUpNumber = 0;  // the wave index whose win shows the level-up popup
    int newCityNumber = 0;  // the city's first wave index
    std::string newCityName;
    std::string population;
    std::string fallenInfo;
    engine::Ref<engine::GameObject> connectedCity;
    std::string citySprite;  // sprite name
};

}  // namespace Level_Systems
