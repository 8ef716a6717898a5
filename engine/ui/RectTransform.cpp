/*
 * Computes rectangles on demand from anchors, pivot and size delta, and maps them to and from
 * screen points. Only the transform's local position is stored; the anchored position is that
 * position minus a reference point derived from the parent's rect. Changing an anchor, pivot or
 * size therefore moves reference points here and below, so those setters go through
 * ChangeKeepingPositions, which records the anchored positions first and writes them back
 * afterwards. The utility functions meet a screen ray with the rect's plane and build their hit
 * tests on that.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

namespace engine {

Rect RectTransform::ParentRect() const {
    if (auto* p = KindCast<RectTransform>(parent())) return p->rect();
    return {};
}

// Nothing is cached: each call recurses up through the parent rects. With an 800x600 parent,
// anchors (0,0) to (1,1) and a size delta of (-20,-40), the size is 780x560, and a centred pivot
// puts the corner at (-390,-280).
Rect RectTransform::rect() const {
    const Rect pr = ParentRect();
    const Vector2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point inside the anchors' span at the pivot's fraction, in the parent's local space. For a
// parent spanning x -400 to 400, anchors 0.25 to 0.75 and pivot 0, it is -400 + 800 * 0.25 = -200.
Vector2 RectTransform::AnchorReference() const {
    const Rect pr = ParentRect();
    return pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Vector2 RectTransform::anchoredPosition() const { return Vector2(localPosition()) - AnchorReference(); }

void RectTransform::SetAnchoredPosition(Vector2 p) {
    const Vector2 ref = AnchorReference();
    SetLocalPosition(Vector3(ref + p, localPosition().z));
}

Vector3 RectTransform::anchoredPosition3D() const { return Vector3(anchoredPosition(), localPosition().z); }

void RectTransform::SetAnchoredPosition3D(const Vector3& p) {
    const Vector2 ref = AnchorReference();
    SetLocalPosition(Vector3(ref.x + p.x, ref.y + p.y, p.z));
}

template <class F>
void RectTransform::ChangeKeepingPositions(F&& change) {
    // The anchored positions of this rect and of every rect below it (through rects only:
    // a plain transform's children do not depend on our size) stay as they were.
    std::vector<std::pair<RectTransform*, Vector2>> keep;
    keep.emplace_back(this, anchoredPosition());
    // Walks by index because emplace_back grows the vector during the loop and may reallocate it.
    for (std::size_t i = 0; i < keep.size(); ++i) {
        for (Transform* c : keep[i].first->children()) {
            if (auto* r = dynamic_cast<RectTransform*>(c)) keep.emplace_back(r, r->anchoredPosition());
        }
    }
    change();
    // References depend on sizes, anchors and pivots but not on positions, so the restore order is
    // free as long as it follows the change. A child anchored at the right edge with x -10 moves
    // from local 40 to 90 when its centred parent widens from 100 to 200.
    for (auto& [r, pos] : keep) r->SetAnchoredPosition(pos);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    ChangeKeepingPositions([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    ChangeKeepingPositions([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeKeepingPositions([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vector2 v) {
    ChangeKeepingPositions([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    // An unchanged size skips the walk over the whole subtree.
    if (v == sizeDelta_) return;
    ChangeKeepingPositions([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    const Rect pr = ParentRect();
    Vector2 d = sizeDelta_;
    // Solves rect()'s size formula for the delta: a size of 300 across the full span of an 800
    // parent needs -500.
    d[axis] = size - pr.size()[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(d);
}

void RectTransform::Set(Vector2 aMin, Vector2 aMax, Vector2 pv, Vector2 anchored, Vector2 size) {
    ChangeKeepingPositions([&] {
        anchorMin_ = aMin;
        anchorMax_ = aMax;
        pivot_ = pv;
        sizeDelta_ = size;
    });
    // Must come last: the reference point depends on the new anchors and pivot, and the change
    // above has just restored the old anchored position.
    SetAnchoredPosition(anchored);
}

void RectTransform::Stretch() { Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }

// The anchors' span cancels out of both offsets, so the parent's rect is not needed beyond the
// anchored position. A delta of -20 at anchored position 0 with pivot 0.5 gives 10 and -10.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    // Shifts the pivot by the share that keeps the opposite corner still. Raising the offset by 20
    // with pivot 0.5 shrinks the delta by 20 and moves the anchored position by 10.
    const Vector2 anchored = anchoredPosition() + offset * (Vector2(1, 1) - pivot_);
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    const Vector2 anchored = anchoredPosition() + offset * pivot_;
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::GetLocalCorners(Vector3 (&c)[4]) const {
    const Rect r = rect();
    c[0] = {r.xMin(), r.yMin(), 0};
    c[1] = {r.xMin(), r.yMax(), 0};
    c[2] = {r.xMax(), r.yMax(), 0};
    c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&c)[4]) const {
    GetLocalCorners(c);
    const Matrix4& m = localToWorldMatrix();
    for (Vector3& v : c) v = Vector3(m * Vector4(v, 1.0f));
}

Vector3 RectTransform::WorldCenter() const { return TransformPoint(Vector3(rect().center(), 0.0f)); }

// ---- RectTransformUtility ----

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera*, Vector2& localPoint) {
    // A ray straight into the screen through the point, met with the rect's plane (z = 0 locally).
    const Matrix4 inv = rect.worldToLocalMatrix();
    const Vector3 origin = Vector3(inv * Vector4(screenPoint.x, screenPoint.y, 0.0f, 1.0f));
    // A w of 0 keeps translation out of the direction, while the origin above uses 1 to include
    // it.
    const Vector3 dir = Vector3(inv * Vector4(0.0f, 0.0f, 1.0f, 0.0f));
    // Rejects a plane parallel to the ray, and the non-finite origin an uninvertible matrix can
    // give. localPoint is then left untouched.
    if (std::fabs(dir.z) < 1e-6f || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return false;
    const float t = -origin.z / dir.z;
    localPoint = Vector2(origin + dir * t);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Rect r = rect.rect();
    // All four edges count as inside, unlike Rect::Contains, so two touching rects both contain a
    // point on their shared edge.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera*, const Vector3& worldPoint) {
    return {worldPoint.x, worldPoint.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    worldPoint = rect.TransformPoint(Vector3(local, 0.0f));
    return true;
}

}  // namespace engine
