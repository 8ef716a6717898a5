#pragma once
// Draws a sprite at its object's transform, tinted by its colour, through its material.
#include "engine/render/RendererComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public RendererComponent {
public:
    SpriteRenderer();
    explicit SpriteRenderer(SpriteRef sprite);

    Color color = Color::White();
    bool flipX = false;  // mirrored about the pivot
    bool flipY = false;

    SpriteRef sprite() const { return sprite_; }
    void SetSprite(SpriteRef sprite) { sprite_ = sprite; }

    Bounds bounds() const override;
    void Collect(DrawList& list, const RenderContext& context) const override;

protected:
    Material* DefaultMaterial() const override { return Materials::DefaultSprite(); }

private:
    // The sprite's corners in world space: top-left, top-right, bottom-right, bottom-left.
    void WorldCorners(Vector3 (&out)[4]) const;
    SpriteRef sprite_;
};

}  // namespace engine
