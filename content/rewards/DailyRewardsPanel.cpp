#include "content/rewards/RewardPanels.h"
#include "content/ui/UiKit.h"

namespace content {

engine::GameObject* BuildDailyRewardsPanel(engine::Runtime& rt, engine::Transform* canvas) {
    return ui::MenuPanel(rt, "DailyRewardsPanel", canvas, "DAILY REWARDS");
}

}  // namespace content
