#pragma once
// Draws a textured quad the way its material says: the effects a sprite shader would do,
// made of extra quads, blend modes, colour changes and derived textures (a white silhouette,
// a pixelated copy, a soft halo, smaller copies for sprites drawn far below their size).
// Sprite renderers use it, and so can interface images.
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

class MaterialEffects {
public:
    // Adds the quad with `material`'s effects (null: none). `corners` go top-left, top-right,
    // bottom-right, bottom-left with their uvs and colours; `item` gives the pass, sorting,
    // depth, texture and blend. Extra quads keep the item's sort keys, drawn in the order
    // halo, sprite, flash, shine.
    static void AddQuad(DrawList& list, const DrawItem& item, const DrawVertex (&corners)[4], const Material* material,
                        const RenderContext& context);

    // The alpha factor of "_FlickerPercent" and "_FlickerFreq" at a time (1 when both are 0).
    static float FlickerFactor(double time, float percent, float frequency);

    // Derived textures not used for a while are freed; the renderer calls this once a frame.
    static void EndFrame();
    // Frees every derived texture (tests, shutdown).
    static void Clear();
    static std::size_t DerivedCount();
};

}  // namespace engine
