/*
 * Converts points between world, viewport and screen space, finds the main camera and tests boxes
 * against the view. Cameras list themselves for their whole lifetime, and `main()` picks among
 * those of the current runtime. Projections start from `worldToCameraMatrix()`, where z is the
 * depth in front of the camera; viewport points run from 0 to 1 across the view and keep that
 * depth in z, as screen points do. FillContext packs the projection into one matrix for a target
 * of a given size.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/InstanceList.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// Being a function-local static, the list exists as soon as the first camera's constructor asks
// for it. Cameras of different runtimes share it.
InstanceList<Camera>& Cameras() {
    static InstanceList<Camera> list;
    return list;
}

float TanHalfFov(const Camera& c) {
    // The clamp keeps the tangent above 0, since callers divide by it, and short of 180 degrees,
    // where it has no bound.
    float fov = Mathf::Clamp(c.fieldOfView, 0.01f, 179.0f);
    return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

// A view depth of zero has no perspective projection; nudge it off the camera's plane.
float SafeDepth(float z) { return std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z; }

bool Live(const Camera* c, const Runtime* rt) {
    return c && c->isActiveAndEnabled() && &c->gameObject().runtime() == rt;
}

}  // namespace

Camera::Camera() { Cameras().Add(this); }
Camera::~Camera() { Cameras().Remove(this); }

// The first live camera tagged "MainCamera" wins over earlier untagged ones; otherwise the first
// live camera is taken, or null if there is none.
Camera* Camera::main() {
    const Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Cameras().items()) {
        if (!Live(c, rt)) continue;
        if (c->gameObject().tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Only position and rotation are undone, so the transform's scale does not affect the view.
    // The translation applies first: an unrotated camera at z -10 sees the world origin at depth
    // 10.
    Matrix4 rotation = glm::mat4_cast(glm::inverse(glm::normalize(t.rotation())));
    Matrix4 translation(1.0f);
    translation[3] = Vector4(-t.position(), 1.0f);
    return rotation * translation;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 v = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
    // Behind a perspective camera the depth is negative, which mirrors x and y, so check z before
    // using them. Orthographic example: size 5 and aspect 2 put view point (5, 2.5) at viewport
    // (0.75, 0.75).
    float halfH = orthographic ? orthographicSize : SafeDepth(v.z) * TanHalfFov(*this);
    float halfW = halfH * aspect();
    return {0.5f + 0.5f * v.x / halfW, 0.5f + 0.5f * v.y / halfH, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Nothing is divided here, so depth 0 needs no nudge; in perspective it gives the camera's own
    // position for every viewport point.
    float halfH = orthographic ? orthographicSize : viewport.z * TanHalfFov(*this);
    float halfW = halfH * aspect();
    Vector3 v{(viewport.x - 0.5f) * 2.0f * halfW, (viewport.y - 0.5f) * 2.0f * halfH, viewport.z};
    const Transform& t = transform();
    return t.position() + glm::normalize(t.rotation()) * v;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

// False is certain, but true is not: a box outside near an edge of the view can have corners
// beyond different sides and still pass.
bool Camera::CanSee(const Bounds& b) const {
    // Project the eight corners; the box is out of view when all of them lie beyond one
    // side of the view volume.
    Matrix4 view = worldToCameraMatrix();
    float tanHalf = TanHalfFov(*this);
    float asp = aspect();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    Vector3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i) {
        // The bits of `i` pick the corner: 5 takes the high x, the low y and the high z.
        Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector3 v = Vector3(view * Vector4(p, 1.0f));
        // A negative depth would turn the half sizes negative and swap the sides, so behind the
        // camera the view narrows to its axis.
        float halfH = orthographic ? orthographicSize : std::max(v.z, 0.0f) * tanHalf;
        float halfW = halfH * asp;
        outside[0] += v.x < -halfW;
        outside[1] += v.x > halfW;
        outside[2] += v.y < -halfH;
        outside[3] += v.y > halfH;
        outside[4] += v.z < nearClipPlane;
        outside[5] += v.z > farClipPlane;
    }
    for (int n : outside) {
        if (n == 8) return false;
    }
    return true;
}

void Camera::FillContext(RenderContext& ctx, int width, int height) const {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    ctx.width = width;
    ctx.height = height;
    ctx.hasCamera = true;
    ctx.cullingMask = cullingMask;
    ctx.perspective = !orthographic;
    ctx.cameraPosition = transform().position();
    ctx.worldToCamera = worldToCameraMatrix();
    ctx.nearClip = nearClipPlane;
    ctx.farClip = farClipPlane;
    Matrix4 toScreen(0.0f);  // columns: [col][row]
    if (orthographic) {
        // A height of 1080 and a size of 5 give 108 pixels per unit.
        float ppu = h / (2.0f * std::max(orthographicSize, 1e-6f));
        ctx.pixelsPerUnit = ppu;
        ctx.focalPixels = 0.0f;
        toScreen[0][0] = ppu;
        // Rows count downwards here, unlike in WorldToScreenPoint, where y grows upwards.
        toScreen[1][1] = -ppu;
        toScreen[2][2] = 1.0f;
        toScreen[3][0] = w * 0.5f;
        toScreen[3][1] = h * 0.5f;
        toScreen[3][3] = 1.0f;
    } else {
        // x and y divide by the depth; z/w runs from 0 at the near plane to 1 at the far one.
        float f = h / (2.0f * TanHalfFov(*this));
        // Keeps the far plane beyond the near one, so `fa - n` below is not zero.
        float n = nearClipPlane, fa = std::max(farClipPlane, nearClipPlane + 1e-3f);
        ctx.focalPixels = f;
        ctx.pixelsPerUnit = f / std::max(std::fabs(ctx.Depth(Vector3(0.0f))), 1e-3f);
        toScreen[0][0] = f;
        toScreen[1][1] = -f;
        // The centre offset sits in the depth column because the division by w, which is the
        // depth, turns it back into a constant. With f 540 and width 1920, view x 2 at depth 4
        // lands at 270 + 960 = 1230.
        toScreen[2][0] = w * 0.5f;
        toScreen[2][1] = h * 0.5f;
        toScreen[2][2] = fa / (fa - n);
        toScreen[2][3] = 1.0f;
        // With n 1 and fa 101, depth 1 gives 1.01 - 1.01 = 0, and depth 101 gives (102.01 - 1.01)
        // / 101 = 1.
        toScreen[3][2] = -fa * n / (fa - n);
    }
    ctx.worldToScreen = toScreen * ctx.worldToCamera;
}

}  // namespace engine
