/*
 * Implements the object tree: components that can be switched, transforms that place objects
 * relative to a parent, and game objects that own their components. Changes to a transform's local
 * values end in MarkDirty, which invalidates the cached world data of the whole subtree; the
 * getters rebuild it on demand, asking the parent first. Parent and child links are plain
 * pointers, while ownership lies in each object's component list. Changes of activeness, added
 * components and routines are handed to the Runtime, which the object must therefore have before
 * any of these calls.
 */
#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// ---------------------------------------------------------------- Component

Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name(); }

// The component must already be attached when the value changes, as its object is read without a
// null check.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject& g = *gameObject_;
    // On an object that is inactive or still being built only the flag is recorded, without
    // telling the runtime.
    if (!g.live_ || !g.activeInHierarchy_) return;
    if (value) {
        g.runtime_->EnableComponent(*this);
    } else {
        g.runtime_->DisableComponent(*this);
    }
}

Coroutine Component::StartCoroutine(Routine routine) {
    return gameObject_->runtime_->routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& handle) {
    // An empty handle is ignored.
    if (handle) gameObject_->runtime_->routines().Stop(handle.id());
}

void Component::StopAllCoroutines() { gameObject_->runtime_->routines().StopAll(*this); }

// ---------------------------------------------------------------- Transform

Transform::Transform() = default;

// Walks the whole subtree even where the flags are already set, because each version and each
// OnTransformChanged must still register the change. The hook runs before the children are
// flagged, so a child's cached placement may still be the old one inside it.
void Transform::MarkDirty() {
    dirty_ = true;
    rotationDirty_ = true;
    inverseDirty_ = true;
    ++version_;
    OnTransformChanged();
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Kept at unit length, since the matrix conversion expects that and repeated Rotate calls
    // would let rounding errors build up.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Read from right to left: a point is scaled, then rotated, then moved, and only then
        // taken through the parent's matrix.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
        // The recursion refreshes stale ancestors first, so a clean matrix is built from
        // up-to-date parents.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    // The inverse has its own flag, so it is computed only when asked for and then reused until
    // the next MarkDirty.
    if (inverseDirty_) {
        worldInverse_ = glm::inverse(localToWorldMatrix());
        inverseDirty_ = false;
    }
    return worldInverse_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    const Matrix4& m = localToWorldMatrix();
    // The fourth column of the matrix holds the translation.
    return Vector3(m[3]);
}

void Transform::SetPosition(const Vector3& p) {
    if (parent_) {
        SetLocalPosition(parent_->InverseTransformPoint(p));
    } else {
        SetLocalPosition(p);
    }
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (rotationDirty_) {
        // Composed from rotations and not taken out of the world matrix, whose axes also carry
        // scale.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        rotationDirty_ = false;
    }
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    if (parent_) {
        // Solves parent * local = q for the local rotation.
        SetLocalRotation(glm::inverse(parent_->rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies the scales axis by axis and leaves rotations out, so under a turned, unevenly
    // scaled parent the result is an approximation.
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

// Turns the transform so that its local `axis` points along `direction`.
static Quaternion FromTo(const Vector3& axis, const Vector3& direction, bool& ok) {
    Vector3 to = Normalized(direction);
    // For a zero direction ok is false, and SetUp and SetRight then leave the rotation unchanged.
    ok = to != Vector3(0);
    if (!ok) return Identity();
    // Opposite vectors have no single shortest arc. A half turn about z reverses both axes passed
    // in here, +Y and +X, but it would not reverse z itself.
    if (glm::dot(axis, to) < -0.999999f) return AngleAxis(180.0f, Vector3(0, 0, 1));
    return glm::rotation(axis, to);
}

// The new rotation is worked out from the world axis and not from the current rotation, so any
// earlier twist about that axis is lost. SetRight does the same.
void Transform::SetUp(const Vector3& up) {
    bool ok = false;
    Quaternion q = FromTo(Vector3(0, 1, 0), up, ok);
    if (ok) SetRotation(q);
}

void Transform::SetRight(const Vector3& right) {
    bool ok = false;
    Quaternion q = FromTo(Vector3(1, 0, 0), right, ok);
    if (ok) SetRotation(q);
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World) {
        SetPosition(position() + delta);
    } else {
        // The delta is turned with the object but not scaled, so its length is in world units.
        SetPosition(position() + rotation() * delta);
    }
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion r = Euler(eulers);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation_ * r);
    } else {
        Quaternion world = rotation();
        SetRotation(r * world);
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    SetRotation(LookRotation(worldPosition - position(), worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Called to refresh worldInverse_, which the next line reads directly; the returned copy is
    // not needed.
    worldToLocalMatrix();
    return Vector3(worldInverse_ * Vector4(p, 1.0f));
}
// Directions are only rotated: position and scale do not affect them, so their length is kept.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so making a transform its own parent is refused too. A
    // cycle would make the walks up and down the tree endless.
    for (Transform* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot make '{0}' a child of its own descendant", name());
            return;
        }
    }
    // Must be read before the links change, because these getters go through parent_.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            // The local fields are written directly, so the subtree is marked once at the end and
            // not by each setter.
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            Vector3 ps = parent_->lossyScale();
            // World scale 6 under a parent scale of 2 gives a local 3; an axis on which the
            // parent's scale is 0 gets 0 instead of a division by zero.
            localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                  ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed also when the local values were kept, since the world placement now follows another
    // parent.
    MarkDirty();
    GameObject& g = gameObject();
    // Comes after relinking, because activeness in the hierarchy depends on the new parent.
    g.runtime_->UpdateActiveInHierarchy(g, true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child index {0} out of range on '{1}'", index, name());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Looks at direct children only and returns the first match in sibling order, or null.
Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_) {
        if (c->name() == childName) return c;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots count in creation order among the roots.
        int i = 0;
        for (GameObject* r : gameObject().runtime().RootObjects()) {
            if (&r->transform() == this) return i;
            ++i;
        }
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the size is a valid position meaning the end: with three
    // siblings, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Runtime& runtime, std::string name, std::unique_ptr<Transform> transform)
    : runtime_(&runtime), name_(std::move(name)) {
    components_.reserve(8);  // the transform and the usual few: one allocation, not four
    transform_ = transform.get();
    // The transform is wired up by hand and not through Attach, so OnComponentAdded is not called
    // for it.
    transform->gameObject_ = this;
    // Being first in the list, it is the last one the destructor pops, so the components destroyed
    // before it can still reach it.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before the runtime is told, because callbacks run from there may use the component's
    // object.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    runtime_->OnComponentAdded(c);
}

void GameObject::SetActive(bool value) {
    // Compares the object's own flag: under an inactive parent that flag can change while the
    // object stays inactive in the hierarchy.
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // One still being built only records the state: its callbacks come when the build ends.
    runtime_->UpdateActiveInHierarchy(*this, live_);
}

}  // namespace engine
