#pragma once
// Camera rigs. Each VirtualCamera says where a camera should be and what lens it should have;
// the CameraBrain on the real camera follows the live rig: the active one with the highest
// priority (a tie goes to the one activated last). When the live rig changes, the brain
// blends from where the camera was to the new rig, easing in and out.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;

struct Lens {
    float orthographicSize = 9.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

class VirtualCamera : public Component {
public:
    VirtualCamera();
    ~VirtualCamera() override;

    int priority = 10;
    Lens lens;
    // Optional: the rig sits at follow's position plus followOffset instead of its own.
    Ref<Transform> follow{"follow"};
    Vector3 followOffset{0, 0, -10};
    // Optional: the rig turns to look at this instead of using its own rotation.
    Ref<Transform> lookAt{"lookAt"};
    // Seconds of the blend into this rig; negative uses the brain's default.
    float blendInTime = -1.0f;

    // Where the rig puts the camera now.
    Vector3 State(Quaternion& rotation) const;
    // Makes this the most recently activated rig among those of its priority.
    void MoveToTopOfPrioritySubqueue();
    std::uint64_t activationStamp() const { return activation_; }

    void OnEnable() override;

    // The rig that drives the camera now (highest priority, latest activated), or null.
    static VirtualCamera* Live();

private:
    std::uint64_t activation_ = 0;
};

class CameraBrain : public Component {
public:
    enum class Blend { Cut, EaseInOut, Linear };

    Blend blendStyle = Blend::EaseInOut;
    float defaultBlendTime = 2.0f;
    bool ignoreTimeScale = false;  // blend on real time

    VirtualCamera* liveRig() const { return live_.Get(); }
    bool isBlending() const { return blending_; }
    // 0..1 through the current blend (1 when none).
    float blendProgress() const;

    void LateUpdate() override;

private:
    struct Shot {
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Lens lens;
    };
    Shot Current(const Camera& camera) const;
    void Apply(Camera& camera, const Shot& shot);

    Ref<VirtualCamera> live_{"live rig"};
    Shot from_;
    bool blending_ = false;
    bool hadRig_ = false;
    float blendTime_ = 0;
    float blendElapsed_ = 0;
};

}  // namespace engine
