/*
 * Builds a position tween whose getter and setter share one raw pointer to the caller's rectangle.
 */
#include "engine/ui/UiTweens.h"

namespace engine::Tweens {

Tween AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return To([r] { return r->anchoredPosition(); }, [r](Vector2 p) { r->SetAnchoredPosition(p); }, end, duration)
        .SetTarget(r);
}

}  // namespace engine::Tweens
