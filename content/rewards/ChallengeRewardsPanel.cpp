#include "content/rewards/RewardPanels.h"

#include <iterator>
#include <string>
#include <vector>

#include "content/ui/UiKit.h"
#include "engine/core/Format.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/Palette.h"
#include "engine/render/Sprite.h"
#include "game/Reward_Systems/DailyChallengeRewardsManager.h"
#include "game/Reward_Systems/FadeOutsideViewport.h"
#include "game/Reward_Systems/NextDayWait.h"
#include "game/Reward_Systems/RectTransformScroller.h"
#include "game/Reward_Systems/ScrollHandler.h"

namespace content {

namespace {

namespace P = engine::Palette;
using engine::Vector2;
using Reward_Systems::ChallengeRewardType;

// Gems come only from these lines, so they are paced by the ship model's prices: each week's
// gems cover the next power step (500, 750, 1125, ... gems), and a player who claims every day
// buys one power level a week, the last on day 63.
struct GemWeek {
    int daily;  // days 1 to 6 of the week
    int bonus;  // day 7
};
// clang-format off
constexpr GemWeek kGemWeeks[] = {
    {50, 200},   {75, 300},   {110, 465},   {170, 670},   {255, 1005},
    {380, 1520}, {570, 2275}, {855, 3415},  {1280, 5135},
};
// clang-format on
constexpr int DaysPerWeek = 7;
constexpr int LineCount = static_cast<int>(std::size(kGemWeeks)) * DaysPerWeek;
constexpr float LineSpacing = 330;  // canvas units, from the bottom up
constexpr float ViewportHeight = 1080;

struct RewardSpec {
    ChallengeRewardType type;
    int amount;
};

// Three rewards a day: two of coins, growing, and the day's gems.
std::vector<RewardSpec> DayRewards(int day) {
    const int coins = 100 + 50 * day;
    const GemWeek& week = kGemWeeks[day / DaysPerWeek];
    const int gems = day % DaysPerWeek == DaysPerWeek - 1 ? week.bonus : week.daily;
    return {{ChallengeRewardType::Coins, coins},
            {ChallengeRewardType::Coins, coins * 2},
            {ChallengeRewardType::Gems, gems}};
}

Reward_Systems::ScrollLine* BuildLine(engine::Runtime& rt, engine::RectTransform* content, int day,
                                      Reward_Systems::FadeOutsideViewport& fade) {
    engine::RectTransform* lineRect = ui::Rect(rt, "Day" + std::to_string(day + 1), content, {0.5f, 0},
                                               {0, LineSpacing * static_cast<float>(day)}, {940, 300});
    auto* line = lineRect->gameObject().AddComponent<Reward_Systems::ScrollLine>();
    lineRect->gameObject().AddComponent<engine::CanvasGroup>();
    line->day = day + 1;
    engine::Image* card = ui::Panel(rt, "Card", lineRect, {0.5f, 0.5f}, {0, 0}, {940, 300}, "ui_panel");
    card->raycastTarget = false;
    fade.cards.emplace_back(card->gameObject().AddComponent<engine::CanvasGroup>());
    line->dayText =
        ui::Label(rt, "DayText", &card->transform(), {0, 0.5f}, {110, 0}, {200, 120}, "DAY\n" + std::to_string(day + 1),
                  ui::kBold.WithSize(50).WithColor(engine::Color::White()));
    const std::vector<RewardSpec> specs = DayRewards(day);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const bool gems = specs[i].type == ChallengeRewardType::Gems;
        // A dark face with a coloured rim and a white amount: the days that are not today's
        // are drawn at half alpha and must stay readable.
        engine::Image* tile =
            ui::Panel(rt, "Reward" + std::to_string(i + 1), &card->transform(), {0.5f, 0.5f},
                      {80.0f + 230.0f * (static_cast<float>(i) - 1), 0}, {210, 230}, "ui_button", P::Void);
        engine::Image* rim = ui::Panel(rt, "Rim", &tile->transform(), {0.5f, 0.5f}, {0, 0}, {210, 230}, "ui_frame",
                                       gems ? P::Violet : P::Amber);
        rim->raycastTarget = false;
        auto* button = tile->gameObject().AddComponent<engine::Button>();
        // A reward that cannot be tapped (taken, or not today's) loses its colour.
        button->targetGraphic = rim;
        button->colors.disabledColor = engine::Color(0.35f, 0.35f, 0.4f, 1);
        auto* reward = tile->gameObject().AddComponent<Reward_Systems::ChallengeRewardButton>();
        reward->rewardType = specs[i].type;
        reward->rewardAmount = specs[i].amount;
        reward->button = button;
        engine::Image* icon =
            ui::Panel(rt, "Icon", &tile->transform(), {0.5f, 0.5f}, {0, 30}, {100, 100}, gems ? "ui_gem" : "ui_coin");
        icon->raycastTarget = false;
        reward->rewardAmountText = ui::Label(rt, "Amount", &tile->transform(), {0.5f, 0}, {0, 45}, {200, 60}, "",
                                             ui::kBold.WithSize(48).WithColor(engine::Color::White()));
        reward->OnValidate();
        button->onClick.AddPersistentListener([reward] { reward->OnButtonClick(); }, reward);
    }
    line->snappingPoint = ui::Rect(rt, "SnappingPoint", lineRect, {0.5f, 0.5f}, {0, 0}, {10, 10});
    return line;
}

// Over the whole screen, so the top bar and the menu under it wait for OK.
engine::GameObject* BuildComeBackPopup(engine::Runtime& rt, engine::Transform* panel,
                                       Reward_Systems::DailyChallengeRewardsManager* manager) {
    ui::Notice popup = ui::NoticePopup(rt, "ComeBackTomorrowPopup", panel, "COME BACK TOMORROW", "", "ComeBackOkButton",
                                       engine::WhileAlive(manager, [](Reward_Systems::DailyChallengeRewardsManager& m) {
                                           m.OpenComeBackTomorrowPop(false);
                                       }));
    auto* wait = popup.root->AddComponent<Reward_Systems::NextDayWait>();
    wait->manager = manager;
    wait->text = popup.text;
    return popup.root;
}

}  // namespace

