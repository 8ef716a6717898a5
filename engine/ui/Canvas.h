#pragma once
// Canvases (screen-space roots of the interface), canvas groups and the canvas raycaster.
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A screen-space overlay canvas. A root canvas spans the logical screen (Screen); its content is laid
// out for a 1080 x 1920 reference screen and scaled to the real one. World units under a
// canvas are screen pixels from the bottom-left corner. Its object needs a RectTransform.
class Canvas : public Component {
public:
    static constexpr std::uint32_t kKind = kKindCanvas;
    using KindOwner = Canvas;
    Canvas() { AddKind(kKind); }
    int sortingOrder = 0;
    // A nested canvas with overrideSorting draws (and is hit) by its own sortingOrder.
    bool overrideSorting = false;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0 scales by the width ratio, 1 by the height ratio, between: geometric blend.
    float matchWidthOrHeight = 0.5f;

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // The canvas this one belongs to for drawing (itself when root or sorting on its own).
    Canvas* sortingCanvas();
    Canvas* rootCanvas();
    float scaleFactor() const;

    // Fits a root canvas to the current screen (cheap when nothing changed).
    void RefreshLayout();
    static void RefreshAll();
    // Every enabled canvas, in the order they were enabled.
    static const std::vector<Canvas*>& ActiveCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scale_ = 1.0f;
    int lastW_ = -1, lastH_ = -1;
    Vector2 lastRef_{0, 0};
    float lastMatch_ = -1.0f;
    bool warned_ = false;
};

// Dims, disables and lets input through a whole subtree. Nested groups multiply their alpha
// and combine their flags, unless one ignores its parent groups.
class CanvasGroup : public Component {
public:
    static constexpr std::uint32_t kKind = kKindCanvasGroup;
    using KindOwner = CanvasGroup;
    CanvasGroup() { AddKind(kKind); }
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups above and on `object` say.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

private:
    float alpha_ = 1.0f;
};

struct RaycastResult;

// Hit tests against the graphics of one canvas. Switching it off makes the canvas ignore
// the pointer. A canvas without a raycaster is hit as if it had one switched on.
class GraphicRaycaster : public Component {
public:
    Canvas* canvas() const;
    // Hits under `screenPoint` (pixels from the bottom-left), topmost first; appended.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
};

}  // namespace engine
