#pragma once
// Interface graphics: what a canvas draws and hits. Each graphic fills its RectTransform.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

// Collects one graphic's triangles in its local space (rect coordinates, y up) and hands
// them to the draw list in screen pixels (y down).
class UiMeshBuilder {
public:
    void Begin(const Matrix4& localToWorld, float screenHeight, Color multiply);
    void Vertex(Vector2 local, Vector2 uv, Color color);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Corners bottom-left, top-left, top-right, bottom-right with their uvs.
    void Quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color);
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(vertices_.size()); }
    void End(DrawList& list, const DrawItem& item);

private:
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Matrix4 matrix_{1.0f};
    float screenHeight_ = 0;
    Color multiply_;
};

// What a graphic needs to know while it is drawn.
struct UiDrawContext {
    float canvasScale = 1.0f;  // screen pixels per canvas unit of the root canvas
    float screenHeight = 960;
    const RenderContext* render = nullptr;
};

class Graphic : public Component {
public:
    static constexpr std::uint32_t kKind = kKindGraphic;
    using KindOwner = Graphic;
    Graphic() { AddKind(kKind); }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The multiplier a selectable's colour transition applies on top of the colour.
    Color tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    // Adds the graphic's triangles; `alpha` is the canvas groups' alpha.
    virtual void Draw(DrawList& list, const DrawItem& item, UiMeshBuilder& mesh, const UiDrawContext& ctx,
                      float alpha) = 0;
    // Whether the graphic takes a pointer at this screen point (its rect by default).
    virtual bool HitTest(Vector2 screenPoint) const;

protected:
    Color color_ = Color::White();
    Color tint_ = Color::White();
};

// Sliced draws the sprite as nine pieces: the corners at their own size, the edges stretched
// along one axis and the middle along both, so round ends stay round on any rectangle. A
// sprite without a border draws as Simple.
enum class ImageType : std::uint8_t { Simple, Filled, Sliced };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
namespace FillOrigin {
inline constexpr int Left = 0, Right = 1;
inline constexpr int Bottom = 0, Top = 1;
inline constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
}  // namespace FillOrigin

// A sprite, or a plain colour rectangle when it has none.
class Image : public Graphic {
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    BlendMode blend = BlendMode::Alpha;
    // Sliced: canvas units per pixel of the sprite's border (2 draws the corners twice as big).
    // Borders wider than the rectangle shrink together to fit it.
    float borderScale = 1.0f;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }
    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef s) { sprite_ = s; }
    // The material in use: the one given, else the shared "UI-Default". Writing to it changes
    // every image that uses it; give the image a copy (Material::Instantiate) to change it alone.
    Material* material() const;
    void SetMaterial(Material* m) { material_ = m; }

    // The drawn shape in local rect coordinates, for tests and hit tests: fills `out` with
    // (position, uv) pairs of triangles, three per triangle.
    void BuildGeometry(std::vector<Vector2>& positions, std::vector<Vector2>& uvs) const;

    void Draw(DrawList& list, const DrawItem& item, UiMeshBuilder& mesh, const UiDrawContext& ctx,
              float alpha) override;

private:
    Rect DrawnRect() const;
    void SpriteUv(Vector2& uvMin, Vector2& uvMax) const;
    bool BuildSliced(const Rect& r, std::vector<Vector2>& pos, std::vector<Vector2>& uv) const;
    float fillAmount_ = 1.0f;
    SpriteRef sprite_;
    Ref<Material> material_{"material"};
};

}  // namespace engine
