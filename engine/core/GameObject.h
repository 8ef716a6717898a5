#pragma once
// Game objects, components and transforms.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Runtime;
class Routine;
class Coroutine;

// Kinds a class marks its components with in its constructor, so that passes run every
// frame (the interface's drawing, canvas-group lookups) tell them apart with a bit test
// instead of a dynamic_cast over every component. A marked class names its bit as kKind
// and itself as KindOwner (subclasses inherit both, and are not told apart).
enum ComponentKind : std::uint32_t {
    kKindRectTransform = 1u << 0,
    kKindCanvas = 1u << 1,
    kKindCanvasGroup = 1u << 2,
    kKindGraphic = 1u << 3,
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const override;

    bool enabled() const { return enabled_; }
    // Switching a component runs its OnEnable/OnDisable at once when its object is active.
    void SetEnabled(bool value);
    // Enabled, on an active object, and enabled through its OnEnable.
    bool isActiveAndEnabled() const { return enabledCalled_; }

    // Lower runs first in the creation passes of a load (the service registry uses this).
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame passes skip a component once its class is seen not to override the step.
    virtual void Update() { inheritedSteps_ |= kInheritsUpdate; }
    virtual void FixedUpdate() { inheritedSteps_ |= kInheritsFixedUpdate; }
    virtual void LateUpdate() { inheritedSteps_ |= kInheritsLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnParticleCollision(GameObject&) {}

    // Routines (see Routine.h). Starting one runs it up to its first wait inside the call.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Used by the routine scheduler to skip components that own nothing.
    int routineCount = 0;

    std::uint32_t kinds() const { return kinds_; }

protected:
    void AddKind(std::uint32_t kind) { kinds_ |= kind; }

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyQueued_ = false;
    bool startQueued_ = false;
    bool dead_ = false;  // its destruction has run; freed at the end of the pass
    std::uint32_t kinds_ = 0;
    enum : std::uint8_t { kInheritsUpdate = 1, kInheritsFixedUpdate = 2, kInheritsLateUpdate = 4 };
    std::uint8_t inheritedSteps_ = 0;  // the frame steps whose empty base version ran
};

// The component as T when it is marked with T's kind (see ComponentKind), else null.
template <class T>
T* KindCast(Component* c) {
    static_assert(std::is_same_v<typename T::KindOwner, T>, "only the class that owns a kind can be told by it");
    return c && (c->kinds() & T::kKind) ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* KindCast(const Component* c) {
    static_assert(std::is_same_v<typename T::KindOwner, T>, "only the class that owns a kind can be told by it");
    return c && (c->kinds() & T::kKind) ? static_cast<const T*>(c) : nullptr;
}

class Transform : public Component {
public:
    Transform();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& e);

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    void SetUp(const Vector3& up);
    void SetRight(const Vector3& right);

    enum class Space { Self, World };
    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3(0, 1, 0));

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    Transform* parent() const { return parent_; }
    // Keeps the world placement unless `worldPositionStays` is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(const std::string& childName) const;
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* ancestor) const;

    // Bumped on every change of this transform's world placement (also through a parent).
    std::uint32_t version() const { return version_; }

protected:
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class Runtime;
    void MarkDirty();
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // World matrix and rotation, kept until the transform or a parent changes.
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    mutable bool rotationDirty_ = true;
    // Its inverse, for children placed in world space (a formation's ships every frame).
    mutable Matrix4 worldInverse_{1.0f};
    mutable bool inverseDirty_ = true;
    std::uint32_t version_ = 1;
};

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // A real switch runs OnEnable/OnDisable on the affected components inside the call.
    void SetActive(bool value);

    // Adding to a live object runs Awake (and OnEnable) inside the call.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) out.push_back(t);
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* child : transform_->children())
            child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (Transform* t = transform_; t; t = t->parent()) {
            GameObject& g = t->gameObject();
            if (!includeInactive && !g.activeInHierarchy_) continue;
            if (T* c = g.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Runtime& runtime() const { return *runtime_; }
    bool destroyQueued() const { return destroyQueued_; }
    std::uint64_t creationIndex() const { return creationIndex_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    GameObject(Runtime& runtime, std::string name, std::unique_ptr<Transform> transform);
    void Attach(std::unique_ptr<Component> component);
    // The activeness rule: active itself, and a root or under a parent active in the hierarchy.
    bool HierarchyActive() const {
        const Transform* p = transform_->parent_;
        return activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    }

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool persistent_ = false;
    bool freeing_ = false;
    bool live_ = false;  // callbacks run for it (false while a scene or template is being built)
    std::uint64_t creationIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return gameObject_->transform(); }

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
