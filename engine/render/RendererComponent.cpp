/*
 * Registers each renderer component in one shared list from construction to destruction and
 * settles which material it draws with. A shared material is used as it is until material() makes
 * a private copy, which then becomes the one in use; the destructor destroys the copies still
 * alive. Derived classes start their draw items from BaseItem, which carries the sorting fields
 * and the blend of the material in use.
 */
#include "engine/render/RendererComponent.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/InstanceList.h"

namespace engine {

namespace {
InstanceList<RendererComponent>& Renderers() {
    static InstanceList<RendererComponent> list;
    return list;
}
}  // namespace

RendererComponent::RendererComponent() { Renderers().Add(this); }

RendererComponent::~RendererComponent() {
    Renderers().Remove(this);
    for (Ref<Material>& m : ownCopies_) {
        if (Material* copy = m.Get()) Material::Destroy(copy);
    }
}

const std::vector<RendererComponent*>& RendererComponent::All() { return Renderers().items(); }

Material& RendererComponent::material() {
    Material* current = material_.Get();
    // After another shared material is set this test fails, so the next call copies that one and
    // ownCopies_ grows.
    if (current && hasOwnMaterial()) return *current;
    Material* copy = Material::Instantiate(current ? *current : *DefaultMaterial());
    ownCopies_.emplace_back(copy);
    material_ = copy;
    return *copy;
}

bool RendererComponent::hasOwnMaterial() const {
    const Material* current = material_.Get();
    return current && std::any_of(ownCopies_.begin(), ownCopies_.end(),
                                  [current](const Ref<Material>& m) { return m == current; });
}

bool RendererComponent::isVisible() const {
    const Camera* cam = Camera::main();
    return cam && isActiveAndEnabled() && cam->CanSee(bounds());
}

const Material& RendererComponent::DrawMaterial() const {
    const Material* m = material_.Get();
    return m ? *m : *DefaultMaterial();
}

DrawItem RendererComponent::BaseItem(float depth) const {
    DrawItem item;
    item.pass = DrawPass::World;
    // The item holds 16 bits: layer 40000 becomes 32767 instead of wrapping to -25536.
    item.sortingLayer = static_cast<std::int16_t>(std::clamp(sortingLayer, -32768, 32767));
    item.sortingOrder = sortingOrder;
    item.depth = depth;
    item.blend = DrawMaterial().blend();
    return item;
}

}  // namespace engine
