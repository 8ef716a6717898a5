#pragma once
// The base of the components that draw in the world: sprites, meshes, lines. It holds the
// sorting fields and the material. Drawing only reads a renderer; the game changes it.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;

class RendererComponent : public Component {
public:
    RendererComponent();
    ~RendererComponent() override;

    int sortingLayer = 0;  // drawn in increasing order of layer, then of order in layer
    int sortingOrder = 0;

    // This renderer's own copy of its material, made on first access from the material it
    // had; writing to it changes this renderer alone. The renderer frees its copies when it
    // is destroyed (a copy destroyed earlier by the game is skipped).
    Material& material();
    // The material in use (the own copy once there is one); null after it was destroyed,
    // in which case the renderer draws with its default material.
    Material* sharedMaterial() const { return material_.Get(); }
    // Uses `m` as it is (no copy); affects every renderer that uses it.
    void SetSharedMaterial(Material* m) { material_ = m; }
    void SetMaterial(Material* m) { material_ = m; }
    bool hasOwnMaterial() const;

    // The world-space box around what it draws.
    virtual Bounds bounds() const = 0;
    // Whether the main camera can see its bounds now.
    bool isVisible() const;

    // Adds this frame's triangles. Called only for active renderers.
    virtual void Collect(DrawList& list, const RenderContext& context) const = 0;

    // Every renderer that exists, in creation order (null entries are freed ones).
    static const std::vector<RendererComponent*>& All();

protected:
    // What to draw with: the material in use, or the default when there is none.
    const Material& DrawMaterial() const;
    virtual Material* DefaultMaterial() const = 0;
    DrawItem BaseItem(float depth) const;

private:
    Ref<Material> material_;
    std::vector<Ref<Material>> ownCopies_;
};

}  // namespace engine
