#pragma once
// Says how long the wait for the next challenge day still is, each time the come-back popup
// shows.
#include "engine/core/Runtime.h"

namespace engine {
class Text;
}

namespace Reward_Systems {

class DailyChallengeRewardsManager;

class NextDayWait : public engine::Component {
public:
    engine::Ref<DailyChallengeRewardsManager> manager{"NextDayWait.manager"};
    engine::Ref<engine::Text> text{"NextDayWait.text"};

    void OnEnable() override;
};

}  // namespace Reward_Systems