engine::GameObject* BuildChallengeRewardsPanel(engine::Runtime& rt, engine::Transform* canvas,
                                               engine::Button& menuButton) {
    RegisterRewardArt();
    auto [panel, window] = ui::MenuPanel(rt, "ChallengeRewardsPanel", canvas, "DAILY CHALLENGES");
    ui::Label(rt, "Subtitle", window, {0.5f, 1}, {0, -170}, {960, 60}, "TAP EVERY REWARD OF THE DAY",
              ui::kSubtitle.WithSize(40));

    // The manager lives on an always active object: its marker shows while the panel is closed.
    engine::GameObject* system = rt.CreateGameObject("ChallengeRewards", canvas);
    auto* manager = system->AddComponent<Reward_Systems::DailyChallengeRewardsManager>();
    manager->notification = MenuMarker(rt, menuButton);

    engine::RectTransform* viewport = ui::Rect(rt, "Viewport", window, {0.5f, 0.5f}, {0, -90}, {960, ViewportHeight});
    // The focused line sits low, so the days still to come show above it.
    engine::RectTransform* centre = ui::Rect(rt, "Centre", viewport, {0.5f, 0.5f}, {0, -LineSpacing}, {10, 10});
    // Line 1 starts on the centre marker; later days lie above it.
    engine::RectTransform* content = ui::Rect(rt, "Content", viewport, {0.5f, 0.5f}, {0, 0}, {960, 10});
    content->SetPivot({0.5f, 0});
    content->SetAnchoredPosition({0, -LineSpacing});
    auto* fade = viewport->gameObject().AddComponent<Reward_Systems::FadeOutsideViewport>();
    fade->viewport = viewport;
    for (int day = 0; day < LineCount; ++day) {
        Reward_Systems::ScrollLine* line = BuildLine(rt, content, day, *fade);
        line->snappingPoint->SetAnchoredPosition({0, 0});
        manager->scrollLines.emplace_back(line);
    }

    auto* scroller = viewport->gameObject().AddComponent<Reward_Systems::RectTransformScroller>();
    auto* handler = viewport->gameObject().AddComponent<Reward_Systems::ScrollHandler>();
    scroller->parentRect = content;
    scroller->screenCenterRect = centre;
    scroller->scrollHandler = handler;
    scroller->mainCanvas = canvas->gameObject().GetComponent<engine::Canvas>();
    CanvasRaycaster(*canvas);
    manager->scroller = scroller;
    handler->contentRect = content;
    handler->screenCenterPoint = centre;
    handler->scroller = scroller;
    // Just past the first and last line, so a focus on either end leaves the marker inside.
    handler->minContentPoint = ui::Rect(rt, "MinPoint", content, {0.5f, 0}, {0, -30}, {10, 10});
    handler->maxContentPoint =
        ui::Rect(rt, "MaxPoint", content, {0.5f, 0}, {0, LineSpacing * (LineCount - 1) + 30}, {10, 10});
    handler->scrollLineStart = manager->scrollLines.front()->snappingPoint;
    handler->scrollLineEnd = manager->scrollLines.back()->snappingPoint;

    manager->comeBackTomorrowPop = BuildComeBackPopup(rt, &panel->transform(), manager);
    return panel;
}

}  // namespace content
