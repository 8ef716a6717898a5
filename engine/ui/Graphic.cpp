/*
 * Builds the triangles for interface graphics and adds them to the draw list. Image::Draw asks
 * BuildGeometry for local positions and uvs, which come from DrawnRect, SpriteUv and, for bordered
 * sprites, BuildSliced. The result goes either to MaterialEffects as one quad or through
 * UiMeshBuilder, which transforms it to the screen. UiMeshBuilder must be used in the order Begin,
 * vertices and triangles, End.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <array>

#include "engine/render/MaterialEffects.h"

namespace engine {

// ---- UiMeshBuilder ----

void UiMeshBuilder::Begin(const Matrix4& localToWorld, float screenHeight, Color multiply) {
    vertices_.clear();
    indices_.clear();
    matrix_ = localToWorld;
    screenHeight_ = screenHeight;
    multiply_ = multiply;
}

// Flips y, since the interface counts up from the bottom and the draw list down from the top: with
// a height of 1080, world y 1000 becomes 80.
void UiMeshBuilder::Vertex(Vector2 local, Vector2 uv, Color color) {
    const Vector4 w = matrix_ * Vector4(local.x, local.y, 0.0f, 1.0f);
    const Color c = color * multiply_;
    vertices_.push_back(DrawVertex{w.x, screenHeight_ - w.y, uv.x, uv.y, c.ToRGBA32()});
}

void UiMeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void UiMeshBuilder::Quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
    // Texture v runs down the image while local y runs up.
    const std::uint32_t base = vertexCount();
    // The corners go bottom-left, top-left, top-right, bottom-right; the bottom ones take uvMax.y.
    // Both triangles share the bottom-left to top-right diagonal.
    Vertex({min.x, min.y}, {uvMin.x, uvMax.y}, color);
    Vertex({min.x, max.y}, {uvMin.x, uvMin.y}, color);
    Vertex({max.x, max.y}, {uvMax.x, uvMin.y}, color);
    Vertex({max.x, min.y}, {uvMax.x, uvMax.y}, color);
    Triangle(base, base + 1, base + 2);
    Triangle(base, base + 2, base + 3);
}

void UiMeshBuilder::End(DrawList& list, const DrawItem& item) {
    // A mesh without triangles adds no draw item.
    if (indices_.empty()) return;
    list.Add(item, vertices_.data(), vertexCount(), indices_.data(), static_cast<std::uint32_t>(indices_.size()));
}

// ---- Graphic ----

RectTransform* Graphic::rectTransform() const { return KindCast<RectTransform>(&transform()); }

// Tests the RectTransform's whole rectangle, whatever is drawn inside it. A graphic without a
// RectTransform is not hit.
bool Graphic::HitTest(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint);
}

// ---- Image ----

Material* Image::material() const {
    if (Material* m = material_.Get()) return m;
    static Material* fallback = nullptr;
    // The cached pointer is reused only while Materials still counts it as shared; otherwise the
    // material is found by name again, or registered.
    if (!fallback || !Materials::IsShared(fallback)) {
        fallback = Materials::Find("UI-Default");
        if (!fallback) fallback = Materials::Register("UI-Default", "UI/Default");
    }
    return fallback;
}

// Without a sprite or a usable texture the uvs cover the whole 0..1 range. A 64x32 sprite at (32,
// 0) in a 128x128 texture gives (0.25, 0) to (0.75, 0.25).
void Image::SpriteUv(Vector2& uvMin, Vector2& uvMax) const {
    uvMin = {0, 0};
    uvMax = {1, 1};
    const Sprite* s = sprite_.Get();
    if (!s) return;
    const TextureStore::Texture* t = TextureStore::Get(s->texture);
    if (!t || t->width <= 0 || t->height <= 0) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    uvMin = {static_cast<float>(s->x) / w, static_cast<float>(s->y) / h};
    uvMax = {static_cast<float>(s->x + s->width) / w, static_cast<float>(s->y + s->height) / h};
}

// Returns false when there is no border or no usable texture, and BuildGeometry then falls back to
// a plain quad.
bool Image::BuildSliced(const Rect& r, std::vector<Vector2>& pos, std::vector<Vector2>& uv) const {
    const Sprite* s = sprite_.Get();
    if (!s || !s->border.any()) return false;
    const TextureStore::Texture* t = TextureStore::Get(s->texture);
    if (!t || t->width <= 0 || t->height <= 0) return false;
    Vector2 uvMin, uvMax;
    SpriteUv(uvMin, uvMax);
    const SpriteBorder& b = s->border;
    const float texW = static_cast<float>(t->width), texH = static_cast<float>(t->height);
    // Border widths on the screen, shrunk together when they would overlap.
    const float scale = std::max(0.0f, borderScale);
    // Borders of 20 + 20 in a rect 30 wide give 30 / 40 = 0.75, so each is drawn 15 wide and no
    // centre remains. The small minimum avoids dividing by zero when there is no border on this
    // axis.
    const float fitX = std::min(1.0f, r.width / std::max(1e-6f, (b.left + b.right) * scale));
    const float fitY = std::min(1.0f, r.height / std::max(1e-6f, (b.bottom + b.top) * scale));
    const float xs[4] = {r.xMin(), r.xMin() + b.left * scale * fitX, r.xMax() - b.right * scale * fitX, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.bottom * scale * fitY, r.yMax() - b.top * scale * fitY, r.yMax()};
    // v runs down the texture while y runs up.
    const float us[4] = {uvMin.x, uvMin.x + b.left / texW, uvMax.x - b.right / texW, uvMax.x};
    // Uses the full border sizes without the fit factor, so a shrunken border squeezes its picture
    // instead of cropping it.
    const float vs[4] = {uvMax.y, uvMax.y - b.bottom / texH, uvMin.y + b.top / texH, uvMin.y};
    auto corner = [&](int i, int j) {
        pos.push_back({xs[i], ys[j]});
        uv.push_back({us[i], vs[j]});
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells with no area, such as the centre column when the borders meet or the
            // column of a zero border.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            // The same corner order as quad() in BuildGeometry, two triangles per cell.
            corner(i, j), corner(i, j + 1), corner(i + 1, j + 1);
            corner(i, j), corner(i + 1, j + 1), corner(i + 1, j);
        }
    return true;
}

Rect Image::DrawnRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    const Sprite* sp = sprite_.Get();
    if (preserveAspect && sp && sp->width > 0 && sp->height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = static_cast<float>(sp->width) / static_cast<float>(sp->height);
        // The rect is too wide for the sprite, so it is narrowed and centred: a square sprite in a
        // 200x100 rect is drawn 100 wide, starting 50 further right. The other branch does the
        // same for the height.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    return r;
}

// Fills two parallel lists in local space, where each three entries form one triangle. Both stay
// empty when there is nothing to draw, and Draw relies on that.
void Image::BuildGeometry(std::vector<Vector2>& pos, std::vector<Vector2>& uv) const {
    pos.clear();
    uv.clear();
    const Rect r = DrawnRect();
    if (r.width <= 0 || r.height <= 0) return;
    Vector2 uvMin, uvMax;
    SpriteUv(uvMin, uvMax);
    // The uv follows from the point's place in the full rect, so a partial fill uncovers part of
    // the sprite instead of squeezing it. The size check above keeps the division valid.
    auto uvOf = [&](Vector2 p) {
        const Vector2 t = (p - r.min()) / r.size();
        // v runs down the texture
        return Vector2(uvMin.x + (uvMax.x - uvMin.x) * t.x, uvMax.y - (uvMax.y - uvMin.y) * t.y);
    };
    auto tri = [&](Vector2 a, Vector2 b, Vector2 c) {
        for (Vector2 p : {a, b, c}) {
            pos.push_back(p);
            uv.push_back(uvOf(p));
        }
    };
    auto quad = [&](Vector2 mn, Vector2 mx) {
        tri(mn, {mn.x, mx.y}, mx);
        tri(mn, mx, {mx.x, mn.y});
    };

    if (type == ImageType::Sliced && BuildSliced(r, pos, uv)) return;
    // fillAmount_ counts only for the Filled type; others are drawn whole.
    const float f = type == ImageType::Filled ? fillAmount_ : 1.0f;
    if (f <= 0.0f) return;
    if (type != ImageType::Filled || f >= 1.0f) {
        quad(r.min(), r.max());
        return;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // A width of 200 at a fill of 0.25 draws 50 pixels, taken from the right edge or the
            // left.
            const float w = r.width * f;
            if (fillOrigin == FillOrigin::Right) {
                quad({r.xMax() - w, r.yMin()}, r.max());
            } else {
                quad(r.min(), {r.xMin() + w, r.yMax()});
            }
            return;
        }
        case FillMethod::Vertical: {
            const float h = r.height * f;
            if (fillOrigin == FillOrigin::Top) {
                quad({r.xMin(), r.yMax() - h}, r.max());
            } else {
                quad(r.min(), {r.xMax(), r.yMin() + h});
            }
            return;
        }
        case FillMethod::Radial360: {
            // A fan from the centre over the swept part of the outline. Angles are taken in
            // the rect's own unit square, so the corners sit at the 45-degree marks.
            const Vector2 c = r.center();
            const Vector2 half = r.size() * 0.5f;
            static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            // Origins 0 to 3 start at the bottom, right, top and left; the clamp keeps other
            // values inside the table.
            const float start = kStart[std::clamp(fillOrigin, 0, 3)];
            const float dir = fillClockwise ? -1.0f : 1.0f;
            const float sweep = 360.0f * f;
            auto edge = [&](float deg) {
                const float a = deg * Mathf::Deg2Rad;
                const Vector2 d(std::cos(a), std::sin(a));
                // Stretches the unit direction until it meets the unit square: at 45 degrees
                // (0.707, 0.707) times 1.414 gives (1, 1), the rect's corner.
                const float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
                return c + d * t * half;
            };
            std::array<float, 4> rel{};
            const float corners[4] = {45.0f, 135.0f, 225.0f, 315.0f};
            for (int i = 0; i < 4; ++i) {
                // How far each corner lies from the start in the fill direction, brought into
                // 0..360. Starting at 90 clockwise, the corner at 45 is 45 away and the one at 135
                // is -45, so 315.
                float d = std::fmod((corners[i] - start) * dir, 360.0f);
                if (d < 0) d += 360.0f;
                rel[static_cast<std::size_t>(i)] = d;
            }
            // The fan must meet the corners in sweep order, which differs with origin and
            // direction.
            std::sort(rel.begin(), rel.end());
            Vector2 prev = edge(start);
            for (float d : rel) {
                // Only corners inside the sweep bend the outline. A clockwise quarter from the top
                // passes just the one at 45, giving two triangles.
                if (d <= 0.0f || d >= sweep) continue;
                const Vector2 p = edge(start + dir * d);
                tri(c, prev, p);
                prev = p;
            }
            // Closes the fan at the exact end angle; for a sweep that reaches no corner this is
            // the only triangle.
            tri(c, prev, edge(start + dir * sweep));
            return;
        }
    }
}

void Image::Draw(DrawList& list, const DrawItem& item, UiMeshBuilder& mesh, const UiDrawContext& ctx, float alpha) {
    static thread_local std::vector<Vector2> pos, uv;
    BuildGeometry(pos, uv);
    if (pos.empty()) return;
    Color c = color_ * tint_;
    // `alpha` scales the image's own alpha, and an image that ends up fully transparent adds
    // nothing to the list.
    c.a *= alpha;
    if (c.a <= 0.0f) return;
    DrawItem it = item;
    const Sprite* sp = sprite_.Get();
    it.texture = sp ? sp->texture : 0;
    it.blend = blend;
    const Material* m = material_.Get();
    if (!m) m = material();
    // Taken only for two-triangle geometry whose material has float parameters, and only when the
    // context supplies a renderer; other images use the plain mesh below.
    if (pos.size() == 6 && ctx.render && m && !m->floats().empty()) {
        // A rectangle with effects: the material draws it (flash, pixelation, glow...).
        mesh.Begin(transform().localToWorldMatrix(), ctx.screenHeight, Color::White());
        const std::uint32_t rgba = c.ToRGBA32();
        // These indices depend on the order quad() emits: bottom-left, top-left, top-right, then
        // bottom-left, top-right, bottom-right. Changing that order would twist the quad here.
        const Vector2 local[4] = {pos[1], pos[2], pos[5], pos[0]};  // top-left, top-right, bottom-right, bottom-left
        const Vector2 uvs[4] = {uv[1], uv[2], uv[5], uv[0]};
        DrawVertex corners[4];
        const Matrix4& w = transform().localToWorldMatrix();
        for (int k = 0; k < 4; ++k) {
            const Vector4 p = w * Vector4(local[k].x, local[k].y, 0.0f, 1.0f);
            // The same y flip as UiMeshBuilder::Vertex, needed because this path does not go
            // through it.
            corners[k] = DrawVertex{p.x, ctx.screenHeight - p.y, uvs[k].x, uvs[k].y, rgba};
        }
        MaterialEffects::AddQuad(list, it, corners, m, *ctx.render);
        return;
    }
    // White leaves the vertices unchanged, as `c` already holds colour, tint and alpha.
    mesh.Begin(transform().localToWorldMatrix(), ctx.screenHeight, Color::White());
    for (std::size_t i = 0; i < pos.size(); ++i) mesh.Vertex(pos[i], uv[i], c);
    // The corners are not shared between triangles, so the indices simply count up in threes.
    for (std::uint32_t i = 0; i + 2 < static_cast<std::uint32_t>(pos.size()); i += 3) mesh.Triangle(i, i + 1, i + 2);
    mesh.End(list, it);
}

}  // namespace engine
