/*
 * Writes the gate's remaining level count into the text on each enable, with "day" for 1 and
 * "days" otherwise.
 */
#include "game/Ui_Systems/DaysUntilTheWheel.h"

#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "game/Ui_Systems/ButtonUsageController.h"

namespace Ui_Systems {

void DaysUntilTheWheel::OnEnable() {
    if (!gate || !text) return;
    const int days = gate->GetLevelsUntilNextUse();
    text->SetText(engine::Format("Win {0} more {1}\nto spin the wheel.", days, days == 1 ? "day" : "days"));
}

}  // namespace Ui_Systems
