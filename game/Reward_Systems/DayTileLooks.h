#pragma once
// Gives each day of the daily-reward ladder its own look besides the dimming every day but the
// claimable one shares: "CLAIM NOW" on the day to take, the hours left on the day whose turn it
// is but whose 24 hours have not passed, "CLAIMED" on the days taken in this round; nothing on
// the days still to come. Runs only while the panel shows.
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Reward_Systems {

class DailyReward;

// A day's state tag on its lower edge.
struct DayTag {
    engine::Ref<engine::GameObject> root{"DayTag.root"};
    engine::Ref<engine::Image> face{"DayTag.face"};
    engine::Ref<engine::Text> label{"DayTag.label"};
};

class DayTileLooks : public engine::Component {
public:
    engine::Ref<DailyReward> daily{"DayTileLooks.daily"};
    std::vector<DayTag> tags;  // one per day, in the ladder's order

    void LateUpdate() override;

private:
    static std::string WaitText(const DailyReward& d);
    static void Show(DayTag& tag, const std::string& text, engine::Color face, engine::Color ink);
};

}  // namespace Reward_Systems
