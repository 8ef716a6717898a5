/*
 * Numbers the sound slots from 0 to 23 without gaps; SoundClipTypeName uses the number as a table
 * index, so a new slot needs its name at the same position in SoundClip.cpp.
 */
#pragma once
#include <cstdint>

namespace Audio_Systems {

// The sound-effect slots; scenes tag their slots with these.
enum class SoundClipType : std::int32_t {
    ButtonClick = 0,
    WarningPanel = 1,
    CityInfoRefresh = 2,
    UpgradeSkill = 3,
    TweenIn = 4,
    ClaimReward = 5,
    SkillSelectionPanelEntry = 6,
    LightningBooster = 7,
    LaserBooster = 8,
    MissileBooster = 9,
    ShieldRestoreBooster = 10,
    Win = 11,
    Lose = 12,
    LevelUp = 13,
    NewCityEntry = 14,
    BattleshipEntry = 15,
    EnemyDead1 = 16,
    EnemyDead2 = 17,
    EnemyDead3 = 18,
    EnemyDead4 = 19,
    EnemyDead5 = 20,
    DayInfo = 21,
    TweenInSmall = 22,
    Coins = 23,
};

}  // namespace Audio_Systems
