/*
 * Looks wave indexes up in the city table to choose the intro, the popup after a win and the
 * current city. WaveSpawner asks for the intro and the city when it loads its index, and for the
 * popup once a wave is won.
 */
#include "game/Level_Systems/CitiesAndPopups.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "game/Helpers/PlayerObjectsTweener.h"
#include "game/Management_Systems/References.h"
#include "game/Ui_Systems/UiManager.h"

namespace Level_Systems {

using Management_Systems::References;

void CitiesAndPopups::CheckNewCity(int internalLevel) {
    for (const CitiesAndPopupData& city : citiesAndPopups) {
        if (city.newCityNumber == internalLevel) {
            References::PlayerObjectsTweener->ZoomIn();
            engine::Log::Info("Player unlocked a new city at level {0}", internalLevel);
            return;
        }
    }
    References::PlayerObjectsTweener->HardIn();
}

void CitiesAndPopups::CheckLevelUp(int displayLevel) {
    for (const CitiesAndPopupData& city : citiesAndPopups) {
        if (city.levelUpNumber == displayLevel) {
            References::UiManager->ShowLevelUpPopup(true, displayLevel);
            engine::Log::Info("Player got level up to {0}", displayLevel);
            return;
        }
    }
    References::UiManager->ShowLevelClearedPopup(true, displayLevel);
}

// Sorts pointers and not the table, so the result points into citiesAndPopups and holds only while
// that vector is unchanged.
const CitiesAndPopupData* CitiesAndPopups::GetCurrentCity(int internalLevel) const {
    std::vector<const CitiesAndPopupData*> sorted;
    sorted.reserve(citiesAndPopups.size());
    for (const auto& c : citiesAndPopups) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(), [](const CitiesAndPopupData* a, const CitiesAndPopupData* b) {
        return a->newCityNumber < b->newCityNumber;
    });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const int from = sorted[i]->newCityNumber;
        // A city runs up to the next one's first index and the last has no end: with starts 0, 5
        // and 12, index 7 gives the second city and 40 the third. Of two cities with the same
        // start the earlier gets an empty range, so the later one is returned.
        const int to = i + 1 < sorted.size() ? sorted[i + 1]->newCityNumber : INT_MAX;
        if (internalLevel >= from && internalLevel < to) return sorted[i];
    }
    return nullptr;
}

}  // namespace Level_Systems
