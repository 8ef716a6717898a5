/*
 * Declares the builder that is registered for the MainGameplay scene.
 */
#pragma once
#include "engine/core/Runtime.h"

namespace content {

void BuildMainGameplay(engine::Runtime& rt);

}  // namespace content
