/*
 * Fills one popup button with a booster's icon and name, and on a tap hands the stored type to the
 * callback. Setup has to come before a tap, since OnClick reads the type and callback it stores.
 */
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSelectionButton.h"

#include <cctype>

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSpritesManager.h"

namespace Player_Booster_Systems::Booster_Managers {

using Management_Systems::References;

void BoosterSelectionButton::Setup(BoosterType type, Callback onSelect) {
    onSelected = std::move(onSelect);
    boosterType = type;
    boosterIcon->SetSprite(References::BoosterSpritesManager->GetBoosterSprite(type));
    boosterName->SetText(FormatBoosterName(type));
}

void BoosterSelectionButton::OnClick() {
    // The pick goes out before the flash is looked up, so a button without a flash image still
    // selects.
    if (onSelected) onSelected(boosterType);
    engine::Image* flash = flashImage.Get();
    if (!flash) return;
    // Button feedback runs on real time: the popup is up while the battle is paused.
    engine::Tweens::Fade(*flash, 0.5f, 0.05f).SetUpdate(true).OnComplete([flash = flashImage] {
        // The image is looked up again because it may be gone by the time the first fade ends.
        if (auto* f = flash.Get()) engine::Tweens::Fade(*f, 0.0f, 0.05f).SetUpdate(true);
    });
}

std::string BoosterSelectionButton::FormatBoosterName(BoosterType type) {
    const std::string_view name = ToString(type);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The index test keeps a space off the front: "LaserStrike" gets one before its second
        // capital and reads "LASER STRIKE".
        if (i > 0 && std::isupper(c)) out.push_back(' ');
        out.push_back(static_cast<char>(std::toupper(c)));
    }
    return out;
}

}  // namespace Player_Booster_Systems::Booster_Managers
