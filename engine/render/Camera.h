#pragma once
// The camera that the world is drawn through. It looks along its transform's forward (+z):
// with no rotation, world x goes right on the screen and world y goes up; the battle's
// camera sits at z = -10 looking at objects at z = 0.
//
// Points on the screen are in the logical screen's pixels (see Screen) from the bottom-left
// corner; viewport points run from (0, 0) bottom-left to (1, 1) top-right. In both, z is the
// distance from the camera along its view direction, in world units.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/Palette.h"

namespace engine {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    bool orthographic = true;
    float orthographicSize = 9.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // vertical, in degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Palette::Space;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers of the objects it draws

    // The first active camera tagged "MainCamera", else the first active camera, else null.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    // World -> the camera's space (x right, y up, z forward). Ignores the transform's scale.
    Matrix4 worldToCameraMatrix() const;
    // Whether any part of the box can be inside the view (a conservative test).
    bool CanSee(const Bounds& bounds) const;

    // What draw sources need from this camera for a target of the given size in pixels.
    void FillContext(RenderContext& context, int width, int height) const;
};

}  // namespace engine
