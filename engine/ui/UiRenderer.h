#pragma once
// The interface's draw sources: the canvases (interface pass), the world texts (world pass)
// and the immediate-mode overlay (overlay pass).
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGraph.h"

namespace engine {

// Every active canvas's graphics in hierarchy order (children after parents, later siblings
// on top), canvases by sorting order, canvas-group alpha applied.
class InterfaceDrawSource : public DrawSource {
public:
    void Collect(DrawList& list, const RenderContext& context) override;

private:
    std::vector<UiEntry> entries_;
    UiMeshBuilder mesh_;
};

class WorldTextDrawSource : public DrawSource {
public:
    void Collect(DrawList& list, const RenderContext& context) override;
};

// Calls OnGUI of every active GuiBehaviour, in creation order.
class OverlayDrawSource : public DrawSource {
public:
    void Collect(DrawList& list, const RenderContext& context) override;
};

// The three sources, for the renderer to draw each frame.
InterfaceDrawSource& InterfaceSource();
WorldTextDrawSource& WorldTextSource();
OverlayDrawSource& OverlaySource();

class Renderer;
// Registers the three sources with `renderer` (once; later calls do nothing).
void AddInterfaceSources(Renderer& renderer);
void RemoveInterfaceSources(Renderer& renderer);

}  // namespace engine
