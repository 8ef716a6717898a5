/*
 * Runs one independent on and off loop per owned booster, with timings that depend on the
 * booster's power. Start switches the effects off and leaves the first SyncPowerLevels to a
 * delayed routine; a later call stops the running loops, reads the powers from BoosterManager
 * again and starts new loops. The table in SyncPowerLevels, LoopNames and EffectsInOrder share one
 * order, and the index into it also picks the handle in loops_. OnDisable ends the routines and
 * switches the effects off.
 */
#include "game/Player_Booster_Systems/Booster_Managers/BoosterImplementer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"

namespace Player_Booster_Systems::Booster_Managers {

using Management_Systems::References;

// Gives pointers to the member references themselves, so callers see the objects assigned at the
// time of use.
std::array<engine::Ref<engine::GameObject>*, 5> BoosterImplementer::EffectsInOrder() {
    return {&hiredGuns, &laserStrike, &lightningStrike, &neutronBombs, &restoreShields};
}

void BoosterImplementer::Start() {
    for (auto* effect : EffectsInOrder()) (*effect)->SetActive(false);
    delayedInit_ = StartCoroutine(DelayedInit());
}

void BoosterImplementer::OnDisable() {
    StopAllCoroutines();
    // With the loops stopped, nothing else would switch off an effect caught in its active phase.
    // An object may already be gone here, hence the check.
    for (auto* effect : EffectsInOrder()) {
        if (auto* g = effect->Get()) g->SetActive(false);
    }
}

engine::Routine BoosterImplementer::DelayedInit() {
    co_await engine::WaitForSeconds(StartDelay);
    engine::Log::Info("DelayedInit: Calling SyncPowerLevels");
    // Has to stay the last step: SyncPowerLevels stops delayedInit_, which is this very routine.
    SyncPowerLevels(false);
}

void BoosterImplementer::SyncPowerLevels(bool immediate) {
    // A pick before the delayed start replaces it; effects that are on stay on until their
    // new loop switches them off.
    for (auto& loop : loops_) StopCoroutine(loop);
    StopCoroutine(delayedInit_);

    BoosterManager& manager = *References::BoosterManager;
    // The added 1 turns progress 0 into power 1.0, the value the loop below treats as not owned.
    hiredGunsLvl = manager.GetBoosterProgress(BoosterType::HiredGuns) + 1.0f;
    lightningStrikeLvl = manager.GetBoosterProgress(BoosterType::LightningStrike) + 1.0f;
    laserBaseLvl = manager.GetBoosterProgress(BoosterType::LaserStrike) + 1.0f;
    neutronBombsLvl = manager.GetBoosterProgress(BoosterType::NeutronBombs) + 1.0f;
    restoreShieldsLvl = manager.GetBoosterProgress(BoosterType::RestoreShields) + 1.0f;

    struct Plan {
        engine::Ref<engine::GameObject>& object;
        float power, cooldown, duration;
    };
    const Plan plans[] = {
        {hiredGuns, hiredGunsLvl, hiredGunsCooldown, hiredGunsDuration},
        {laserStrike, laserBaseLvl, laserStrikeCooldown, laserStrikeDuration},
        {lightningStrike, lightningStrikeLvl, lightningStrikeCooldown, lightningStrikeDuration},
        {neutronBombs, neutronBombsLvl, neutronBombsCooldown, neutronBombsDuration},
        {restoreShields, restoreShieldsLvl, restoreShieldsCooldown, restoreShieldsDuration},
    };
    for (std::size_t i = 0; i < std::size(plans); ++i) {
        const Plan& p = plans[i];
        if (p.power <= 1.0f) continue;
        // The handle is kept so that the next sync can stop this loop; without that, two loops
        // would switch the same object.
        loops_[i] = StartCoroutine(PowerActivator(p.object, p.power, p.cooldown, p.duration, LoopNames[i], immediate));
    }
}

// The arguments are copies because the routine outlives the call and the table its caller builds.
// The power is therefore fixed for the life of the loop, and a new level takes effect only through
// another sync.
engine::Routine BoosterImplementer::PowerActivator(engine::Ref<engine::GameObject> powerObject, float powerLevel,
                                                   float baseCooldown, float baseDuration, std::string powerName,
                                                   bool activateImmediately) {
    (void)powerName;  // names the loop for whoever reads a routine list; nothing logs it
    while (true) {
        // For example, Hired Guns at power 2 has a cooldown of 30 * 0.8 = 24 s and a duration of
        // 10 * 1.4 = 14 s; the random factor then spreads these to 19.2 to 28.8 s and 11.2 to 16.8
        // s.
        const float cooldown = CycleCooldown(baseCooldown, powerLevel);
        const float duration = CycleDuration(baseDuration, powerLevel);
        // Drawn in this order every cycle, so a seeded run repeats.
        const float cycleCooldown = cooldown * engine::Random::Range(MinFactor, MaxFactor);
        const float cycleDuration = duration * engine::Random::Range(MinFactor, MaxFactor);
        // Skips only the first wait. The cooldown has been drawn all the same, so the number of
        // random draws per cycle does not change.
        if (activateImmediately) {
            activateImmediately = false;
        } else {
            co_await engine::WaitForSeconds(cycleCooldown);
        }
        if (!powerObject) co_return;
        powerObject->SetActive(true);
        Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayerBoosterActivateSound);
        co_await engine::WaitForSeconds(cycleDuration);
        // The effect may have been destroyed while it was on.
        if (!powerObject) co_return;
        powerObject->SetActive(false);
    }
}

}  // namespace Player_Booster_Systems::Booster_Managers
