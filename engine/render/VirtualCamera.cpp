/*
 * Chooses the virtual camera that drives the real one and moves the real camera to match it each
 * late update. Rigs enter a shared list when constructed, and enabling one stamps it from a shared
 * counter that settles priority ties. LateUpdate asks Live for the winner, starts a blend if the
 * winner changed, then writes either the rig's own shot or a mix of it and the saved starting shot
 * to the Camera.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/InstanceList.h"

namespace engine {

namespace {

InstanceList<VirtualCamera>& Rigs() {
    static InstanceList<VirtualCamera> list;
    return list;
}

// Starts at 1, so a rig that was never stamped (0) loses a tie to one that was.
std::uint64_t g_nextActivation = 1;

Lens LerpLens(const Lens& a, const Lens& b, float t) {
    return {Mathf::LerpUnclamped(a.orthographicSize, b.orthographicSize, t),
            Mathf::LerpUnclamped(a.fieldOfView, b.fieldOfView, t),
            Mathf::LerpUnclamped(a.nearClipPlane, b.nearClipPlane, t),
            Mathf::LerpUnclamped(a.farClipPlane, b.farClipPlane, t)};
}

}  // namespace

VirtualCamera::VirtualCamera() { Rigs().Add(this); }
VirtualCamera::~VirtualCamera() { Rigs().Remove(this); }

void VirtualCamera::OnEnable() { MoveToTopOfPrioritySubqueue(); }
void VirtualCamera::MoveToTopOfPrioritySubqueue() { activation_ = g_nextActivation++; }

Vector3 VirtualCamera::State(Quaternion& rotation) const {
    const Transform* target = follow.Get();
    Vector3 position = target ? target->position() + followOffset : transform().position();
    const Transform* aim = lookAt.Get();
    // A target exactly at the rig's position gives no direction to look in, so the rig falls back
    // to its own rotation.
    if (aim && aim->position() != position) {
        rotation = LookRotation(aim->position() - position);
    } else {
        rotation = transform().rotation();
    }
    return position;
}

VirtualCamera* VirtualCamera::Live() {
    const Runtime* rt = Runtime::CurrentOrNull();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : Rigs().items()) {
        // The list is shared by all runtimes, so rigs of another one are skipped; with no current
        // runtime the result is null.
        if (!v || !v->isActiveAndEnabled() || &v->gameObject().runtime() != rt) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activation_ > best->activation_)) {
            best = v;
        }
    }
    return best;
}

float CameraBrain::blendProgress() const {
    if (!blending_ || blendTime_ <= 0) return 1.0f;
    return Mathf::Clamp01(blendElapsed_ / blendTime_);
}

CameraBrain::Shot CameraBrain::Current(const Camera& camera) const {
    Shot s;
    s.position = camera.transform().position();
    s.rotation = camera.transform().rotation();
    s.lens = {camera.orthographicSize, camera.fieldOfView, camera.nearClipPlane, camera.farClipPlane};
    return s;
}

void CameraBrain::Apply(Camera& camera, const Shot& shot) {
    camera.transform().SetPositionAndRotation(shot.position, shot.rotation);
    camera.orthographicSize = shot.lens.orthographicSize;
    camera.fieldOfView = shot.lens.fieldOfView;
    camera.nearClipPlane = shot.lens.nearClipPlane;
    camera.farClipPlane = shot.lens.farClipPlane;
}

void CameraBrain::LateUpdate() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    VirtualCamera* rig = VirtualCamera::Live();
    // The camera stays where it is. hadRig_ is left set, so the next rig blends from there instead
    // of cutting.
    if (!rig) {
        live_ = nullptr;
        blending_ = false;
        return;
    }
    if (rig != live_.Get()) {
        // A new live rig: blend from wherever the camera is now (mid-blend included).
        float time = rig->blendInTime >= 0 ? rig->blendInTime : defaultBlendTime;
        // The very first rig cuts, since there is no earlier rig to blend from.
        blending_ = hadRig_ && blendStyle != Blend::Cut && time > 0;
        from_ = Current(*camera);
        blendTime_ = time;
        blendElapsed_ = 0;
        live_ = rig;
        // The clock is not advanced on the frame a blend starts, so that frame still shows the
        // starting shot.
        hadRig_ = true;
    } else if (blending_) {
        blendElapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    }
    Shot target;
    // Read anew on each update, so a blend homes in on a rig that is itself moving.
    target.position = rig->State(target.rotation);
    target.lens = rig->lens;
    if (!blending_) {
        Apply(*camera, target);
        return;
    }
    float t = blendProgress();
    if (t >= 1.0f) blending_ = false;
    // Smoothstep: 0.5 s into a 2 s blend, t = 0.25 gives k = 0.0625 x 2.5 = 0.156. At t = 1 both
    // styles give k = 1, so the last mixed frame lands on the target.
    float k = blendStyle == Blend::Linear ? t : t * t * (3.0f - 2.0f * t);
    Shot mixed;
    mixed.position = LerpUnclamped(from_.position, target.position, k);
    mixed.rotation = Slerp(from_.rotation, target.rotation, k);
    mixed.lens = LerpLens(from_.lens, target.lens, k);
    Apply(*camera, mixed);
}

}  // namespace engine
