#pragma once
// Tweens of interface elements; the element is the target.
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace engine::Tweens {

// The anchored position (interface units), no snapping to whole units.
Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);

}  // namespace engine::Tweens
