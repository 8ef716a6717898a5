#include "content/Layers.h"

#include "engine/physics/Physics2D.h"

namespace content {

void SetUpLayers() {
    engine::LayerMask::SetLayerName(Layers::Player, "Player");
    engine::LayerMask::SetLayerName(Layers::Enemy, "Enemy");
    engine::LayerMask::SetLayerName(Layers::Shield, "Shield");
    engine::LayerMask::SetLayerName(Layers::Bullet, "Bullet");
    engine::LayerMask::SetLayerName(Layers::Bounds, "Bounds");
    engine::LayerMask::SetLayerName(Layers::Debris, "Debris");
    engine::LayerMask::SetLayerName(Layers::Bomb, "Bomb");
    // Enemies never need to meet each other; skipping the pair halves the physics step.
    engine::Physics2D::IgnoreLayerCollision(Layers::Enemy, Layers::Enemy, true);
    // Shields stand below the play area and meet only what flies into them from above.
    engine::Physics2D::IgnoreLayerCollision(Layers::Shield, Layers::Bounds, true);
    engine::Physics2D::IgnoreLayerCollision(Layers::Shield, Layers::Player, true);
    // A bomb hurts only by its explosion; its collider is there for the outer bounds alone.
    for (int layer = 0; layer < engine::kLayerCount; ++layer) {
        if (layer != Layers::Bounds) engine::Physics2D::IgnoreLayerCollision(Layers::Bomb, layer, true);
    }
}

}  // namespace content
