#pragma once
#include "engine/core/Runtime.h"

namespace Enemy_Systems::Shape_Enemies {

// Filled in by its own feature; the wave loop needs the type now.
class ShapeHolder : public engine::Component {
public:
};

}  // namespace Enemy_Systems::Shape_Enemies
