#pragma once
// The placeholder enemy's motion: down at a steady pace, gone below the screen.
#include "engine/core/Runtime.h"

namespace content {

class DrifterMotion : public engine::Component {
public:
    float speed = 1.5f;  // world units per second of game time

    void Update() override;
};

}  // namespace content
