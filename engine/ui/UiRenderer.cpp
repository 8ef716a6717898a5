/*
 * Fills a frame's draw list from canvas graphics, world texts and immediate-mode GUI code. Each
 * source is a function-local static, so adding and removing work on the same objects, and every
 * renderer given to these functions shares them. A Collect call takes what is active at that
 * moment and appends to the list it is handed.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Guard.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"

namespace engine {

void InterfaceDrawSource::Collect(DrawList& list, const RenderContext& context) {
    CollectUiEntries(entries_);
    UiDrawContext ctx;
    ctx.screenHeight = static_cast<float>(context.height);
    ctx.render = &context;
    DrawItem item;
    item.pass = DrawPass::Interface;
    for (const UiEntry& e : entries_) {
        // An entry with alpha 0 or less is dropped before its canvas is read.
        if (e.alpha <= 0.0f) continue;
        item.sortingOrder = e.sortingOrder;
        ctx.canvasScale = e.root->scaleFactor();
        Graphic* g = e.graphic;
        Guarded(GuardWording::kNamed, "Drawing", g->gameObject(), [&] { g->Draw(list, item, mesh_, ctx, e.alpha); });
    }
}

void WorldTextDrawSource::Collect(DrawList& list, const RenderContext& context) {
    for (TextMesh* t : TextMesh::Active()) {
        if (t->isActiveAndEnabled()) t->Draw(list, context);
    }
}

void OverlayDrawSource::Collect(DrawList& list, const RenderContext& context) {
    const auto& all = GuiBehaviour::All();
    // OnGUI may create or destroy behaviours: walk by index.
    for (std::size_t i = 0; i < all.size(); ++i) {
        GuiBehaviour* b = all[i];
        if (!b->isActiveAndEnabled()) continue;
        Gui::BeginPass(&list, &context);
        Runtime::Guard("OnGUI", [&] { b->OnGUI(); });
        // Outside the guarded lambda, so an early return from OnGUI still closes the pass.
        Gui::EndPass();
    }
}

InterfaceDrawSource& InterfaceSource() {
    static InterfaceDrawSource s;
    return s;
}
WorldTextDrawSource& WorldTextSource() {
    static WorldTextDrawSource s;
    return s;
}
OverlayDrawSource& OverlaySource() {
    static OverlayDrawSource s;
    return s;
}

void AddInterfaceSources(Renderer& renderer) {
    // Removing first keeps a repeated call from listing a source twice. On a first call nothing is
    // registered yet, so RemoveSource must accept an unknown source.
    RemoveInterfaceSources(renderer);
    renderer.AddSource(&WorldTextSource());
    renderer.AddSource(&InterfaceSource());
    renderer.AddSource(&OverlaySource());
}

void RemoveInterfaceSources(Renderer& renderer) {
    renderer.RemoveSource(&WorldTextSource());
    renderer.RemoveSource(&InterfaceSource());
    renderer.RemoveSource(&OverlaySource());
}

}  // namespace engine
