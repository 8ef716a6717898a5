#include "content/BattleParts.h"

namespace content {

void RegisterEnemyTemplates() {}

void BuildBattleEffects(engine::Runtime&, engine::Transform*) {}

}  // namespace content
