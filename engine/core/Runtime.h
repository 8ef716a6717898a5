#pragma once
// The runtime: every live object, the frame loop, time, scenes and templates.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scratch.h"

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static std::uint64_t frameCount();
};

// Sums of frame steps land a hair short of exact ends: a timed destroy, a routine's wait and a
// tween's delay or end count as reached this close to it.
inline constexpr double kTimeTolerance = 1e-5;

// Frame phases a subsystem (physics, rendering, input, audio, tweens) can take part in.
enum class FramePhase { Input, FixedStep, Tweens, Render, EndOfFrame };
// The phase's name as the log writes it ("FixedStep").
const char* PhaseName(FramePhase phase);

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // FixedStep passes the step's length; the others pass the frame's scaled delta time.
    virtual void Run(FramePhase phase, float dt) = 0;
    // What the log calls it when a run fails ("Physics").
    virtual const char* subsystemName() const = 0;
    // Called when the runtime clears its objects (scene load or shutdown).
    virtual void OnSceneUnloaded() {}
};

namespace detail {
// A small index per subsystem type, handed out on first use (see Runtime::Single).
std::size_t NextSingleIndex();
template <class T>
std::size_t SingleIndex() {
    static const std::size_t index = NextSingleIndex();
    return index;
}
}  // namespace detail

using ObjectBuilder = std::function<GameObject*(Runtime&)>;

// A named object template, built fresh on each instantiation.
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::string name) : name_(std::move(name)) {}
    TemplateRef(const char* name) : name_(name) {}
    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    bool exists() const;
    bool operator==(const TemplateRef&) const = default;

private:
    std::string name_;
};

class Templates {
public:
    static void Register(const std::string& name, ObjectBuilder builder);
    static bool Has(const std::string& name);
    static const ObjectBuilder* Find(const std::string& name);
    static std::vector<std::string> Names();
};

using SceneBuilder = std::function<void(Runtime&)>;

class Scenes {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool Has(const std::string& name);
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& BuildList();
    static int BuildIndexOf(const std::string& name);  // -1 when not in the list
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // Objects built while a scene or template is being built get their callbacks after it.
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    template <class TransformType>
    GameObject* CreateGameObjectWith(const std::string& name, Transform* parent = nullptr) {
        return Create(name, std::make_unique<TransformType>(), parent);
    }

    // While a BuildScope lives, new objects get no callbacks; when the outermost one ends,
    // their Awake/OnEnable run in hierarchy order (lower ExecutionOrder first).
    class BuildScope {
    public:
        explicit BuildScope(Runtime& rt) : rt_(rt) { rt_.BeginBuild(); }
        ~BuildScope() { rt_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Runtime& rt_;
    };
    void BeginBuild();
    void EndBuild();

    GameObject* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& templ, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // A copy of a live object's template tree is not supported: templates are builders.

