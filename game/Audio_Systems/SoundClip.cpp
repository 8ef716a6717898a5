/*
 * Ties a sound slot to its source and to a readable object name. Start finds the source on the
 * slot's own object when the scene left it empty, and OnValidate names the object through the
 * type-to-text table.
 */
#include "game/Audio_Systems/SoundClip.h"

namespace Audio_Systems {

const char* SoundClipTypeName(SoundClipType type) {
    // Indexed by the enum's number, so the order here must match SoundClipType: Coins is 23 and
    // sits last.
    static constexpr const char* kNames[] = {
        "ButtonClick",
        "WarningPanel",
        "CityInfoRefresh",
        "UpgradeSkill",
        "TweenIn",
        "ClaimReward",
        "SkillSelectionPanelEntry",
        "LightningBooster",
        "LaserBooster",
        "MissileBooster",
        "ShieldRestoreBooster",
        "Win",
        "Lose",
        "LevelUp",
        "NewCityEntry",
        "BattleshipEntry",
        "EnemyDead1",
        "EnemyDead2",
        "EnemyDead3",
        "EnemyDead4",
        "EnemyDead5",
        "DayInfo",
        "TweenInSmall",
        "Coins",
    };
    const auto i = static_cast<std::int32_t>(type);
    // The signed cast lets one range check catch negative values as well as 24 and above.
    if (i < 0 || i >= static_cast<std::int32_t>(std::size(kNames))) return "SoundClipType(?)";
    return kNames[i];
}

void SoundClip::Start() {
    if (audioSource) return;  // a source set in the scene keeps its settings
    audioSource = GetComponent<engine::AudioSource>();
    // The slot plays only when asked.
    if (engine::AudioSource* own = audioSource.Get()) own->playOnAwake = false;
}

void SoundClip::OnValidate() { gameObject().SetName(SoundClipTypeName(soundClipType)); }

}  // namespace Audio_Systems
