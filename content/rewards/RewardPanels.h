#pragma once
// The home screen's reward panels. Each has its own builder in its own file, so the reward
// features fill their panel without touching the home screen's builder.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace Ui_Systems {
class ButtonUsageController;
}

namespace content {

// Each returns the panel's root (inactive), under the home canvas.
// The wheel opens through `gate`, the usage gate on its menu button, which a claim closes.
engine::GameObject* BuildWheelPanel(engine::Runtime& rt, engine::Transform* canvas,
                                    Ui_Systems::ButtonUsageController& gate);
// `menuButton` opens and closes the panel and carries the marker shown while a day can be claimed.
engine::GameObject* BuildDailyRewardsPanel(engine::Runtime& rt, engine::Transform* canvas, engine::Button& menuButton);
// `menuButton` carries the marker shown while a challenge day can be claimed.
engine::GameObject* BuildChallengeRewardsPanel(engine::Runtime& rt, engine::Transform* canvas,
                                               engine::Button& menuButton);

// Sprites of the reward panels, registered once however often the builders ask.
void RegisterRewardArt();
// The notification dot in a menu button's corner (inactive).
engine::GameObject* MenuMarker(engine::Runtime& rt, engine::Button& menuButton);
// The home canvas's raycaster, added when it has none: the wheel's winner test and the
// challenge list's focus move use it.
engine::GraphicRaycaster* CanvasRaycaster(engine::Transform& canvas);

}  // namespace content
