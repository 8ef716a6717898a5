#pragma once
// The enemy and effect templates' names, and the check the wave-table loader runs on them.
#include <span>
#include <string>

namespace content {

namespace EnemyTemplates {
inline constexpr const char* GridFormation = "GridFormation";
inline constexpr const char* GridSpaceship = "GridSpaceship";
inline constexpr const char* Asteroid = "Asteroid";
inline constexpr const char* AsteroidDebris = "AsteroidDebris";
inline constexpr const char* DeathEffect = "DeathEffect";
inline constexpr const char* Spark = "Spark";
inline constexpr const char* SparkBolt = "SparkBolt";
inline constexpr const char* HugeExplosion = "HugeExplosion";
inline constexpr const char* UIFx = "UIFx";
inline constexpr const char* Snake = "Snake";
inline constexpr const char* SnakeSegment = "SnakeSegment";
inline constexpr const char* Mothership = "Mothership";
inline constexpr const char* SmallShip = "SmallShip";
inline constexpr const char* ShapeRing = "ShapeRing";
inline constexpr const char* ShapeCross = "ShapeCross";
inline constexpr const char* ShapeDiamond = "ShapeDiamond";
inline constexpr const char* ArcWave = "ArcWave";
inline constexpr const char* ArcEnemy = "ArcEnemy";
}  // namespace EnemyTemplates

// One thing a wave template brings that bullets must be able to end: the template itself
// (member null) or what it makes, with its health and, where it makes things over time, the
// seconds between two of them.
struct EnemyCheck {
    static constexpr float NoInterval = -1.0f;
    const char* templ;
    const char* member;
    float health;
    float interval;  // NoInterval where nothing is made over time
};
// The entries for every enemy template of these files.
std::span<const EnemyCheck> EnemyChecks();
// False, with the reason in `why`, for a member that is not a registered template, a health
// of 0 or below, or an interval of 0 or below.
bool CheckEnemyEntry(const EnemyCheck& entry, std::string& why);

// False, with the reason in `why`, when an entry of `templateName` fails CheckEnemyEntry:
// a group whose members could never be hurt, or that floods the screen, would hold its wave
// for ever. Templates these files do not make pass.
bool TemplateMembersDamageable(const std::string& templateName, std::string& why);

}  // namespace content
