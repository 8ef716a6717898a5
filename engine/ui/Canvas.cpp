/*
 * Fits root canvases to the screen and flattens the interface into one back-to-front list of
 * graphics. Canvases join a shared list while enabled. CollectUiEntries lays them out, picks those
 * that sort on their own, orders them and walks each subtree, folding canvas groups into alpha and
 * raycast flags on the way down. The raycaster rebuilds that list for each query and reads it
 * backwards, so the topmost hit comes first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiGraph.h"

namespace engine {

namespace {
// Holds plain pointers and owns nothing: OnDisable has to run before a canvas goes away, or its
// entry dangles.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

// ---- Canvas ----

RectTransform* Canvas::rectTransform() const { return KindCast<RectTransform>(&transform()); }

// A disabled canvas above doesn't count, so switching off an outer canvas turns the next one down
// into a root.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

// Keeps overwriting the result while climbing, so the outermost enabled canvas wins.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
    }
    return root;
}

// Stops at the nearest enabled ancestor that overrides sorting or is a root; plain nested canvases
// in between are passed over.
Canvas* Canvas::sortingCanvas() {
    if (overrideSorting) return this;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        Canvas* c = t->gameObject().GetComponent<Canvas>();
        if (c && c->enabled() && (c->overrideSorting || c->isRootCanvas())) return c;
    }
    return this;
}

// Only a root computes a scale. The recursion is one step deep, because rootCanvas() returns a
// canvas with no enabled canvas above it.
float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
    return scale_;
}

void Canvas::RefreshLayout() {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        if (!warned_) Log::Error("Canvas '{0}' needs a RectTransform; it draws nothing", gameObject().name());
        // Returns before the cached values are stored, so the layout still runs once a
        // RectTransform is there; the error is logged once per canvas.
        warned_ = true;
        return;
    }
    const int w = Screen::width(), h = Screen::height();
    if (w == lastW_ && h == lastH_ && referenceResolution == lastRef_ && matchWidthOrHeight == lastMatch_) return;
    lastW_ = w;
    lastH_ = h;
    lastRef_ = referenceResolution;
    lastMatch_ = matchWidthOrHeight;
    const float sx = referenceResolution.x > 0 ? static_cast<float>(w) / referenceResolution.x : 1.0f;
    const float sy = referenceResolution.y > 0 ? static_cast<float>(h) / referenceResolution.y : 1.0f;
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blends the ratios in log space. A 2160 x 1920 screen with the default reference gives sx = 2
    // and sy = 1; at m = 0.5 the scale is 2^0.5, about 1.41.
    scale_ = std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
    // A zero screen size makes log2 minus infinity, which ends as a scale of 0 or NaN; the
    // divisions below need a positive, finite one.
    if (!(scale_ > 0.0f) || !std::isfinite(scale_)) scale_ = 1.0f;
    rt->SetLocalRotation(Identity());
    rt->SetLocalScale({scale_, scale_, 1.0f});
    // Dividing by the scale cancels the local scale, so the rect still covers exactly w x h
    // pixels.
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, rt->anchoredPosition(),
            {static_cast<float>(w) / scale_, static_cast<float>(h) / scale_});
    rt->SetPosition({static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0.0f});
}

void Canvas::RefreshAll() {
    for (Canvas* c : Canvases()) c->RefreshLayout();
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() { return Canvases(); }

void Canvas::Awake() { RefreshLayout(); }

void Canvas::OnEnable() {
    auto& list = Canvases();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    // Forces a refit: RefreshAll skips canvases outside the list, so the screen may have changed
    // while this one was disabled.
    lastW_ = -1;
    RefreshLayout();
}

void Canvas::OnDisable() { std::erase(Canvases(), this); }

// ---- CanvasGroup ----

namespace {
// Climbs from the object itself to the top, nearest group first. It ends when f returns false or
// after a group that ignores its parents, which is itself still passed to f.
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* g = KindCast<CanvasGroup>(c.get());
            if (g && g->enabled()) {
                if (!f(*g)) return;
                if (g->ignoreParentGroups) return;
            }
        }
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

// One group that isn't interactable settles the answer and ends the climb; with no groups the
// result is true.
bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](CanvasGroup& g) {
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

// ---- the graph ----

namespace {
// Passed by value, so what a group changes reaches its own subtree but not its siblings.
struct VisitState {
    float alpha;
    bool groupsAllowRaycasts;
};

void Visit(Transform& t, VisitState s, bool raycasterOn, Canvas* sorting, Canvas* root, std::vector<UiEntry>& out) {
    GameObject& g = t.gameObject();
    if (!g.activeInHierarchy()) return;
    // Groups are settled in a pass of their own, so a group listed after a graphic on the same
    // object still affects it.
    for (const auto& c : g.components()) {
        if (auto* group = KindCast<CanvasGroup>(c.get()); group && group->enabled()) {
            if (group->ignoreParentGroups) s = VisitState{1.0f, true};
            s.alpha *= group->alpha();
            s.groupsAllowRaycasts = s.groupsAllowRaycasts && group->blocksRaycasts;
        } else if (auto* canvas = KindCast<Canvas>(c.get());
                   canvas && canvas != sorting && canvas->enabled() && canvas->overrideSorting) {
            // CollectUiEntries starts a separate walk at such a canvas; going on here would list
            // its graphics twice.
            return;  // drawn on its own
        }
    }
    for (const auto& c : g.components()) {
        if (auto* graphic = KindCast<Graphic>(c.get()); graphic && graphic->isActiveAndEnabled()) {
            out.push_back(
                UiEntry{graphic, sorting, root, s.alpha, s.groupsAllowRaycasts && raycasterOn, sorting->sortingOrder});
        }
    }
    // Parents are added before their children and earlier siblings before later ones, so later
    // entries lie on top.
    for (Transform* child : t.children()) Visit(*child, s, raycasterOn, sorting, root, out);
}
}  // namespace

void CollectUiEntries(std::vector<UiEntry>& out) {
    out.clear();
    Canvas::RefreshAll();
    static thread_local std::vector<Canvas*> sorting;
    sorting.clear();
    for (Canvas* c : Canvas::ActiveCanvases()) {
        // Keeps roots and enabled overriding canvases; the graphics of other nested canvases are
        // gathered by the walk of the canvas they sort with.
        if (c->isActiveAndEnabled() && c->sortingCanvas() == c && c->rectTransform()) sorting.push_back(c);
    }
    std::stable_sort(sorting.begin(), sorting.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Equal orders fall back to creation order, so the result doesn't depend on when canvases
        // were enabled.
        return a->gameObject().creationIndex() < b->gameObject().creationIndex();
    });
    for (Canvas* c : sorting) {
        VisitState s{1.0f, true};
        // Starts at the parent because Visit applies the canvas's own groups: a group alpha of 0.5
        // on the canvas would otherwise count twice, as 0.25.
        if (Transform* p = c->transform().parent()) {
            s.alpha = CanvasGroup::EffectiveAlpha(p->gameObject());
            s.groupsAllowRaycasts = CanvasGroup::AllowsRaycasts(p->gameObject());
        }
        auto* ray = c->GetComponent<GraphicRaycaster>();
        Visit(c->transform(), s, !ray || ray->enabled(), c, c->rootCanvas(), out);
    }
}

// ---- GraphicRaycaster ----

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    if (!isActiveAndEnabled()) return;
    Canvas* own = canvas();
    if (!own) return;
    static thread_local std::vector<UiEntry> entries;
    CollectUiEntries(entries);
    // Its own canvas's graphics only, but not those of nested canvases with their own raycaster.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->canvas != own && it->canvas->sortingCanvas() != own) {
            // a nested canvas sorting on its own still belongs to this raycaster unless it has one
            bool under = it->canvas->transform().IsChildOf(&own->transform());
            // Having a raycaster is enough, even a disabled one: that is how a nested canvas is
            // made to ignore the pointer while its parent still takes hits.
            if (!under || it->canvas->GetComponent<GraphicRaycaster>()) continue;
        }
        if (!it->graphic->raycastTarget || !it->graphic->HitTest(screenPoint)) continue;
        if (!CanvasGroup::AllowsRaycasts(it->graphic->gameObject())) continue;  // groups only
        results.push_back(RaycastResult{&it->graphic->gameObject(), it->graphic, screenPoint, it->sortingOrder});
    }
}

}  // namespace engine
