#pragma once
// Materials: a shader name, a colour and named float properties. Content registers shared
// materials by name; a renderer hands out its own copy on request, so that changing it
// affects that renderer alone. Every material is an engine object: hold one in a
// Ref<Material>, which reads as empty once the material is destroyed.
//
// The renderer draws what a shader would from the properties it knows:
//   "_HitEffectBlend"  0..1 flash toward white
//   "_ShakeUvX/Y"      offset of the drawn sprite, in units of ShakeScale() of its size
//   "_PixelateSize"    the sprite sampled on a grid of that many cells per side (<= 0: off)
//   "_Glow"            an additive soft halo behind the sprite, stronger with the value
//   "_FlickerPercent"  alpha flicker of that depth; "_FlickerFreq" alpha flicker at that rate
//   "_ShineLocation"   0..1 position of a bright band sweeping across the sprite
// Shader names ending in "Additive" or "Multiply" pick that blend; "Wireframe" draws a
// mesh's edges instead of its faces ("_WireThickness" pixels wide, faces at "_FillAlpha").
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace engine {

class Material final : public Object {
public:
    Material(std::string name, std::string shader);
    // A copy that belongs to nobody yet: use Instantiate to make one the engine keeps.
    Material(const Material& source, std::string name);

    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader);
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    BlendMode blend() const { return blend_; }
    bool wireframe() const { return wireframe_; }

    // Property names become small integers once; keep the id to skip the name lookup.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    // 0 when the material has no such property.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    // True once the property has a value (set by content or by code).
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }
    // The value, or `fallback` when the property is absent.
    float FloatOr(int id, float fallback) const;
    const std::vector<std::pair<int, float>>& floats() const { return floats_; }
    void ClearFloats() { floats_.clear(); }

    // A new material like `source`, named "<source> (Instance)", kept until destroyed.
    static Material* Instantiate(const Material& source);
    // Frees a copy made by Instantiate; refs to it read as empty afterwards. Shared materials
    // (registered by name) live for the whole program and are not destroyed.
    static void Destroy(Material* material);

    // How many "_ShakeUvX/Y" units move a sprite by its own size: the values the game writes
    // (1 to 2) shift a sprite by a few percent of its size.
    static constexpr float ShakeScale() { return 0.04f; }

private:
    std::string name_;
    std::string shader_;
    Color color_ = Color::White();
    BlendMode blend_ = BlendMode::Alpha;
    bool wireframe_ = false;
    std::vector<std::pair<int, float>> floats_;
};

inline void Destroy(Material* material) { Material::Destroy(material); }

// Shared materials by name, and the defaults renderers start with.
class Materials {
public:
    // Creates or replaces the shared material of that name (a replaced one keeps its
    // identity: refs to it stay valid and see the new values).
    static Material* Register(const std::string& name, const std::string& shader);
    // The shared material of that name; a missing name logs an error and returns null.
    static Material* Get(std::string_view name);
    static Material* Find(std::string_view name);
    static bool Has(std::string_view name);
    static bool IsShared(const Material* material);
    // Copies made by Instantiate that are still alive.
    static std::size_t InstanceCount();

    // "Sprites-Default", "Mesh-Default" and "Line-Default": plain alpha-blended, white.
    static Material* DefaultSprite();
    static Material* DefaultMesh();
    static Material* DefaultLine();
};

// Resolved property ids of the effects the renderer draws, looked up once.
struct MaterialProps {
    int hitEffectBlend, shakeUvX, shakeUvY, pixelateSize, glow, flickerPercent, flickerFreq, shineLocation;
    int wireThickness;  // wireframe line width in pixels (default 1.5)
    int fillAlpha;      // wireframe faces' opacity (default 0)
    static const MaterialProps& Get();
};

}  // namespace engine
