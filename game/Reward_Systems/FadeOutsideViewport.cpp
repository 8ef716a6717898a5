/*
 * After each frame's updates, sets every card's opacity by how far its centre lies from the
 * viewport's middle height, and switches its taps on or off to match.
 */
#include "game/Reward_Systems/FadeOutsideViewport.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Reward_Systems {

void FadeOutsideViewport::LateUpdate() {
    if (!viewport) return;
    engine::Vector3 corners[4];
    viewport->GetWorldCorners(corners);
    const float mid = (corners[0].y + corners[1].y) * 0.5f;
    const float half = (corners[1].y - corners[0].y) * 0.5f;
    for (const auto& ref : cards) {
        engine::CanvasGroup* card = ref.Get();
        if (!card) continue;
        auto* rect = dynamic_cast<engine::RectTransform*>(&card->transform());
        const float distance = std::fabs(rect->WorldCenter().y - mid);
        // Full opacity needs the centre at least one band inside the edge: with half 300 and band
        // 60, a distance of 270 gives 0.5, which still takes no taps, and 300 or more gives 0.
        const float alpha = engine::Mathf::Clamp01((half - distance) / band);
        card->SetAlpha(alpha);
        card->blocksRaycasts = alpha > 0.5f;
    }
}

}  // namespace Reward_Systems
