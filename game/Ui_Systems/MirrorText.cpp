/*
 * Brings the target text in line with the source at each enabling, writing only when they differ.
 */
#include "game/Ui_Systems/MirrorText.h"

#include "engine/ui/Text.h"

namespace Ui_Systems {

void MirrorText::OnEnable() {
    if (source && target && target->text() != source->text()) target->SetText(source->text());
}

}  // namespace Ui_Systems
