#pragma once
// One 2D physics world per runtime: the Box2D world, every active collider, rigidbody and
// particle system, and the fixed step that moves them.
//
// A step: sync moved transforms into the world, step Box2D, write dynamic bodies back to their
// transforms, simulate the particles (with their collisions), then dispatch the trigger
// callbacks (by the pair's creation order, the older collider first) and the
// particle-collision callbacks that were collected. Box2D forbids world changes inside its
// step, so nothing of the game runs until the step is over.
//
// A collider without a rigidbody follows its transform on a body of its own: dynamic, unless
// its layer meets neither itself nor another such layer (enemies that ignore each other). Then
// the body is static, and a trigger of it joins the crowd, which Box2D's pair search never sees:
// the step tests it against the dynamic bodies that can meet it.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

inline b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Collider fixtures bucketed in a uniform grid, rebuilt once per step for the particles.
class ParticleCollisionGrid {
public:
    struct Entry {
        b2Fixture* fixture;
        Collider2D* collider;
        b2AABB box;
        std::uint32_t layerBit;
        int child;
        bool trigger;
        bool large;
    };
    struct Hit {
        Collider2D* collider = nullptr;
        Vector2 point{0, 0};
        Vector2 normal{0, 0};
        float fraction = 2.0f;
    };

    void Clear();
    void Add(b2Fixture* fixture, Collider2D* collider, int childIndex, std::uint32_t layerBit, bool trigger);
    void Build();
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // The first collider (along the move) hit by a particle of `radius` going from p0 to p1.
    bool Test(Vector2 p0, Vector2 p1, float radius, std::uint32_t mask, bool withTriggers, Hit& hit) const;

private:
    void TestEntry(const Entry& e, Vector2 p0, Vector2 p1, float radius, const b2AABB& box, Hit& best,
                   bool& found) const;

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> large_;      // entries spanning many cells, tested by everyone
    std::vector<std::uint32_t> cellStart_;  // per cell, into cellItems_ (one extra at the end)
    std::vector<std::uint32_t> cellFill_;
    std::vector<std::uint32_t> cellItems_;
    b2Vec2 origin_{0, 0};
    float invCellX_ = 1, invCellY_ = 1;
    int nx_ = 0, ny_ = 0;
};

class PhysicsWorld final : public Subsystem, b2ContactListener, b2ContactFilter {
public:
    // The world of `runtime`, made on first use, owned by the runtime and run in its fixed
    // step; idempotent.
    static PhysicsWorld& Install(Runtime& runtime);
    // The world of the current runtime.
    static PhysicsWorld& Current();
    static PhysicsWorld* Find(const Runtime& runtime);

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    void Run(FramePhase phase, float dt) override;
    const char* subsystemName() const override { return "Physics"; }
    void OnSceneUnloaded() override;

    // Brings pending components and moved transforms into the world.
    void SyncTransforms();
    // One fixed step of `dt` seconds (what the runtime's fixed step calls).
    void Step(float dt);

    // Where the time of the last step went, in milliseconds, and what it handled.
    struct Stats {
        double syncMs = 0, stepMs = 0, particlesMs = 0, dispatchMs = 0;
        int colliders = 0, contacts = 0, triggerCallbacks = 0, particleHits = 0, liveParticles = 0;
        // Pairs that reached the layer filter (Box2D found them and one side could move).
        int filteredPairs = 0;
        // Transform-following bodies that Box2D simulates (the others are static).
        int movingFollowers = 0;
        // Crowd triggers tested against a body that can meet them.
        int crowdTests = 0;
    };
    const Stats& lastStep() const { return stats_; }