    // Deferred to the end of the frame (or after `delay` seconds of game time).
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    template <class T>
    T* FindFirstObjectByType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (o->freeing_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsByType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->freeing_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            o->GetComponents(out);
        }
        return out;
    }
    GameObject* Find(const std::string& name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;

    // Scenes: a load takes effect at the end of the frame.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // Builds a scene at once (program start, tests).
    void LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneBuildIndex() const;
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // One frame of `realDelta` seconds.
    void Frame(double realDelta);
    // Stops the program loop at the end of the frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Runs every live component's OnApplicationQuit.
    void ApplicationQuit();

    void AddSubsystem(Subsystem* system, std::initializer_list<FramePhase> phases);
    // The runtime keeps it and destroys it after every object is gone.
    template <class T>
    T* AddOwnedSubsystem(std::unique_ptr<T> system, std::initializer_list<FramePhase> phases) {
        T* raw = system.get();
        AddSubsystem(raw, phases);
        owned_.push_back(std::move(system));
        return raw;
    }
    // Keeps a subsystem that registered itself, destroying it after every object is gone.
    template <class T>
    T* KeepSubsystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        if (raw) owned_.push_back(std::move(system));
        return raw;
    }
    // The first subsystem of a type, or null.
    template <class T>
    T* FindSubsystem() const {
        for (const auto& [system, phases] : subsystems_) {
            if (auto* t = dynamic_cast<T*>(system)) return t;
        }
        return nullptr;
    }
    // The last added subsystem of a type (also of an interface a subsystem implements), or null.
    template <class T>
    T* FindNewestSubsystem() const {
        for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it) {
            if (auto* t = dynamic_cast<T*>(it->first)) return t;
        }
        return nullptr;
    }
    void RemoveSubsystem(Subsystem* system);
    // The one subsystem of type T that a module keeps in the runtime, found by an index rather
    // than a search (the tween module looks its manager up on every call); null until set.
    template <class T>
    T* Single() const {
        const std::size_t i = detail::SingleIndex<T>();
        return i < singles_.size() ? static_cast<T*>(singles_[i]) : nullptr;
    }
    // Keeps `system` as the single T, running in `phases`, and destroys it after every object is gone.
    template <class T>
    T& SetSingle(std::unique_ptr<T> system, std::initializer_list<FramePhase> phases) {
        const std::size_t i = detail::SingleIndex<T>();
        if (singles_.size() <= i) singles_.resize(i + 1, nullptr);
        singles_[i] = system.get();
        return *AddOwnedSubsystem(std::move(system), phases);
    }
    // The single T with no frame phase of its own (a module's small per-runtime state), made
    // on first ask.
    template <class T>
    T& KeptSingle() {
        if (T* kept = Single<T>()) return *kept;
        return SetSingle(std::make_unique<T>(), {});
    }

    RoutineScheduler& routines() { return routines_; }
    // The stream Random draws from while this runtime is current; every runtime starts from
    // seed 0, so a test or headless run repeats without seeding.
    Random::State& randomState() { return random_; }

    // Calls `fn`, logging a MissingReferenceError or other error (naming `what`) and carrying on.
    template <class F>
    static void Guard(const char* what, F&& fn) {
        Guarded(GuardWording::kStep, what, {}, fn);
    }

    // Time, in seconds. `time` is a fixed step's while one runs, else the frame's (`frameTime`).
    float timeScale() const { return timeScale_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double frameTime() const { return frameTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // 0 freezes game time; a negative scale counts as 0.
    void SetTimeScale(float scale);
    // The physics step; at least 1e-4 s.
    void SetFixedDeltaTime(float seconds);
    // The longest frame step game time takes, however long the frame really was; at least 1e-4 s.
    void SetMaximumDeltaTime(float seconds);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    GameObject* Create(const std::string& name, std::unique_ptr<Transform> transform, Transform* parent);
    // Where Instantiate puts a template's root: under `parent`, and at a pose when `posed`.
    struct Placement {
        Transform* parent = nullptr;
        bool posed = false;
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
    };
    GameObject* Build(const TemplateRef& templ, const Placement& place);
    void RefreshActiveFlags(GameObject& root, std::vector<GameObject*>& changed);
    void UpdateActiveInHierarchy(GameObject& root, bool callbacks);
    void AwakeAndEnable(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void TearDown(Component& c);
    void CollectHierarchy(GameObject& root, std::vector<GameObject*>& out) const;
    void FlushStarts();
    void RunPass(void (Component::*method)(), std::uint8_t inheritedBit, const char* what);
    void ProcessDestroys();
    void RunTimedDestroys();
    void DestroyNow(GameObject& object, std::vector<GameObject*>& freed);
    void DoSceneLoad();
    void UnloadScene();
    void RunSubsystems(FramePhase phase, float dt);
    void OnComponentAdded(Component& c);

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Every component in creation order, with the frame steps its class leaves empty: kept
    // beside the pointer so a pass skips those without reading the component.
    struct Behaviour {
        Component* component;
        std::uint8_t inheritedSteps;
    };
    std::vector<Behaviour> behaviours_;
    std::vector<Component*> pendingStarts_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct TimedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::pair<Subsystem*, std::vector<FramePhase>>> subsystems_;
    std::vector<std::unique_ptr<Subsystem>> owned_;
    std::vector<Subsystem*> singles_;  // by detail::SingleIndex; each one is in owned_ too
    RoutineScheduler routines_;
    Random::State random_ = Random::Seeded(0);
    RoutineScheduler* previousScheduler_ = nullptr;
    Runtime* previous_ = nullptr;
    std::uint64_t nextCreationIndex_ = 1;
    int building_ = 0;
    std::vector<GameObject*> built_;
    // Lists the building and destroying passes borrow, so a steady frame allocates none.
    ScratchLists<GameObject*> objectLists_;
    ScratchLists<Component*> componentLists_;
    ScratchLists<Transform*> transformLists_;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double frameTime_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    std::string activeScene_;
    std::string pendingScene_;
    bool quitRequested_ = false;
    bool behavioursDirty_ = false;
};

// Shorthands for the current runtime.
inline void Destroy(GameObject* object, float delay = 0.0f) { Runtime::Current().Destroy(object, delay); }
inline void Destroy(Component* component) { Runtime::Current().Destroy(component); }
inline GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr) {
    return Runtime::Current().Instantiate(t, parent);
}
inline GameObject* Instantiate(const TemplateRef& t, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return Runtime::Current().Instantiate(t, position, rotation, parent);
}
template <class T>
T* FindFirstObjectByType(bool includeInactive = false) {
    return Runtime::Current().FindFirstObjectByType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsByType(bool includeInactive = false) {
    return Runtime::Current().FindObjectsByType<T>(includeInactive);
}

}  // namespace engine
