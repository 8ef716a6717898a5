#pragma once
#include "engine/core/Runtime.h"

namespace Enemy_Systems::Enemy_Structural_Classes {

// The common base of the enemy kinds; it carries nothing.
class EnemyBase : public engine::Component {};

}  // namespace Enemy_Systems::Enemy_Structural_Classes
