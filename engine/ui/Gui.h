#pragma once
// Immediate-mode drawing for developer overlays. Components derived from GuiBehaviour get
// OnGUI once per frame while active, drawn in the overlay pass. Rects are in screen pixels
// from the top-left corner, through Gui::matrix.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

struct GuiStyle {
    float fontSize = 14;  // pixels per em, before Gui::matrix
    Color textColor = Color::White();
    bool wordWrap = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    RectOffset padding;
    bool richText = true;
    bool bold = false;
    Color background = Color::Clear();  // the box behind the text (Box and TextArea have one)
};

class Gui {
public:
    static inline Matrix4 matrix{1.0f};
    static inline Color color = Color::White();

    // A filled box (Gui::color times the box's background) with centred text.
    static void Box(const Rect& rect, const std::string& text);
    static void Label(const Rect& rect, const std::string& text, const GuiStyle& style);
    static void Label(const Rect& rect, const std::string& text);
    // A text area (its background and the text); returns the text (edits are not kept).
    static std::string TextArea(const Rect& rect, const std::string& text, const GuiStyle& style);
    static void DrawRect(const Rect& rect, const Color& color);

    // While a pass runs, the list calls go to (null outside OnGUI: the calls do nothing).
    static void BeginPass(DrawList* list, const RenderContext* ctx);
    static void EndPass();

    static GuiStyle boxStyle();
    static GuiStyle textAreaStyle();
};

// OnGUI runs while the component is active and enabled (subclasses may override any entry point).
class GuiBehaviour : public Component {
public:
    GuiBehaviour();
    ~GuiBehaviour() override;
    virtual void OnGUI() {}
    // Every live one, in creation order (the pass skips inactive ones).
    static const std::vector<GuiBehaviour*>& All();
};

}  // namespace engine
