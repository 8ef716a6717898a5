#pragma once
// 2D physics settings (gravity, layer names, the layer collision matrix) and overlap queries.
// Queries see the world as it is after syncing every moved transform; results come in the
// order the colliders were created, so a run is repeatable.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

inline constexpr int kLayerCount = 32;

// A set of layers as bits (bit n = layer n). Converts to and from a plain 32-bit value.
struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}
    constexpr operator std::uint32_t() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0;
    }

    static constexpr std::uint32_t Everything = 0xffffffffu;
    static constexpr std::uint32_t Nothing = 0;

    // The mask of the named layers; an unknown name is logged and adds nothing.
    template <class... Names>
    static LayerMask GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // Back to the start-up table: only layer 0 is named ("Default").
    static void ResetLayerNames();
};

class Physics2D {
public:
    static constexpr std::uint32_t AllLayers = LayerMask::Everything;

    static Vector2 gravity();
    static void SetGravity(Vector2 g);

    // The layer collision matrix (symmetric; every pair collides at start).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // The layers that `layer` collides with.
    static std::uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, std::uint32_t mask);

    // Whether queries return trigger colliders (true at start).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Gravity, matrix and query settings back to their start values (tests, scene tools).
    static void ResetSettings();

    // Pushes every moved transform into the current runtime's world now.
    static void SyncTransforms();

    // Each query exists three ways: the first hit (lowest creation order) or null; all hits
    // into a caller's buffer, truncated to its size, returning how many were stored (no
    // allocation); and all hits as a new vector.
    static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask = AllLayers);
    static int OverlapPoint(Vector2 point, std::span<Collider2D*> results, LayerMask layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, LayerMask layerMask = AllLayers);

    static Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask layerMask = AllLayers);
    static int OverlapCircle(Vector2 center, float radius, std::span<Collider2D*> results,
                             LayerMask layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, LayerMask layerMask = AllLayers);

    // `size` is the full width and height; `angle` is in degrees, counter-clockwise.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask layerMask = AllLayers);
    static int OverlapBox(Vector2 center, Vector2 size, float angle, std::span<Collider2D*> results,
                          LayerMask layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                  LayerMask layerMask = AllLayers);
};

}  // namespace engine
