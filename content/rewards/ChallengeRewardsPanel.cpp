#include "content/rewards/RewardPanels.h"
#include "content/ui/UiKit.h"

namespace content {

engine::GameObject* BuildChallengeRewardsPanel(engine::Runtime& rt, engine::Transform* canvas) {
    return ui::MenuPanel(rt, "ChallengeRewardsPanel", canvas, "DAILY CHALLENGES");
}

}  // namespace content
