#pragma once
#include <vector>

#include "engine/core/Runtime.h"
#include "game/Level_Systems/CitiesAndPopupData.h"

namespace Level_Systems {

class CitiesAndPopups : public engine::Component {
public:
    std::vector<CitiesAndPopupData> citiesAndPopups;

    // Zoom intro when the index opens a city, else the snap intro.
    void CheckNewCity(int internalLevel);
    // Level-up popup when a city lists the won index, else the level-cleared popup.
    void CheckLevelUp(int displayLevel);
    // The city the index belongs to, or null.
    const CitiesAndPopupData* GetCurrentCity(int internalLevel) const;
};

}  // namespace Level_Systems
