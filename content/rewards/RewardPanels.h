#pragma once
// The home screen's reward panels. Each has its own builder in its own file, so the reward
// features fill their panel without touching the home screen's builder.
#include "engine/core/Runtime.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"

namespace content {

// Each returns the panel's root (inactive), under the home canvas.
engine::GameObject* BuildWheelPanel(engine::Runtime& rt, engine::Transform* canvas);
engine::GameObject* BuildDailyRewardsPanel(engine::Runtime& rt, engine::Transform* canvas);
engine::GameObject* BuildChallengeRewardsPanel(engine::Runtime& rt, engine::Transform* canvas);

// The open/close of a bottom-menu panel that has no component of its own yet: its own open
// flag, inverted on every press, highlights its row or turns every highlight off.
class MenuToggle : public engine::Component {
public:
    Ui_Systems::BottomMenuButtonType type = Ui_Systems::BottomMenuButtonType::Spinner;
    bool isOpen = false;
    void Toggle();
};

}  // namespace content