    // All colliders overlapping the shape, in creation order. The span lives until the next query.
    std::span<Collider2D* const> Overlap(const b2Shape& shape, const b2Transform& xf, std::uint32_t mask);
    std::span<Collider2D* const> OverlapPoint(Vector2 point, std::uint32_t mask);

    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
    ParticleDrawSource& drawSource() { return drawSource_; }
    b2World* box2d() { return world_.get(); }
    Runtime* runtime() const { return runtime_; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class ParticleSystem;

    ParticleSystem::RandomStream particleRandom_;

    struct TriggerEvent {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        Collider2D* rawA;
        Collider2D* rawB;
        bool begin;
        bool cancelled;
    };
    struct PairCount {
        Collider2D* a;
        Collider2D* b;
        int count;
    };
    struct ParticleEvent {
        Ref<GameObject> system;
        Ref<Collider2D> collider;
    };

    b2World& World();
    b2World& CrowdWorld();
    // Runs a Box2D call that may end contacts at once, then tells the colliders that are left.
    template <class F>
    void Immediate(F&& f) {
        const std::size_t from = immediateEvents_.size();
        f();
        DispatchImmediate(from);
    }

    // Component hooks
    template <class T>
    static void ListAdd(std::vector<T*>& list, T& item);
    template <class T>
    static void ListRemove(std::vector<T*>& list, T& item);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void AddRigidbody(Rigidbody2D& rb);
    void RemoveRigidbody(Rigidbody2D& rb);
    void AddParticleSystem(ParticleSystem& ps);
    void RemoveParticleSystem(ParticleSystem& ps);
    void MarkHierarchyForAttach(Transform& root);
    void ShowParticles();

    // Attaching and shapes
    void CreateBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    void BuildFixtures(Collider2D& c, const Collider2D::Affine& toBody);
    bool UpdateFixturesInPlace(Collider2D& c, const Collider2D::Affine& toBody);
    // Where the collider's body is (a follower's: where its transform is), and the collider's
    // space mapped into that body's.
    struct BodyPose {
        b2Transform xf;
        float angle;
    };
    BodyPose BodyPoseOf(Collider2D& c) const;
    Collider2D::Affine ToBody(const Collider2D& c, const b2Transform& bodyXf) const;
    void SyncCollider(Collider2D& c);
    void SyncRigidbody(Rigidbody2D& rb);
    void WriteBack();
    // Keeps frozen position axes still: `stepped` false before Box2D's step, true after it.
    void HoldFrozenAxes(bool stepped);
    void Refilter(Collider2D& c);
    // Which layers' followers sit on static bodies, from the layer matrix; retypes followers
    // when that changes.
    void ChooseFollowerTypes(bool fixedBodies);
    b2BodyType FollowerType(int layer) const;
    void TypeFollower(Collider2D& c);
    // Wakes sleeping bodies that a static follower moved against this step.
    void WakeBodiesMetByStaticFollowers();

    // The crowd: triggers on static-follower layers, kept out of Box2D's broad phase so that
    // a crowd that ignores itself never makes a pair; each step tests only the bodies that can
    // meet them against the crowd tree.
    bool WantsCrowd(const Collider2D& c) const;
    void JoinCrowd(Collider2D& c);
    void MoveInCrowd(Collider2D& c);
    void LeaveCrowd(Collider2D& c);
    // Ends at once every crowd pair of a collider whose fixtures are going.
    void EndCrowdPairsOf(Collider2D& other);
    void MeetCrowd();
    void RecordPair(Collider2D* a, Collider2D* b, bool begin, std::vector<TriggerEvent>& list);

    // Box2D callbacks (inside the step, or inside a destroy outside it)
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void Record(b2Contact* contact, bool begin);
    bool CountPair(Collider2D* a, Collider2D* b, bool begin);

    template <class Test>
    std::span<Collider2D* const> Query(const b2AABB& box, std::uint32_t mask, const Test& test);

    // Dispatch
    void DispatchStepEvents();
    void DispatchImmediate(std::size_t from);
    void SendTrigger(Collider2D& self, Collider2D& other, bool enter);
    void DispatchParticleEvents();
    void BuildParticleGrid();

    Runtime* runtime_;
    std::unique_ptr<b2World> world_;
    // Holds the crowd's disabled bodies (their shapes and places) and is never stepped, so the
    // world's own passes over its bodies stay with the few that move.
    std::unique_ptr<b2World> crowdWorld_;
    bool inStep_ = false;
    bool syncing_ = false;
    bool dispatching_ = false;
    std::size_t dispatchCursor_ = 0;
    std::uint32_t matrixRevision_ = 0;
    std::uint32_t typesRevision_ = 0;  // matrix revision the follower types were chosen for
    bool typesForFixedBodies_ = false;
    std::uint32_t staticLayers_ = 0;  // layers whose followers are static
    std::uint32_t syncStamp_ = 1;
    std::uint32_t queryStamp_ = 0;
    Vector2 gravitySeen_{0, 0};

    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> rigidbodies_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Collider2D*> pendingAttach_;
    std::vector<Rigidbody2D*> pendingBodies_;

    std::vector<TriggerEvent> stepEvents_;
    std::vector<TriggerEvent> immediateEvents_;
    std::vector<PairCount> pairs_;
    std::vector<ParticleEvent> particleEvents_;
    std::vector<Collider2D*> queryResults_;
    // Crowd triggers move every step and are met by few bodies: a flat list of their boxes
    // costs less than keeping a tree in shape.
    struct CrowdEntry {
        b2AABB box;
        std::uint32_t layerBit;
        b2Fixture* fixture;
        Collider2D* collider;
    };
    std::vector<CrowdEntry> crowd_;
    std::uint32_t crowdStamp_ = 0;

    ParticleCollisionGrid grid_;
    ParticleDrawSource drawSource_;
    Stats stats_;
};

}  // namespace engine
