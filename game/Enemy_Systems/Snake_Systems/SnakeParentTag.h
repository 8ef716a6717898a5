#pragma once
// Marks the one scene object under which every snake's segments live.
#include "engine/core/Runtime.h"

class SnakeParentTag : public engine::Component {};
