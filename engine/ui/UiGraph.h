#pragma once
// The interface as drawn: every active graphic of the active canvases, bottom first.
// Drawing walks it forwards, hit tests backwards.
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct UiEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas it sorts with
    Canvas* root = nullptr;    // its root canvas (scale)
    float alpha = 1.0f;        // canvas groups' alpha
    bool raycastable = true;   // no group or switched-off raycaster lets input through
    int sortingOrder = 0;
};

// Refreshes the canvases' layout, then fills `out` (cleared first).
void CollectUiEntries(std::vector<UiEntry>& out);

}  // namespace engine
