#pragma once
// Interface layout: a RectTransform places a rectangle inside its parent's rectangle by
// anchors (fractions of the parent rect), a pivot (fraction of its own rect), an anchored
// position (pivot offset from the anchor reference point) and a size delta (size beyond the
// anchors' span). Screen-space canvases make world units equal to screen pixels, measured
// from the bottom-left corner.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

class Camera;  // the render core's camera; screen-space overlay canvases need none

class RectTransform : public Transform {
public:
    static constexpr std::uint32_t kKind = kKindRectTransform;
    using KindOwner = RectTransform;
    RectTransform() { AddKind(kKind); }
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    // Each setter keeps the anchored positions of this rect and of everything below it.
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets the size along the anchors' span (sizeDelta adapts).
    void SetSizeWithCurrentAnchors(int axis, float size);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& p);
    // Offsets of the rect's corners from the anchor corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space (the pivot at the origin).
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    Vector3 WorldCenter() const;

    // Placement all in one (builders).
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);
    // Stretches over the whole parent rect.
    void Stretch();

    // The parent's rect (zero at the origin when the parent is not a RectTransform).
    Rect ParentRect() const;

private:
    template <class F>
    void ChangeKeepingPositions(F&& change);
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

class RectTransformUtility {
public:
    // The local point of `rect` under `screenPoint` (pixels from the bottom-left), on the
    // rect's plane; false when the plane is seen edge-on. `camera` may be null (overlay).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    // The screen point of a world point of a screen-space canvas (its world units are pixels).
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
};

}  // namespace engine
