#pragma once
// Interface text (fills its RectTransform) and world text (drawn in the world pass).
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string value);

    float fontSize = 36;  // canvas units per em
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool richText = true;
    // -1 shows every character; typing effects count up from 0 (tags are not characters).
    int maxVisibleCharacters = -1;

    // Extra space between characters, in hundredths of an em.
    float characterSpacing() const { return characterSpacing_; }
    void SetCharacterSpacing(float v) { characterSpacing_ = v; }

    // The layout for the current settings and rect (recomputed when either changed).
    const TextLayoutResult& layout();
    // Lays the text out again now (after settings were changed in place).
    void Rebuild();
    // Size of the text on one line without limits / wrapped in the rect's width.
    float preferredWidth();
    float preferredHeight();

    void Draw(DrawList& list, const DrawItem& item, UiMeshBuilder& mesh, const UiDrawContext& ctx,
              float alpha) override;

private:
    TextSettings Settings(float pixelsPerUnit) const;
    float CanvasScale() const;
    const TextLayoutResult& LayoutFor(float pixelsPerUnit);

    std::string text_;
    float characterSpacing_ = 0;
    std::uint32_t textVersion_ = 1;
    // cache
    TextLayoutResult layout_;
    TextSettings cachedSettings_;
    Vector2 cachedBox_{-1, -1};
    std::uint32_t cachedVersion_ = 0;
};

// Text in the world, drawn through the main camera. The anchor says which point of the
// text block sits at the object's position.
class TextMesh : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value) {
        text_ = std::move(value);
        ++version_;
    }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    float fontSize = 0.5f;  // world units per em
    bool bold = false;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAnchor alignment = TextAnchor::MiddleCenter;  // of lines within the block
    float characterSpacing = 0;
    float lineSpacing = 1.0f;
    bool richText = true;
    int sortingLayer = 0;
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Draw(DrawList& list, const RenderContext& ctx);
    const TextLayoutResult& layout(float pixelsPerUnit);

    static const std::vector<TextMesh*>& Active();

private:
    std::string text_;
    Color color_ = Color::White();
    std::uint32_t version_ = 1;
    TextLayoutResult layout_;
    TextSettings cachedSettings_;
    std::uint32_t cachedVersion_ = 0;
};

}  // namespace engine
