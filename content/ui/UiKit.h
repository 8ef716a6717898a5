#pragma once
// Small builders for the battle screen's interface, in canvas units (1080 × 1920).
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace content::ui {

// A rect under `parent` anchored at `anchor` (0..1 of the parent), centred there plus `offset`.
engine::RectTransform* Rect(engine::Runtime& rt, const std::string& name, engine::Transform* parent,
                            engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);
// A rect filling its parent.
engine::RectTransform* Fill(engine::Runtime& rt, const std::string& name, engine::Transform* parent);
engine::Image* Panel(engine::Runtime& rt, const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                     engine::Vector2 offset, engine::Vector2 size, const std::string& sprite, engine::Color color);
engine::Text* Label(engine::Runtime& rt, const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                    engine::Vector2 offset, engine::Vector2 size, const std::string& text, float fontSize,
                    engine::Color color, bool bold = false,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A button with a label; `onClick` is bound as a scene listener.
engine::Button* TextButton(engine::Runtime& rt, const std::string& name, engine::Transform* parent,
                           engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                           const std::string& label, engine::Color color, std::function<void()> onClick);

// The sprites these builders use.
void RegisterUiSprites();

}  // namespace content::ui
