#pragma once
// The shield row as a whole: the segments that joined, their total shown as a percentage,
// and the end of the battle when that total reaches 0.
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class Text;
}
namespace Player_Systems {
class Shield;
}

namespace Player_Booster_Systems::Mechanics {

class ShieldsManager : public engine::Component {
public:
    // In order of joining; never shrinks.
    std::vector<engine::Ref<Player_Systems::Shield>> shields;
    float totalHealthPercentage = 0;
    engine::Ref<engine::Text> shieldsHealthPercentageText{"ShieldsManager.shieldsHealthPercentageText"};
    // What every segment comes back with when a battle starts with the whole row down.
    int initialShieldHealth = 25;

    void AddShields(Player_Systems::Shield& shield);
    void SyncShields();
    void UpdateTotalHealthPercentage();
    float GetTotalHealthPercentage() const { return totalHealthPercentage; }
    // Quick restore of every listed segment by amount times the heal factor, rounded up.
    void RestoreAllShields(int amount);
    bool gameOverShown() const { return gameOverShown_; }

private:
    bool gameOverShown_ = false;
};

}  // namespace Player_Booster_Systems::Mechanics
