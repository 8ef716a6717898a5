#pragma once
// The booster scheduler: every owned booster (power above 1) runs a loop that waits a
// randomised cooldown, switches its effect object on for a randomised duration, switches it
// off and starts over. Switching the object is its only lever: the effect's components act
// on enable. All waits are game time.
#include <array>
#include <string>

#include "engine/core/Runtime.h"

namespace Player_Booster_Systems::Booster_Managers {

class BoosterImplementer : public engine::Component {
public:
    static constexpr float StartDelay = 5.0f;  // seconds of game time; records load at 2.5 s
    static constexpr float MinFactor = 0.8f;   // the random factor of each cycle's times
    static constexpr float MaxFactor = 1.2f;

    engine::Ref<engine::GameObject> hiredGuns{"BoosterImplementer.hiredGuns"};
    engine::Ref<engine::GameObject> laserStrike{"BoosterImplementer.laserStrike"};
    engine::Ref<engine::GameObject> lightningStrike{"BoosterImplementer.lightningStrike"};
    engine::Ref<engine::GameObject> neutronBombs{"BoosterImplementer.neutronBombs"};
    engine::Ref<engine::GameObject> restoreShields{"BoosterImplementer.restoreShields"};

    float hiredGunsLvl = 0, laserBaseLvl = 0, lightningStrikeLvl = 0, neutronBombsLvl = 0, restoreShieldsLvl = 0;

    float hiredGunsCooldown = 30, hiredGunsDuration = 10;
    float laserStrikeCooldown = 35, laserStrikeDuration = 8;
    float lightningStrikeCooldown = 40, lightningStrikeDuration = 6;
    float neutronBombsCooldown = 45, neutronBombsDuration = 5;
    float restoreShieldsCooldown = 50, restoreShieldsDuration = 4;

    void Start() override;
    void OnDisable() override;

    void SyncPowerLevels(bool immediate);
    engine::Routine PowerActivator(engine::Ref<engine::GameObject> powerObject, float powerLevel, float baseCooldown,
                                   float baseDuration, std::string powerName, bool activateImmediately);
    engine::Routine DelayedInit();

    // The loop names, in the order the loops start.
    static constexpr std::array<const char*, 5> LoopNames = {"Hired Guns", "Laser Strike", "Lightning Strike",
                                                             "Neutron Bombs", "Restore Shields"};
    // Unrandomised cooldown and duration of a cycle at power `p`.
    static float CycleCooldown(float baseCooldown, float p) { return baseCooldown * (1.0f - 0.1f * p); }
    static float CycleDuration(float baseDuration, float p) { return baseDuration * (1.0f + 0.2f * p); }

private:
    std::array<engine::Ref<engine::GameObject>*, 5> EffectsInOrder();
    std::array<engine::Coroutine, 5> loops_;
    engine::Coroutine delayedInit_;
};

}  // namespace Player_Booster_Systems::Booster_Managers
