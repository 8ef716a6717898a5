#pragma once
// The enemy and effect templates' names, and the check the wave-table loader runs on them.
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
}  // namespace EnemyTemplates

// False, with the reason in `why`, when `templateName` is an enemy template of this file
// whose damageable members (or itself) could never be hurt: a member template that is not
// registered, or a health of 0 or below. Templates this file does not make pass.
bool TemplateMembersDamageable(const std::string& templateName, std::string& why);

}  // namespace content
