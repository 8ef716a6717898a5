/*
 * Runs the game from a set of live objects that the runtime owns, driving component callbacks,
 * subsystems, routines and scene changes once per frame. New components enter one list; they are
 * woken and enabled when their object is live and active, queued for their first Start, and then
 * visited by the per-frame passes. Destruction and scene loads are queued while callbacks run and
 * carried out near the end of the frame, so pointers held by a running pass stay valid until then.
 * Templates and scenes are registered by name in process-wide tables, while the rest of the state
 * belongs to the current runtime.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace engine {

namespace {

// Runtimes can nest: each one remembers the one before it and puts it back when destroyed, so they
// must be destroyed in the reverse order of their creation.
Runtime* g_current = nullptr;

// A local static is built on first use, so registration works even from static initialisers that
// run before this file's own.
std::map<std::string, ObjectBuilder>& TemplateMap() {
    static std::map<std::string, ObjectBuilder> m;
    return m;
}
std::map<std::string, SceneBuilder>& SceneMap() {
    static std::map<std::string, SceneBuilder> m;
    return m;
}
std::vector<std::string>& BuildListStore() {
    static std::vector<std::string> v;
    return v;
}

// One of a component's entry points, named in the log with its object.
void Enter(Component& c, void (Component::*method)(), const char* what) {
    // An error in the callback is logged and does not reach the caller. The code around each call
    // therefore sets its state flags first, so that a failed callback still counts as having run.
    Guarded(GuardWording::kStepOn, what, c, [&] { (c.*method)(); });
}

}  // namespace

// The count is shared by the whole process, not kept per runtime, so a given type has the same
// slot in each runtime and singles_ can hold null gaps.
std::size_t detail::NextSingleIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// ---------------------------------------------------------------- Time

float Time::deltaTime() { return Runtime::Current().deltaTime(); }
float Time::unscaledDeltaTime() { return Runtime::Current().unscaledDeltaTime(); }
// Game time is kept as a double and narrowed here. Around 100000 seconds a float moves in steps of
// about 0.008 s, so long-running sums should use timeAsDouble.
float Time::time() { return static_cast<float>(Runtime::Current().time()); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().unscaledTime()); }
double Time::timeAsDouble() { return Runtime::Current().time(); }
double Time::unscaledTimeAsDouble() { return Runtime::Current().unscaledTime(); }
float Time::timeScale() { return Runtime::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Runtime::Current().SetTimeScale(scale); }
float Time::fixedDeltaTime() { return Runtime::Current().fixedDeltaTime(); }
void Time::SetFixedDeltaTime(float step) { Runtime::Current().SetFixedDeltaTime(step); }
std::uint64_t Time::frameCount() { return Runtime::Current().frameCount(); }

// ---------------------------------------------------------------- Templates and scenes

bool TemplateRef::exists() const { return !name_.empty() && Templates::Has(name_); }

// Registering a name again replaces its builder.
void Templates::Register(const std::string& name, ObjectBuilder builder) { TemplateMap()[name] = std::move(builder); }
bool Templates::Has(const std::string& name) { return TemplateMap().count(name) != 0; }
// The pointer leads into the map itself. Map nodes do not move, so it stays valid when other
// templates are registered later.
const ObjectBuilder* Templates::Find(const std::string& name) {
    auto it = TemplateMap().find(name);
    return it == TemplateMap().end() ? nullptr : &it->second;
}
// The names come out sorted, because that is the map's order.
std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : TemplateMap()) out.push_back(k);
    return out;
}

void Scenes::Register(const std::string& name, SceneBuilder builder) { SceneMap()[name] = std::move(builder); }
bool Scenes::Has(const std::string& name) { return SceneMap().count(name) != 0; }
void Scenes::SetBuildList(std::vector<std::string> names) { BuildListStore() = std::move(names); }
const std::vector<std::string>& Scenes::BuildList() { return BuildListStore(); }
// A name listed twice gives its first position.
int Scenes::BuildIndexOf(const std::string& name) {
    const auto& list = BuildListStore();
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// ---------------------------------------------------------------- Runtime

Runtime::Runtime() {
    previous_ = g_current;
    previousScheduler_ = RoutineScheduler::current;
    g_current = this;
    RoutineScheduler::current = &routines_;
}

Runtime::~Runtime() {
    // UnloadScene spares persistent roots, so the flag is cleared to make it take down every root,
    // with callbacks, while the subsystems are still registered.
    for (auto& o : objects_) o->persistent_ = false;
    UnloadScene();
    routines_.Clear();
    // Frees what is left, such as an object that an OnDestroy created during the unload; such
    // objects get no TearDown.
    objects_.clear();
    // Owned subsystems go last, newest first, once nothing can call them any more. Each leaves
    // the vector before it goes, so one that a destructor adds still goes too.
    subsystems_.clear();
    while (!owned_.empty()) {
        // Cleared on every turn, because a subsystem's destructor may set a single again, and
        // Single must not hand out a pointer to one that is already gone.
        singles_.clear();
        std::unique_ptr<Subsystem> last = std::move(owned_.back());
        owned_.pop_back();
    }
    g_current = previous_;
    RoutineScheduler::current = previousScheduler_;
}

Runtime& Runtime::Current() {
    if (!g_current) throw MissingReferenceError("MissingReferenceError: no engine runtime exists");
    return *g_current;
}

Runtime* Runtime::CurrentOrNull() { return g_current; }

// With 0 as the first argument, std::max also turns a NaN scale into 0.
void Runtime::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
// The floor keeps the step above zero; with a zero step the fixed loop in Frame would never use up
// its accumulator.
void Runtime::SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = std::max(1e-4f, seconds); }
void Runtime::SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = std::max(1e-4f, seconds); }

GameObject* Runtime::CreateGameObject(const std::string& name, Transform* parent) {
    return Create(name, std::make_unique<Transform>(), parent);
}

GameObject* Runtime::Create(const std::string& name, std::unique_ptr<Transform> transform, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(*this, name, std::move(transform)));
    GameObject* g = owned.get();
    // Indices start at 1 and are not reused within a runtime.
    g->creationIndex_ = nextCreationIndex_++;
    objects_.push_back(std::move(owned));
    if (parent) {
        // Linked directly, without callbacks, and before the flag is worked out, since being
        // active depends on the parent.
        g->transform_->parent_ = parent;
        parent->children_.push_back(g->transform_);
        g->activeInHierarchy_ = g->HierarchyActive();
    }
    if (building_ > 0) {
        // The object stays not live until EndBuild, so components added to it meanwhile are only
        // listed and not woken.
        built_.push_back(g);
    } else {
        g->live_ = true;
    }
    return g;
}

void Runtime::OnComponentAdded(Component& c) {
    // The 0 means that no step is yet known to be empty, so each pass calls the component at least
    // once before it can skip it.
    behaviours_.push_back({&c, 0});
    GameObject& g = c.gameObject();
    if (g.live_ && g.activeInHierarchy_) AwakeAndEnable(c);
}

void Runtime::BeginBuild() { ++building_; }

void Runtime::EndBuild() {
    // Only the outermost scope goes on; an inner template's objects wait in built_ for it.
    if (--building_ > 0) return;
    auto created = objectLists_.Take();
    // Takes the list and leaves built_ empty, so that a callback below can open a build of its own
    // without mixing the two.
    created->swap(built_);
    auto roots = objectLists_.Take();
    for (GameObject* g : *created) {
        Transform* p = g->transform_->parent_;
        // A root here is a new object whose parent is absent or was live before the build. If A is
        // built under live P and B under A, only A counts. This has to be decided before the next
        // loop makes A live, or B would be a root too and be collected twice.
        if (!p || p->gameObject().live_) roots->push_back(g);
    }
    for (GameObject* g : *created) g->live_ = true;
    auto order = objectLists_.Take();
    auto changed = objectLists_.Take();
    for (GameObject* r : *roots) {
        RefreshActiveFlags(*r, *changed);
        if (r->activeInHierarchy_) CollectHierarchy(*r, *order);
    }
    auto comps = componentLists_.Take();
    for (GameObject* g : *order) {
        // The walk takes in the whole tree below an active root, including children that are
        // switched off themselves.
        if (!g->activeInHierarchy_) continue;
        for (auto& c : g->components_) {
            if (c.get() != g->transform_) comps->push_back(c.get());
        }
    }
    // A stable insertion sort: the orders are nearly all 0, and std::stable_sort takes a buffer.
    for (std::size_t i = 1; i < comps->size(); ++i) {
        Component* c = (*comps)[i];
        const int order = c->ExecutionOrder();
        std::size_t j = i;
        // The strict comparison keeps equal orders in hierarchy order: 0, 5, -1, 0 becomes -1, 0,
        // 0, 5 with the two zeros unswapped.
        for (; j > 0 && (*comps)[j - 1]->ExecutionOrder() > order; --j) (*comps)[j] = (*comps)[j - 1];
        (*comps)[j] = c;
    }
    // An earlier Awake may have switched off a later object, so AwakeAndEnable checks the state
    // again for each component.
    for (Component* c : *comps) AwakeAndEnable(*c);
}

// Brings the tree's flags in line with the activeness rule; `changed` gets the objects whose flag changed.
void Runtime::RefreshActiveFlags(GameObject& root, std::vector<GameObject*>& changed) {
    changed.clear();
    auto tree = objectLists_.Take();
    // The walk lists parents before their children, so a parent's flag is already up to date when
    // its child is reached.
    CollectHierarchy(root, *tree);
    for (GameObject* g : *tree) {
        const bool active = g->HierarchyActive();
        if (active != g->activeInHierarchy_) changed.push_back(g);
        g->activeInHierarchy_ = active;
    }
}

// After `root` was switched or moved: when that changed whether it is active in the hierarchy,
// refreshes its tree and, with `callbacks`, runs Awake/OnEnable or OnDisable on the components
// of the objects that switched that way.
void Runtime::UpdateActiveInHierarchy(GameObject& root, bool callbacks) {
    // The stored flag still holds the old state here, which is how a switch under an inactive
    // parent is seen to change nothing.
    const bool on = root.HierarchyActive();
    if (on == root.activeInHierarchy_) return;
    auto switched = objectLists_.Take();
    RefreshActiveFlags(root, *switched);
    if (!callbacks) return;
    // The tree's flags agreed with the rule before, so every object that changed switched like the root.
    for (GameObject* g : *switched) {
        // Index loop: a callback may add components.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // A callback can switch the object back. The nested call has then dealt with its
            // components, so the rest are skipped here.
            if (c == g->transform_ || g->activeInHierarchy_ != on) continue;
            if (on) {
                AwakeAndEnable(*c);
            } else {
                DisableComponent(*c);
            }
        }
    }
}

void Runtime::CollectHierarchy(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (Transform* child : root.transform_->children_) CollectHierarchy(child->gameObject(), out);
}

void Runtime::AwakeAndEnable(Component& c) {
    if (c.dead_) return;
    GameObject& g = *c.gameObject_;
    if (!g.activeInHierarchy_ || !g.live_) return;
    if (!c.awoken_) {
        // Set before the call, so that an Awake which switches its own object off and on does not
        // run twice. A disabled component on an active object still gets Awake, but not OnEnable.
        c.awoken_ = true;
        Enter(c, &Component::Awake, "Awake");
    }
    // Awake may have disabled the component, switched off its object or already caused the enable,
    // so all three are read afresh.
    if (c.enabled_ && !c.enabledCalled_ && g.activeInHierarchy_) EnableComponent(c);
}

void Runtime::EnableComponent(Component& c) {
    if (c.enabledCalled_ || c.dead_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Enter(c, &Component::Awake, "Awake");
        // The same holds here: Awake may have undone the reason for enabling, or done the enabling
        // itself.
        if (!c.enabled_ || !c.gameObject_->activeInHierarchy_ || c.enabledCalled_) return;
    }
    c.enabledCalled_ = true;
    // Start runs once in a component's life. The queued flag stops a second entry when a component
    // is disabled and enabled again before the queue is flushed.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(&c);
    }
    Enter(c, &Component::OnEnable, "OnEnable");
}

void Runtime::DisableComponent(Component& c) {
    // OnDisable is paired with OnEnable: a component that was never enabled, or is already
    // disabled, gets none.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Enter(c, &Component::OnDisable, "OnDisable");
    // Comes after the callback, so routines started inside OnDisable are stopped too.
    routines_.StopAll(c);
}

// A component's last callbacks; it is dead from here on, and its memory goes at the end of the pass.
void Runtime::TearDown(Component& c) {
    DisableComponent(c);
    // A component that never woke gets no OnDestroy.
    if (c.awoken_ && !c.dead_) Enter(c, &Component::OnDestroy, "OnDestroy");
    c.dead_ = true;
    // Needed again after DisableComponent, which returns early for a component that was not
    // enabled, and for routines that OnDestroy started.
    routines_.StopAll(c);
}

GameObject* Runtime::Build(const TemplateRef& templ, const Placement& place) {
    const ObjectBuilder* builder = Templates::Find(templ.name());
    if (!builder) {
        Log::Error("Instantiate: there is no template named '{0}'", templ.name());
        return nullptr;
    }
    GameObject* root = nullptr;
    // Opened before the builder runs. Unless an outer build is still open, the new objects have
    // had Awake and OnEnable by the time the caller gets the root.
    BuildScope scope(*this);
    // If the builder throws, the error is logged, root stays null and Instantiate returns null.
    Guarded(GuardWording::kNamed, "Instantiate", templ.name(), [&] { root = (*builder)(*this); });
    // Placed before the scope ends, so Awake and OnEnable see the final placement.
    if (root) {
        if (place.parent) root->transform_->SetParent(place.parent, false);
        if (place.posed) {
            root->transform_->SetPosition(place.position);
            root->transform_->SetRotation(place.rotation);
        }
    }
    return root;
}

GameObject* Runtime::Instantiate(const TemplateRef& templ, Transform* parent) {
    return Build(templ, Placement{parent});
}

GameObject* Runtime::Instantiate(const TemplateRef& templ, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
    return Build(templ, Placement{parent, true, position, rotation});
}

void Runtime::Destroy(GameObject* object, float delay) {
    if (!object || object->freeing_) return;
    if (delay > 0.0f) {
        // Held by Ref, since the object may go some other way first. The deadline is in game time:
        // at 10 s a delay of 2.5 falls due at 12.5, and it does not come closer while the time
        // scale is 0. A plain Destroy can still overtake it, because destroyQueued_ is left unset.
        timedDestroys_.push_back({Ref<GameObject>(object), time_ + delay});
        return;
    }
    if (object->destroyQueued_) return;
    // Keeps an object from entering the queue twice; a zero or negative delay ends up here.
    object->destroyQueued_ = true;
    destroyQueue_.push_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroyQueued_ || component->dead_) return;
    if (component == component->gameObject_->transform_) {
        Log::Error("A transform cannot be destroyed on its own; destroy '{0}' instead", component->name());
        return;
    }
    component->destroyQueued_ = true;
    componentDestroyQueue_.push_back(component);
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes on the root because UnloadScene looks only at roots, so the whole tree around
    // the object is kept.
    object->transform_->root()->gameObject().persistent_ = true;
}

GameObject* Runtime::Find(const std::string& name) const {
    for (const auto& o : objects_) {
        // Inactive objects are not found, and among equal names the earliest created wins.
        if (!o->freeing_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->transform_->parent_ && !o->freeing_) out.push_back(o.get());
    }
    return out;
}

void Runtime::DestroyNow(GameObject& g, std::vector<GameObject*>& freed) {
    if (g.freeing_) return;
    // Set before any callback, so a nested call on the same object returns at once and a Destroy
    // from its own OnDestroy is ignored.
    g.freeing_ = true;
    auto children = transformLists_.Take();
    // Copied, because the callbacks may change the child list. Children are torn down before their
    // parent, so a parent's OnDestroy runs after theirs.
    children->assign(g.transform_->children_.begin(), g.transform_->children_.end());
    for (Transform* c : *children) DestroyNow(c->gameObject(), freed);
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component* c = g.components_[i].get();
        if (c != g.transform_) TearDown(*c);
    }
    // The transform gets no callbacks, but it is marked like the rest for the sweeps that test
    // dead_.
    g.transform_->dead_ = true;
    freed.push_back(&g);
}

void Runtime::ProcessDestroys() {
    // Repeats until both queues are empty, since an OnDestroy may queue more. Swapping each queue
    // out lets those requests collect in a fresh list for the next round.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto batch = objectLists_.Take();
        batch->swap(destroyQueue_);
        auto cbatch = componentLists_.Take();
        cbatch->swap(componentDestroyQueue_);
        auto freed = objectLists_.Take();
        auto freedComponents = componentLists_.Take();
        for (Component* c : *cbatch) {
            if (c->dead_ || c->gameObject_->freeing_) continue;
            TearDown(*c);
            freedComponents->push_back(c);
        }
        for (GameObject* g : *batch) DestroyNow(*g, *freed);
        // An OnDestroy may have queued an object (or a component of one) that then went with
        // its parent in this batch: drop those before their memory goes.
        destroyQueue_.erase(
            std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), [](const GameObject* g) { return g->freeing_; }),
            destroyQueue_.end());
        componentDestroyQueue_.erase(std::remove_if(componentDestroyQueue_.begin(), componentDestroyQueue_.end(),
                                                    [](const Component* c) { return c->gameObject_->freeing_; }),
                                     componentDestroyQueue_.end());

        // Everything's callbacks have run: now free the memory.
        auto isDead = [](const Component* c) { return c->dead_; };
        // These two sweeps read dead_ through the component pointers, so they must come before the
        // components are freed below.
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                         [](const Behaviour& b) { return b.component->dead_; }),
                          behaviours_.end());
        pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), isDead),
                             pendingStarts_.end());
        // The owning objects are still allocated here, even those that go in this same batch,
        // because objects_ is swept last.
        for (Component* c : *freedComponents) {
            auto& list = c->gameObject_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        for (GameObject* g : *freed) {
            Transform* t = g->transform_;
            // Only the top of a freed tree needs unlinking from a surviving parent; below it the
            // child lists go together with their owners.
            if (t->parent_ && !t->parent_->gameObject().freeing_) {
                auto& siblings = t->parent_->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
            }
        }
        if (!freed->empty()) {
            objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->freeing_; }),
                           objects_.end());
        }
    }
}

void Runtime::FlushStarts() {
    // A Start may add or enable components; their Start then runs in this same flush.
    while (!pendingStarts_.empty()) {
        auto list = componentLists_.Take();
        list->swap(pendingStarts_);
        for (Component* c : *list) {
            // Cleared even when Start is skipped, so that a component disabled in the meantime can
            // queue again at its next enable.
            c->startQueued_ = false;
            if (c->dead_ || c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            Enter(*c, &Component::Start, "Start");
        }
    }
}

void Runtime::RunPass(void (Component::*method)(), std::uint8_t inheritedBit, const char* what) {
    // Components added during the pass have not started, so the growing end is skipped.
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (behaviours_[i].inheritedSteps & inheritedBit) continue;
        Component* c = behaviours_[i].component;
        // Requiring started_ ensures that no component gets a frame step before its Start.
        if (!c->started_ || !c->enabledCalled_ || c->dead_) continue;
        // Guarded here rather than through Enter, so that the per-frame loop keeps the call inline.
        Guarded(GuardWording::kStepOn, what, *c, [&] { (c->*method)(); });
        // Read back through the index: the call may have added components and moved the list.
        behaviours_[i].inheritedSteps = c->inheritedSteps_;
    }
}

void Runtime::AddSubsystem(Subsystem* system, std::initializer_list<FramePhase> phases) {
    // Subsystems run within a phase in the order they were added. One with no phases never runs
    // but is still told of scene unloads.
    subsystems_.emplace_back(system, std::vector<FramePhase>(phases));
}

void Runtime::RemoveSubsystem(Subsystem* system) {
    // Ends the frame calls only: an owned subsystem stays in owned_, and a single can still be
    // found.
    subsystems_.erase(
        std::remove_if(subsystems_.begin(), subsystems_.end(), [system](const auto& p) { return p.first == system; }),
        subsystems_.end());
}

const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: return "Input";
        case FramePhase::FixedStep: return "FixedStep";
        case FramePhase::Tweens: return "Tweens";
        case FramePhase::Render: return "Render";
        case FramePhase::EndOfFrame: return "EndOfFrame";
    }
    return "unknown";
}

void Runtime::RunSubsystems(FramePhase phase, float dt) {
    // Goes by index because a Run may add a subsystem and move the vector; the reference to the
    // phases is not used after the call.
    for (std::size_t i = 0; i < subsystems_.size(); ++i) {
        const auto& phases = subsystems_[i].second;
        if (std::find(phases.begin(), phases.end(), phase) == phases.end()) continue;
        Subsystem* system = subsystems_[i].first;  // not a structured binding: clang 14 cannot capture one
        auto name = [system] { return std::string_view(system->subsystemName()); };
        Guarded(GuardWording::kSubsystem, PhaseName(phase), name, [&] { system->Run(phase, dt); });
    }
}

void Runtime::LoadScene(const std::string& name) {
    if (!Scenes::Has(name)) {
        Log::Error("Scene '{0}' couldn't be loaded: it is not in the build", name);
        return;
    }
    // A later request in the same frame replaces an earlier one.
    pendingScene_ = name;
}

void Runtime::LoadScene(int buildIndex) {
    const auto& list = Scenes::BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("Scene with build index {0} couldn't be loaded: the build list has {1} scenes", buildIndex,
                   static_cast<int>(list.size()));
        return;
    }
    LoadScene(list[static_cast<std::size_t>(buildIndex)]);
}

int Runtime::activeSceneBuildIndex() const { return Scenes::BuildIndexOf(activeScene_); }

void Runtime::UnloadScene() {
    for (GameObject* root : RootObjects()) {
        // Iterates over a copy of the roots, and Destroy only queues them; ProcessDestroys then
        // takes them down along with anything queued before.
        if (!root->persistent_) Destroy(root);
    }
    ProcessDestroys();
    // Told only after the objects' memory has gone, so a subsystem must not reach for them here.
    for (auto& [system, phases] : subsystems_) system->OnSceneUnloaded();
}

void Runtime::LoadSceneNow(const std::string& name) {
    // Looked up before anything is unloaded, so an unknown name leaves the current scene as it
    // was.
    auto it = SceneMap().find(name);
    if (it == SceneMap().end()) {
        Log::Error("Scene '{0}' couldn't be loaded: it is not in the build", name);
        return;
    }
    UnloadScene();
    // What the old scene saved goes to disk at the end of this frame, whatever the pace.
    Prefs::SaveNow();
    // Set before building, so the builder and every Awake see the new scene's name.
    activeScene_ = name;
    BuildScope scope(*this);
    Guarded(GuardWording::kNamed, "Building scene", name, [&] { it->second(*this); });
}

void Runtime::DoSceneLoad() {
    // The name is moved out and the request cleared before loading. A LoadScene made while the new
    // scene wakes up is then kept for the next frame instead of being wiped.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
}

void Runtime::ApplicationQuit() {
    // A copy, since a callback may add components and move the list. Disabled components are
    // called too, as long as they have woken.
    std::vector<Component*> list;
    list.reserve(behaviours_.size());
    for (const Behaviour& b : behaviours_) list.push_back(b.component);
    for (Component* c : list) {
        if (!c->dead_ && c->awoken_) Enter(*c, &Component::OnApplicationQuit, "OnApplicationQuit");
    }
}

void Runtime::Frame(double realDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    unscaledTime_ += realDelta;
    // The cap applies before the scale and leaves unscaled time alone. With a 2 s hitch, a cap of
    // 1/3 and a scale of 0.5, game time moves about 0.167 s and unscaled time 2 s.
    float capped = static_cast<float>(std::min(realDelta, static_cast<double>(maximumDeltaTime_)));
    deltaTime_ = capped * timeScale_;
    time_ += deltaTime_;
    frameTime_ = time_;

    RunSubsystems(FramePhase::Input, deltaTime_);
    FlushStarts();

    if (timeScale_ > 0.0f) {
        fixedAccumulator_ += deltaTime_;
        const float frameDelta = deltaTime_;
        // Whole steps are used up and the rest carries over: a 0.05 s frame with a 0.02 s step and
        // an empty accumulator runs two steps and leaves 0.01. The small tolerance keeps rounding
        // from pushing a step that is due into the next frame.
        while (fixedAccumulator_ + 1e-7 >= fixedDeltaTime_) {
            fixedAccumulator_ -= fixedDeltaTime_;
            fixedTime_ += fixedDeltaTime_;
            inFixedStep_ = true;
            // Callbacks in a step see the step's time and length, so both are put back to the
            // frame's values after the loop.
            time_ = fixedTime_;
            deltaTime_ = fixedDeltaTime_;
            // Lets components added by the previous step start before this one reaches them.
            FlushStarts();
            RunSubsystems(FramePhase::FixedStep, fixedDeltaTime_);
            RunPass(&Component::FixedUpdate, Component::kInheritsFixedUpdate, "FixedUpdate");
        }
        inFixedStep_ = false;
        time_ = frameTime_;
        deltaTime_ = frameDelta;
    }

    // Catches components that the fixed steps enabled, so they start before Update.
    FlushStarts();
    RunPass(&Component::Update, Component::kInheritsUpdate, "Update");
    routines_.Run(frameCount_, time_, unscaledTime_);
    RunSubsystems(FramePhase::Tweens, deltaTime_);
    RunPass(&Component::LateUpdate, Component::kInheritsLateUpdate, "LateUpdate");
    RunSubsystems(FramePhase::Render, deltaTime_);

    // End of the frame: timed and deferred destroys, then a pending scene load.
    RunTimedDestroys();
    ProcessDestroys();
    // Runs before the EndOfFrame phase, which therefore already sees the new scene.
    if (!pendingScene_.empty()) DoSceneLoad();
    RunSubsystems(FramePhase::EndOfFrame, deltaTime_);
    // Last: everything the frame changed goes to the disk together.
    Prefs::EndFrame(unscaledTime_);
}

// Queues the timed destroys that are due; those still waiting keep their order, and those
// whose object went some other way are dropped.
void Runtime::RunTimedDestroys() {
    if (timedDestroys_.empty()) return;
    // In place (std::stable_partition takes a buffer); queuing a destroy changes no entry.
    std::size_t kept = 0;
    for (TimedDestroy& d : timedDestroys_) {
        // Entries still waiting move down over the dropped ones: with A due, B waiting and C gone,
        // B lands in slot 0 and kept ends at 1. The tolerance makes a deadline of 12.5 count as
        // reached at 12.499995.
        if (d.object.IsAlive() && !(time_ + kTimeTolerance >= d.at)) {
            timedDestroys_[kept++] = d;
        } else if (GameObject* g = d.object.Get()) {
            Destroy(g);
        }
    }
    timedDestroys_.resize(kept);
}

}  // namespace engine
