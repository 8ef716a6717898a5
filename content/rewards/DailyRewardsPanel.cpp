#include "content/rewards/RewardPanels.h"

#include <string>

#include "content/ui/UiKit.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "game/Reward_Systems/DailyReward.h"
#include "game/Ui_Systems/UIButtonClicker.h"

namespace content {

namespace {

namespace P = engine::Palette;
using engine::Vector2;

constexpr int DayCoins[Reward_Systems::DailyReward::DayCount] = {100, 150, 200, 300, 400, 600, 1000};

// One day's tile: its name, coins, amount and the check mark shown once collected.
Reward_Systems::DailyRewardButton* DayTile(engine::Runtime& rt, engine::Transform* window, int day, Vector2 at,
                                           Vector2 size) {
    const bool last = day == Reward_Systems::DailyReward::DayCount - 1;
    engine::Image* tile = ui::Panel(rt, "Day" + std::to_string(day + 1), window, {0.5f, 1}, at, size, "ui_button",
                                    last ? P::Amber : P::Cyan.WithAlpha(0.85f));
    auto* button = tile->gameObject().AddComponent<engine::Button>();
    // The group's alpha alone dims a day, so the last day keeps its look while it waits.
    button->transition = engine::Selectable::Transition::None;
    tile->gameObject().AddComponent<engine::CanvasGroup>();
    auto* reward = tile->gameObject().AddComponent<Reward_Systems::DailyRewardButton>();
    reward->dayName = last ? "DAY 7  BIG PRIZE" : "DAY " + std::to_string(day + 1);
    reward->rewardAmount = DayCoins[day];
    reward->isLastBtn = last;
    reward->button = button;
    engine::Transform* t = &tile->transform();
    reward->dayText = ui::Label(rt, "DayText", t, {0.5f, 1}, {0, -45}, {size.x - 20, 60}, "", 44, P::Void, true);
    const char* icon = last ? "ui_star" : "ui_coin";
    engine::Image* picture = ui::Panel(rt, "Icon", t, {0.5f, 0.5f}, {0, 5}, last ? Vector2{130, 130} : Vector2{96, 96},
                                       icon, engine::Color::White());
    picture->raycastTarget = false;
    reward->rewardAmountText = ui::Label(rt, "Amount", t, {0.5f, 0}, {0, 48}, {size.x - 20, 64}, "", 52, P::Void, true);
    reward->OnValidate();
    engine::Image* check =
        ui::Panel(rt, "CheckMark", t, {1, 1}, {-40, -40}, {72, 72}, "ui_check", engine::Color::White());
    check->raycastTarget = false;
    check->gameObject().SetActive(false);
    reward->checkMark = &check->gameObject();
    return reward;
}

}  // namespace

engine::GameObject* BuildDailyRewardsPanel(engine::Runtime& rt, engine::Transform* canvas, engine::Button& menuButton) {
    RegisterRewardArt();
    engine::GameObject* panel = ui::MenuPanel(rt, "DailyRewardsPanel", canvas, "DAILY REWARDS");
    engine::Transform* window = panel->transform().Find("Window");
    ui::Label(rt, "Subtitle", window, {0.5f, 1}, {0, -175}, {960, 60}, "ONE PRIZE EVERY 24 HOURS", 42, P::Slate, true);

    // The ladder lives on an always active object: its marker shows while the panel is closed.
    engine::GameObject* system = rt.CreateGameObject("DailyRewards", canvas);
    auto* daily = system->AddComponent<Reward_Systems::DailyReward>();
    daily->testMode = false;
    daily->ignoreTimeRestriction = false;
    daily->simulateTimePassing = false;
    daily->rewardNotificationIndicator = MenuMarker(rt, menuButton);

    const Vector2 size{300, 330};
    for (int day = 0; day < 6; ++day) {
        const int row = day / 3, column = day % 3;
        const Vector2 at{(static_cast<float>(column) - 1) * 320.0f, -420.0f - static_cast<float>(row) * 360.0f};
        daily->rewardButtons[day] = DayTile(rt, window, day, at, size);
    }
    daily->rewardButtons[6] = DayTile(rt, window, 6, {0, -1140}, {940, 330});

    engine::Ref<Reward_Systems::DailyReward> ref(daily);
    menuButton.gameObject().GetComponent<Ui_Systems::UIButtonClicker>()->onClick.AddPersistentListener(
        [ref] { ref->OpenDailyRewardPanel(); }, daily);
    return panel;
}

}  // namespace content
