/*
 * Turns a sprite, the object's transform and the material into one textured quad for the draw
 * list. WorldCorners places the four corners from the sprite's size, pivot and flips; bounds wraps
 * them in a box, and Collect projects them, drops quads that are off the screen and gives the rest
 * uvs and a colour. The corner order is shared by the world points, the screen points and the uvs,
 * so it must change in all of them together. WorldCorners reads the sprite unchecked, so both
 * callers test for one first.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/MaterialEffects.h"

namespace engine {

SpriteRenderer::SpriteRenderer() { SetSharedMaterial(Materials::DefaultSprite()); }
SpriteRenderer::SpriteRenderer(SpriteRef sprite) : SpriteRenderer() { sprite_ = sprite; }

void SpriteRenderer::WorldCorners(Vector3 (&out)[4]) const {
    const Sprite& s = *sprite_.Get();
    Vector2 size = s.worldSize();
    // The pivot is a fraction of the size and sits at the local origin: pivot 0.25 and width 4
    // give -1 to 3, and flipX turns that into 1 to -3.
    float left = -s.pivot.x * size.x, right = left + size.x;
    float bottom = -s.pivot.y * size.y, top = bottom + size.y;
    if (flipX) {
        left = -left;
        right = -right;
    }
    if (flipY) {
        top = -top;
        bottom = -bottom;
    }
    const Matrix4& m = transform().localToWorldMatrix();
    out[0] = Vector3(m * Vector4(left, top, 0, 1));
    out[1] = Vector3(m * Vector4(right, top, 0, 1));
    out[2] = Vector3(m * Vector4(right, bottom, 0, 1));
    out[3] = Vector3(m * Vector4(left, bottom, 0, 1));
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite_) return Bounds(transform().position(), Vector3(0));
    Vector3 c[4];
    WorldCorners(c);
    // Rotation and flips can put any corner at an extreme, so all four are compared.
    Vector3 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    Vector3 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return Bounds::FromMinMax(lo, hi);
}

void SpriteRenderer::Collect(DrawList& list, const RenderContext& ctx) const {
    const Sprite* s = sprite_.Get();
    if (!s || s->width <= 0 || s->height <= 0 || color.a <= 0.0f) return;
    const TextureStore::Texture* tex = TextureStore::Get(s->texture);
    if (!tex || tex->width <= 0 || tex->height <= 0) return;

    Vector3 world[4];
    WorldCorners(world);
    Vector3 screen[4];
    for (int i = 0; i < 4; ++i) {
        if (ctx.perspective && ctx.Depth(world[i]) < ctx.nearClip) return;  // crosses the camera: skip
        screen[i] = ctx.Project(world[i]);
    }
    // Off the screen: every corner beyond the same edge.
    const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
    auto allBeyond = [&](auto test) {
        return test(screen[0]) && test(screen[1]) && test(screen[2]) && test(screen[3]);
    };
    if (allBeyond([](const Vector3& p) { return p.x < 0; }) || allBeyond([w](const Vector3& p) { return p.x > w; }) ||
        allBeyond([](const Vector3& p) { return p.y < 0; }) || allBeyond([h](const Vector3& p) { return p.y > h; })) {
        return;
    }

    const Material& mat = DrawMaterial();
    const std::uint32_t rgba = (color * mat.color()).ToRGBA32();
    const float u0 = static_cast<float>(s->x) / tex->width, u1 = static_cast<float>(s->x + s->width) / tex->width;
    const float v0 = static_cast<float>(s->y) / tex->height, v1 = static_cast<float>(s->y + s->height) / tex->height;
    // Flipping mirrors the corners, so the uvs stay with the unflipped corners.
    DrawVertex corners[4] = {
        {screen[0].x, screen[0].y, u0, v0, rgba},
        {screen[1].x, screen[1].y, u1, v0, rgba},
        {screen[2].x, screen[2].y, u1, v1, rgba},
        {screen[3].x, screen[3].y, u0, v1, rgba},
    };
    // The depth comes from the object's position and not from the corners, so the whole quad has a
    // single depth.
    DrawItem item = BaseItem(ctx.Depth(transform().position()));
    item.texture = s->texture;
    MaterialEffects::AddQuad(list, item, corners, &mat, ctx);
}

}  // namespace engine
