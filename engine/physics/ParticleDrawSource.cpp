/*
 * Turns living particles into textured quads in screen space and adds them to a draw list, one
 * item per particle system. Systems that are disabled, empty or on a layer the camera does not
 * show are skipped. The vertex buffer is refilled for each remaining system, while the index
 * buffer keeps a fixed pattern that only has to grow. Colour and size over lifetime are worked out
 * here at draw time, so the stored particles keep their starting values.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void ParticleDrawSource::Collect(DrawList& list, const RenderContext& context) {
    // Reset before the camera check, so the count reads 0 when nothing is drawn for lack of a
    // camera.
    lastQuads_ = 0;
    // Like every world renderer: drawn through the main camera of the renderer's runtime (the
    // world's: it shows its particles in its own runtime only), on the camera's layers.
    if (!context.hasCamera) return;
    const std::uint32_t layers = context.cullingMask;
    for (const ParticleSystem* ps : world_.particleSystems()) {
        const std::size_t n = ps->count_;
        const int layer = ps->gameObject().layer();
        // The range test has to come before the shift, since shifting by a negative amount or by
        // 32 and more is undefined.
        if (!ps->renderer.enabled || n == 0 || layer < 0 || layer > 31 || !(layers & (1u << layer))) continue;
        const Transform& t = ps->transform();
        const bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
        const Matrix4& m = t.localToWorldMatrix();
        const Vector3 scale = t.lossyScale();
        // Quads stay square under uneven scale: (2, -3, 1) gives 3, and z is ignored.
        const float sizeScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
        const bool fade = ps->colorOverLifetime.enabled;
        const bool grow = ps->sizeOverLifetime.enabled;

        if (vertices_.size() < 4 * n) vertices_.resize(4 * n);
        if (indices_.size() < 6 * n) {
            const std::size_t have = indices_.size() / 6;
            indices_.resize(6 * n);
            // The pattern depends on the quad's number alone, so just the new quads are written.
            // Quad 2 gets 8, 9, 10, 8, 10, 11.
            for (std::size_t q = have; q < n; ++q) {
                const auto b = static_cast<std::uint32_t>(4 * q);
                const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
                std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(6 * q));
            }
        }

        DrawVertex* v = vertices_.data();
        for (std::size_t i = 0; i < n; ++i) {
            const ParticleSystem::Particle& p = ps->particles_[i];
            // A lifetime of zero counts as the end of life, which avoids the division.
            const float life = p.lifetime > 0.0f ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
            Color c = p.color;
            if (fade) c = c * ps->colorOverLifetime.color.Evaluate(life);
            float size = p.size * sizeScale;
            if (grow) size *= Mathf::LerpUnclamped(ps->sizeOverLifetime.from, ps->sizeOverLifetime.to, life);
            const Vector3 w = local ? Vector3(m * Vector4(p.position, 1.0f)) : p.position;
            const Vector3 s = context.Project(w);
            float half = 0.5f * size * context.pixelsPerUnit;
            if (context.perspective) {
                // Under perspective the pixel size varies with depth, so it is measured by
                // projecting points half a size away along world x and y and taking the longer
                // distance.
                const Vector3 sx = context.Project(w + Vector3(0.5f * size, 0, 0));
                const Vector3 sy = context.Project(w + Vector3(0, 0.5f * size, 0));
                half = std::max(std::hypot(sx.x - s.x, sx.y - s.y), std::hypot(sy.x - s.x, sy.y - s.y));
            }
            // Screen y points down, so a counter-clockwise world turn is clockwise here.
            float cs = 1, sn = 0;
            if (p.rotation != 0.0f) {
                cs = std::cos(-p.rotation * Mathf::Deg2Rad);
                sn = std::sin(-p.rotation * Mathf::Deg2Rad);
            }
            const float ax = half * cs, ay = half * sn;   // the rotated (half, 0)
            const float bx = -half * sn, by = half * cs;  // the rotated (0, half)
            const std::uint32_t rgba = c.ToRGBA32();
            // The corners run around the quad to match the index pattern. Centred at (100, 50)
            // with half = 5 and no rotation they are (95,45), (105,45), (105,55), (95,55).
            v[0] = {s.x - ax - bx, s.y - ay - by, 0, 0, rgba};
            v[1] = {s.x + ax - bx, s.y + ay - by, 1, 0, rgba};
            v[2] = {s.x + ax + bx, s.y + ay + by, 1, 1, rgba};
            v[3] = {s.x - ax + bx, s.y - ay + by, 0, 1, rgba};
            v += 4;
        }
        DrawItem item;
        item.pass = DrawPass::World;
        item.sortingLayer = ps->renderer.sortingLayer;
        item.sortingOrder = ps->renderer.sortingOrder;
        // Depth comes from the system's own position, so its particles sort as one item against
        // other things in the world.
        item.depth = context.Depth(t.position());
        item.texture = ps->renderer.texture;
        item.blend = ps->renderer.blend;
        list.Add(item, vertices_.data(), static_cast<std::uint32_t>(4 * n), indices_.data(),
                 static_cast<std::uint32_t>(6 * n));
        lastQuads_ += n;
    }
}

}  // namespace engine
