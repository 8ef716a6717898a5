#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSettings.h"

// Box2D times the phases of every step (per island too) for a profile that nothing here reads,
// with a clock read each time; where the clock is not read in user space that is a system call,
// and it was a sixth of a dense battle's time. The library calls these through its procedure
// linkage table, so the program's own definitions take the place of its own. They touch no
// member, so the class's layout does not matter; the profile reads zero.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace engine {

using physics_detail::GetSettings;

namespace {

// Transform-following bodies are dynamic (Box2D only makes contacts with a dynamic body) but
// so heavy that a real body hitting one treats it as a wall.
constexpr float kFollowerMass = 1.0e6f;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Pose {
    b2Vec2 p;
    float angle;
};

// Position and rotation about z of a transform, as Box2D sees it.
Pose PoseOf(const Transform& t) {
    const Matrix4& m = t.localToWorldMatrix();
    const float ax = m[0][0], ay = m[0][1];
    const float angle = (ax == 0.0f && ay == 0.0f) ? 0.0f : std::atan2(ay, ax);
    return {b2Vec2(m[3][0], m[3][1]), angle};
}

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool QueuedForDestroy(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        if (t->gameObject().destroyQueued()) return true;
    }
    return false;
}

void SetFollowerMass(b2Body& body) {
    b2MassData md;
    md.mass = kFollowerMass;
    md.center.SetZero();
    md.I = kFollowerMass;
    body.SetMassData(&md);  // ignored by a static body
}

// Box2D's solver passes per step: its own recommended 8 for velocities and 3 for positions,
// enough for the game's few real bodies (most colliders only follow their transforms).
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Box2D welds corners closer than this; an outline must keep three of them and some area.
constexpr float kWeld = 0.5f * b2_linearSlop;

bool ValidConvex(const b2Vec2* pts, int n) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    int unique = 0;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return false;
        bool welded = false;
        for (int j = 0; j < i; ++j) {
            if (b2DistanceSquared(pts[i], pts[j]) < kWeld * kWeld) welded = true;
        }
        if (!welded) ++unique;
    }
    if (unique < 3) return false;
    float area = 0;
    for (int i = 0; i < n; ++i) area += b2Cross(pts[i], pts[(i + 1) % n]);
    return std::fabs(area) * 0.5f > 1.0e-6f;
}

}  // namespace

// ---------------------------------------------------------------- registry

PhysicsWorld& PhysicsWorld::Install(Runtime& runtime) {
    if (PhysicsWorld* world = runtime.FindSubsystem<PhysicsWorld>()) return *world;
    return *runtime.AddOwnedSubsystem(std::make_unique<PhysicsWorld>(runtime), {FramePhase::FixedStep});
}

PhysicsWorld& PhysicsWorld::Current() { return Install(Runtime::Current()); }

PhysicsWorld* PhysicsWorld::Find(const Runtime& runtime) { return runtime.FindSubsystem<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(&runtime), drawSource_(*this) {
    stepEvents_.reserve(64);
    immediateEvents_.reserve(32);
    particleEvents_.reserve(256);
    queryResults_.reserve(256);
}

// The draw source leaves every renderer it was shown in as it goes.
PhysicsWorld::~PhysicsWorld() = default;

b2World& PhysicsWorld::World() {
    if (!world_) {
        const Vector2 g = GetSettings().gravity;
        world_ = std::make_unique<b2World>(b2Vec2(g.x, g.y));
        world_->SetContactListener(this);
        world_->SetContactFilter(this);
        gravitySeen_ = g;
        matrixRevision_ = GetSettings().revision;
    }
    return *world_;
}

b2World& PhysicsWorld::CrowdWorld() {
    if (!crowdWorld_) crowdWorld_ = std::make_unique<b2World>(b2Vec2_zero);
    return *crowdWorld_;
}

void PhysicsWorld::Run(FramePhase phase, float dt) {
    if (phase != FramePhase::FixedStep) return;
    Step(dt);
}

void PhysicsWorld::OnSceneUnloaded() {
    stepEvents_.clear();
    immediateEvents_.clear();
    particleEvents_.clear();
    if (colliders_.empty() && rigidbodies_.empty() && particleSystems_.empty()) {
        pairs_.clear();
        world_.reset();  // frees Box2D's pools; made again on first use
        crowdWorld_.reset();
    }
}

// ---------------------------------------------------------------- component hooks

// The world's lists of components: each remembers its index, so removal is a swap.
template <class T>
void PhysicsWorld::ListAdd(std::vector<T*>& list, T& item) {
    item.listIndex_ = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void PhysicsWorld::ListRemove(std::vector<T*>& list, T& item) {
    if (item.listIndex_ < 0) return;
    const auto i = static_cast<std::size_t>(item.listIndex_);
    list[i] = list.back();
    list[i]->listIndex_ = item.listIndex_;
    list.pop_back();
    item.listIndex_ = -1;
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    c.world_ = this;
    c.needsAttach_ = true;
    ListAdd(colliders_, c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    Detach(c);
    ListRemove(colliders_, c);
    c.needsAttach_ = false;
}

void PhysicsWorld::AddRigidbody(Rigidbody2D& rb) {
    rb.world_ = this;
    rb.needsCreate_ = true;
    ListAdd(rigidbodies_, rb);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody2D& rb) {
    DestroyBody(rb);
    ListRemove(rigidbodies_, rb);
    rb.needsCreate_ = false;
}

void PhysicsWorld::ShowParticles() {
    // The renderer keeps one copy of a source; a renderer made after the world finds it here.
    if (DrawSourceHost* renderer = DrawSourceHost::Newest(*runtime_)) renderer->AddSource(&drawSource_);
}

void PhysicsWorld::AddParticleSystem(ParticleSystem& ps) {
    ShowParticles();
    ps.world_ = this;
    ps.listIndex_ = static_cast<int>(particleSystems_.size());
    particleSystems_.push_back(&ps);
}

void PhysicsWorld::RemoveParticleSystem(ParticleSystem& ps) {
    if (ps.listIndex_ < 0) return;
    // Keeps creation order: it is the drawing order of systems that sort alike.
    particleSystems_.erase(particleSystems_.begin() + ps.listIndex_);
    for (std::size_t i = static_cast<std::size_t>(ps.listIndex_); i < particleSystems_.size(); ++i) {
        particleSystems_[i]->listIndex_ = static_cast<int>(i);
    }
    ps.listIndex_ = -1;
}

void PhysicsWorld::MarkHierarchyForAttach(Transform& root) {
    for (const auto& comp : root.gameObject().components()) {
        if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->world_ == this && c->listIndex_ >= 0) {
            c->needsAttach_ = true;
        }
    }
    for (Transform* child : root.children()) MarkHierarchyForAttach(*child);
}

// ---------------------------------------------------------------- bodies and fixtures

void PhysicsWorld::CreateBody(Rigidbody2D& rb) {
    const Transform& t = rb.transform();
    const Pose pose = PoseOf(t);
    b2BodyDef def;
    def.type = ToBox2D(rb.bodyType_);
    def.position = pose.p;
    def.angle = pose.angle;
    def.linearVelocity = b2Vec2(rb.velocity_.x, rb.velocity_.y);
    def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = (rb.constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.body_ = World().CreateBody(&def);
    rb.needsCreate_ = false;
    rb.syncedVersion_ = t.version();
    if (rb.pendingForce_ != Vector2(0))
        rb.body_->ApplyForceToCenter(b2Vec2(rb.pendingForce_.x, rb.pendingForce_.y), true);
    if (rb.pendingTorque_ != 0) rb.body_->ApplyTorque(rb.pendingTorque_, true);
    rb.pendingForce_ = Vector2(0);
    rb.pendingTorque_ = 0;
    rb.ApplyMass();
    MarkHierarchyForAttach(rb.transform());
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Keep what the body knew for a later enable.
    const b2Vec2 v = rb.body_->GetLinearVelocity();
    rb.velocity_ = Vector2(v.x, v.y);
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
    const std::size_t from = immediateEvents_.size();
    for (Collider2D* c : colliders_) {
        if (c->rigidbody_ != &rb) continue;
        EndCrowdPairsOf(*c);
        c->fixtures_.clear();
        c->body_ = nullptr;
        c->rigidbody_ = nullptr;
        c->needsAttach_ = true;  // to a body of its own, or a rigidbody further up
    }
    b2Body* body = rb.body_;
    rb.body_ = nullptr;
    World().DestroyBody(body);
    for (Collider2D* c : colliders_) {
        if (c->needsAttach_ && !c->body_) c->compound_ = false;
    }
    DispatchImmediate(from);
}

// The nearest active rigidbody on the collider's object or above it.
static Rigidbody2D* FindOwner(const Collider2D& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

PhysicsWorld::BodyPose PhysicsWorld::BodyPoseOf(Collider2D& c) const {
    if (c.ownsBody_ || !c.body_) {
        const Matrix4& m = c.transform().localToWorldMatrix();
        const float ax = m[0][0], ay = m[0][1];
        if (ax != c.turnX_ || ay != c.turnY_ || (ax == 0.0f && ay == 0.0f)) {
            c.turnAngle_ = PoseOf(c.transform()).angle;
            c.turnX_ = ax;
            c.turnY_ = ay;
        }
        const b2Vec2 p(m[3][0], m[3][1]);
        return {b2Transform(p, b2Rot(c.turnAngle_)), c.turnAngle_};
    }
    return {c.body_->GetTransform(), c.body_->GetAngle()};
}

Collider2D::Affine PhysicsWorld::ToBody(const Collider2D& c, const b2Transform& xf) const {
    const Matrix4& m = c.transform().localToWorldMatrix();
    // body = R(-angle) * (L * local + t - p)
    const float cs = xf.q.c, sn = xf.q.s;
    auto rot = [&](float x, float y) { return b2Vec2(cs * x + sn * y, -sn * x + cs * y); };
    const b2Vec2 col0 = rot(m[0][0], m[0][1]);
    const b2Vec2 col1 = rot(m[1][0], m[1][1]);
    const b2Vec2 t = rot(m[3][0] - xf.p.x, m[3][1] - xf.p.y);
    Collider2D::Affine a;
    a.a = col0.x;
    a.b = col0.y;
    a.c = col1.x;
    a.d = col1.y;
    a.tx = t.x;
    a.ty = t.y;
    return a;
}

namespace {

bool NearAffine(const Collider2D::Affine& x, const Collider2D::Affine& y) {
    constexpr float e = 1e-5f;
    return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
           std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < 1e-4f && std::fabs(x.ty - y.ty) < 1e-4f;
}

b2Vec2 Apply(const Collider2D::Affine& a, Vector2 p) {
    return b2Vec2(a.a * p.x + a.c * p.y + a.tx, a.b * p.x + a.d * p.y + a.ty);
}

// The outline in body space; false when it would make no valid Box2D shape.
bool MapOutline(const Collider2D::Outline& outline, const Collider2D::Affine& a, b2CircleShape& circle,
                b2PolygonShape& polygon) {
    if (outline.circle) {
        const float sx = std::sqrt(a.a * a.a + a.b * a.b);
        const float sy = std::sqrt(a.c * a.c + a.d * a.d);
        const float r = outline.radius * std::max(sx, sy);
        circle.m_p = Apply(a, outline.center);
        circle.m_radius = r;
        return std::isfinite(r) && r > 0.0f && std::isfinite(circle.m_p.x) && std::isfinite(circle.m_p.y);
    }
    b2Vec2 pts[b2_maxPolygonVertices];
    const int n = std::min(outline.count, static_cast<int>(b2_maxPolygonVertices));
    for (int i = 0; i < n; ++i) pts[i] = Apply(a, outline.points[static_cast<std::size_t>(i)]);
    if (!ValidConvex(pts, n)) return false;
    polygon.Set(pts, n);
    return true;
}

}  // namespace

void PhysicsWorld::BuildFixtures(Collider2D& c, const Collider2D::Affine& toBody) {
    c.fixtures_.clear();
    bool dropped = false;
    for (const Collider2D::Outline& outline : c.outlines_) {
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (!MapOutline(outline, toBody, circle, polygon)) {
            dropped = true;
            continue;
        }
        b2FixtureDef fd;
        fd.shape = outline.circle ? static_cast<const b2Shape*>(&circle) : &polygon;
        fd.density = 1.0f;
        fd.friction = 0.4f;
        fd.restitution = 0.0f;
        fd.isSensor = c.isTrigger_;
        fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        c.fixtures_.push_back(c.body_->CreateFixture(&fd));
    }
    if (dropped && !c.warned_) {
        c.warned_ = true;
        Log::Warning("{0} on '{1}' has a degenerate shape (zero size or scale); that part is left out of physics",
                     c.fixtures_.empty() ? "A collider" : "Some of a collider", c.name());
    }
    c.built_ = toBody;
    c.compound_ = c.fixtures_.size() > 1;
}

bool PhysicsWorld::UpdateFixturesInPlace(Collider2D& c, const Collider2D::Affine& toBody) {
    if (c.fixtures_.size() != c.outlines_.size()) return false;
    for (std::size_t i = 0; i < c.outlines_.size(); ++i) {
        const Collider2D::Outline& outline = c.outlines_[i];
        b2Shape* shape = c.fixtures_[i]->GetShape();
        if ((shape->GetType() == b2Shape::e_circle) != outline.circle) return false;
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (!MapOutline(outline, toBody, circle, polygon)) return false;
        if (outline.circle) {
            auto* s = static_cast<b2CircleShape*>(shape);
            s->m_p = circle.m_p;
            s->m_radius = circle.m_radius;
        } else {
            *static_cast<b2PolygonShape*>(shape) = polygon;
        }
    }
    c.built_ = toBody;
    return true;
}

void PhysicsWorld::Attach(Collider2D& c) {
    Rigidbody2D* owner = FindOwner(c);
    Transform& t = c.transform();
    if (owner && !owner->body_) CreateBody(*owner);
    if (owner && owner->body_) {
        c.rigidbody_ = owner;
        c.body_ = owner->body_;
        c.ownsBody_ = false;
    }
    const int layer = c.gameObject().layer();
    c.layer_ = physics_detail::ValidLayer(layer) ? layer : 0;
    const bool crowd = !c.body_ && WantsCrowd(c);
    if (!c.body_) {
        const Pose pose = PoseOf(t);
        b2BodyDef def;
        def.type = FollowerType(c.layer_);
        def.enabled = !crowd;
        def.position = pose.p;
        def.angle = pose.angle;
        def.gravityScale = 0.0f;
        def.fixedRotation = true;
        def.allowSleep = staticLayers_ == 0;
        c.rigidbody_ = nullptr;
        c.body_ = (crowd ? CrowdWorld() : World()).CreateBody(&def);
        c.ownsBody_ = true;
    }
    c.syncedVersion_ = t.version();
    c.parentSeen_ = t.parent();
    c.needsAttach_ = false;
    if (c.outlinesDirty_) {
        c.outlines_.clear();
        c.MakeOutlines(c.outlines_);
        c.outlinesDirty_ = false;
    }
    BuildFixtures(c, ToBody(c, BodyPoseOf(c).xf));
    if (c.ownsBody_) {
        SetFollowerMass(*c.body_);
        if (crowd) JoinCrowd(c);
    } else {
        owner->ApplyMass();
    }
}

void PhysicsWorld::Detach(Collider2D& c) {
    if (!c.body_) return;
    const std::size_t from = immediateEvents_.size();
    if (c.crowd_) {
        LeaveCrowd(c);
    } else {
        EndCrowdPairsOf(c);
    }
    if (c.ownsBody_) {
        c.body_->GetWorld()->DestroyBody(c.body_);
    } else {
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    }
    Rigidbody2D* rb = c.rigidbody_;
    c.fixtures_.clear();
    c.body_ = nullptr;
    c.ownsBody_ = false;
    c.rigidbody_ = nullptr;
    c.compound_ = false;
    if (rb) rb->ApplyMass();
    DispatchImmediate(from);
}

void PhysicsWorld::Refilter(Collider2D& c) {
    if (c.fixtures_.empty()) return;
    for (b2Fixture* f : c.fixtures_) f->Refilter();
    // Refilter alone finds new pairs only after the next solve; a teleport in place makes
    // the coming step look for them first, so a layer change acts in that step.
    c.body_->SetTransform(c.body_->GetPosition(), c.body_->GetAngle());
}

// ---------------------------------------------------------------- follower types

// Box2D pairs two bodies only when one of them is dynamic, and every awake dynamic body is an
// island of its own in the solver. So followers on a layer that meets neither itself nor
// another static-follower layer can sit on static bodies: every pair they must make still has
// a dynamic side, and crowds of them (enemies that ignore each other) cost no island and make
// no pair among themselves. A kinematic or static rigidbody would not meet a static follower,
// so while one is in the world every follower stays dynamic.
void PhysicsWorld::ChooseFollowerTypes(bool fixedBodies) {
    const auto& matrix = GetSettings().matrix;
    std::uint32_t chosen = 0;
    if (!fixedBodies) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const std::uint32_t meets = matrix[static_cast<std::size_t>(layer)];
            if ((meets & (1u << layer)) != 0 || (meets & chosen) != 0) continue;
            chosen |= 1u << layer;
        }
    }
    typesRevision_ = GetSettings().revision;
    typesForFixedBodies_ = fixedBodies;
    if (chosen == staticLayers_) return;
    staticLayers_ = chosen;
    for (Collider2D* c : colliders_) {
        if (c->ownsBody_ && c->body_) TypeFollower(*c);
    }
}

b2BodyType PhysicsWorld::FollowerType(int layer) const {
    return (staticLayers_ & (1u << layer)) != 0 ? b2_staticBody : b2_dynamicBody;
}

void PhysicsWorld::TypeFollower(Collider2D& c) {
    if (WantsCrowd(c) != c.crowd_) {
        Detach(c);
        Attach(c);
        return;
    }
    b2Body& body = *c.body_;
    // Static followers are only met by dynamic ones, which must then stay awake to see them.
    body.SetSleepingAllowed(staticLayers_ == 0);
    const b2BodyType type = FollowerType(c.layer_);
    if (body.GetType() == type) return;
    // Box2D ends the body's contacts at once; those that still meet begin again in the next step.
    Immediate([&] { body.SetType(type); });
    SetFollowerMass(body);
}

// Box2D updates a contact only while one of its bodies is awake and not static: a sleeping
// body would miss a static follower moved onto it or away from it.
void PhysicsWorld::WakeBodiesMetByStaticFollowers() {
    if (staticLayers_ == 0) return;
    for (Rigidbody2D* rb : rigidbodies_) {
        b2Body* body = rb->body_;
        if (!body || body->IsAwake() || body->GetType() != b2_dynamicBody) continue;
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
            b2Body* other = e->other;
            if (other->GetType() != b2_staticBody || other->GetUserData().pointer != 0) continue;
            const Collider2D* c = e->contact->GetFixtureA()->GetBody() == other ? ColliderOf(e->contact->GetFixtureA())
                                                                                : ColliderOf(e->contact->GetFixtureB());
            if (c->movedStamp_ == syncStamp_) {
                body->SetAwake(true);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::SyncRigidbody(Rigidbody2D& rb) {
    if (!rb.body_) {
        CreateBody(rb);
        return;
    }
    const Transform& t = rb.transform();
    if (t.version() == rb.syncedVersion_) return;
    rb.syncedVersion_ = t.version();
    const Pose pose = PoseOf(t);
    rb.body_->SetTransform(pose.p, pose.angle);
    rb.body_->SetAwake(true);
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    Transform& t = c.transform();
    if (c.needsAttach_ || t.parent() != c.parentSeen_) {
        c.parentSeen_ = t.parent();
        c.needsAttach_ = false;
        if (!c.body_ || FindOwner(c) != c.rigidbody_) {
            Detach(c);
            Attach(c);
            return;
        }
    }
    bool reshape = false;
    if (c.outlinesDirty_) {
        c.outlines_.clear();
        c.MakeOutlines(c.outlines_);
        c.outlinesDirty_ = false;
        reshape = true;
    }
    const int layer = physics_detail::ValidLayer(c.gameObject().layer()) ? c.gameObject().layer() : 0;
    if (layer != c.layer_) {
        c.layer_ = layer;
        if (c.ownsBody_ && c.body_) TypeFollower(c);
        if (c.crowd_) MoveInCrowd(c);
        Refilter(c);
    }
    const bool moved = t.version() != c.syncedVersion_;
    if (!moved && !reshape) return;
    c.syncedVersion_ = t.version();

    // A follower's pose is worked out once, for its shapes and for its body.
    const BodyPose body = BodyPoseOf(c);
    const Collider2D::Affine toBody = ToBody(c, body.xf);
    bool shapesChanged = false;
    if (reshape || !NearAffine(toBody, c.built_)) {
        if (!UpdateFixturesInPlace(c, toBody)) {
            Detach(c);
            Attach(c);
            return;
        }
        shapesChanged = true;
    }
    if (c.ownsBody_) {
        c.body_->SetTransform(body.xf.p, body.angle);
        c.body_->SetAwake(true);
        c.movedStamp_ = syncStamp_;
        if (c.crowd_) MoveInCrowd(c);
    } else if (shapesChanged) {
        // Refreshes the broad-phase boxes of the reshaped fixtures.
        c.body_->SetTransform(c.body_->GetPosition(), c.body_->GetAngle());
        if (c.rigidbody_) c.rigidbody_->ApplyMass();
    }
}

void PhysicsWorld::SyncTransforms() {
    if (colliders_.empty() && rigidbodies_.empty()) return;
    const std::size_t from = immediateEvents_.size();
    const bool outer = !syncing_;
    syncing_ = true;
    bool fixedBodies = false;
    for (std::size_t i = 0; i < rigidbodies_.size(); ++i) {
        SyncRigidbody(*rigidbodies_[i]);
        fixedBodies = fixedBodies || rigidbodies_[i]->bodyType_ != RigidbodyType2D::Dynamic;
    }
    const auto& settings = GetSettings();
    if (typesRevision_ != settings.revision || typesForFixedBodies_ != fixedBodies) ChooseFollowerTypes(fixedBodies);
    for (std::size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    if (matrixRevision_ != settings.revision) {
        matrixRevision_ = settings.revision;
        for (Collider2D* c : colliders_) Refilter(*c);
    }
    if (outer) {
        syncing_ = false;
        DispatchImmediate(from);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : rigidbodies_) {
        b2Body* body = rb->body_;
        if (!body || body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) continue;
        Transform& t = rb->transform();
        const Pose now = PoseOf(t);
        const b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        const bool movedPos = std::fabs(p.x - now.p.x) > 1e-7f || std::fabs(p.y - now.p.y) > 1e-7f;
        const float turn = angle - now.angle;
        const bool turned = std::fabs(std::remainder(turn, 2.0f * Mathf::PI)) > 1e-7f;
        if (!movedPos && !turned) continue;
        if (movedPos) t.SetPosition(Vector3(p.x, p.y, t.position().z));
        if (turned) t.SetRotation(AngleAxis(turn * Mathf::Rad2Deg, Vector3(0, 0, 1)) * t.rotation());
        rb->syncedVersion_ = t.version();
    }
}

// ---------------------------------------------------------------- step

// Box2D has no lock per axis: a frozen axis loses its speed before the step, so the body
// pushes nothing along it, and gets its position back after the step.
void PhysicsWorld::HoldFrozenAxes(bool stepped) {
    for (Rigidbody2D* rb : rigidbodies_) {
        const std::uint32_t frozen = rb->constraints_;
        if (!rb->body_ || (frozen & RigidbodyConstraints2D::FreezePosition) == 0) continue;
        b2Body& body = *rb->body_;
        b2Vec2 p = body.GetPosition();
        b2Vec2 v = body.GetLinearVelocity();
        if (!stepped) rb->frozenPosition_ = Vector2(p.x, p.y);
        if (frozen & RigidbodyConstraints2D::FreezePositionX) p.x = rb->frozenPosition_.x, v.x = 0;
        if (frozen & RigidbodyConstraints2D::FreezePositionY) p.y = rb->frozenPosition_.y, v.y = 0;
        if (stepped) body.SetTransform(p, body.GetAngle());
        body.SetLinearVelocity(v);
    }
}

void PhysicsWorld::Step(float dt) {
    const auto t0 = Clock::now();
    stats_ = Stats{};
    SyncTransforms();
    const auto t1 = Clock::now();

    if (world_ && world_->GetBodyCount() > 0) {
        const Vector2 g = GetSettings().gravity;
        if (g != gravitySeen_) {
            world_->SetGravity(b2Vec2(g.x, g.y));
            gravitySeen_ = g;
        }
        HoldFrozenAxes(false);
        WakeBodiesMetByStaticFollowers();
        MeetCrowd();
        inStep_ = true;
        world_->Step(dt, kVelocityIterations, kPositionIterations);
        inStep_ = false;
        HoldFrozenAxes(true);
        WakeBodiesMetByStaticFollowers();  // pairs the step has just made
        ++syncStamp_;                      // moves synced from here on (also by queries) belong to the next step
        // A body hitting a follower may have nudged it: followers go where their transform says.
        for (Collider2D* c : colliders_) {
            if (!c->ownsBody_ || !c->body_->IsAwake()) continue;
            ++stats_.movingFollowers;
            if (c->body_->GetLinearVelocity() == b2Vec2_zero && c->body_->GetAngularVelocity() == 0.0f) continue;
            const Pose pose = PoseOf(c->transform());
            c->body_->SetTransform(pose.p, pose.angle);
            c->body_->SetLinearVelocity(b2Vec2_zero);
            c->body_->SetAngularVelocity(0.0f);
        }
        WriteBack();
        stats_.contacts = world_->GetContactCount();
    }
    const auto t2 = Clock::now();

    if (!particleSystems_.empty()) {
        ShowParticles();
        bool anyCollide = false;
        for (const ParticleSystem* ps : particleSystems_) {
            anyCollide = anyCollide || (ps->collision.enabled && (ps->count_ > 0 || ps->IsEmitting()));
        }
        grid_.Clear();
        if (anyCollide) BuildParticleGrid();
        ParticleSystem::StepContext context;
        context.grid = &grid_;
        const Vector2 g = GetSettings().gravity;
        context.gravity = Vector3(g.x, g.y, 0.0f);
        ParticleSystem::RandomScope random(particleRandom_);
        for (std::size_t i = 0; i < particleSystems_.size(); ++i) {
            ParticleSystem* ps = particleSystems_[i];
            ps->Simulate(dt * ps->main.simulationSpeed, context);
            stats_.liveParticles += static_cast<int>(ps->count_);
        }
    }
    const auto t3 = Clock::now();

    stats_.particleHits = static_cast<int>(particleEvents_.size());
    DispatchStepEvents();
    DispatchParticleEvents();
    const auto t4 = Clock::now();

    stats_.colliders = static_cast<int>(colliders_.size());
    stats_.syncMs = Ms(t0, t1);
    stats_.stepMs = Ms(t1, t2);
    stats_.particlesMs = Ms(t2, t3);
    stats_.dispatchMs = Ms(t3, t4);
}

void PhysicsWorld::BuildParticleGrid() {
    std::uint32_t mask = 0;
    for (const ParticleSystem* ps : particleSystems_) {
        if (ps->collision.enabled) mask |= ps->collision.collidesWith.value;
    }
    if (mask == 0) return;
    for (Collider2D* c : colliders_) {
        const std::uint32_t bit = 1u << c->layer_;
        if ((mask & bit) == 0 || !c->body_ || (!c->crowd_ && !c->body_->IsEnabled())) continue;
        for (b2Fixture* f : c->fixtures_) {
            const int children = f->GetShape()->GetChildCount();
            for (int k = 0; k < children; ++k) grid_.Add(f, c, k, bit, c->isTrigger_);
        }
    }
    grid_.Build();
}

// ---------------------------------------------------------------- contacts

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    ++stats_.filteredPairs;
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if ((GetSettings().matrix[static_cast<std::size_t>(a->layer_)] & (1u << b->layer_)) == 0) return false;
    if (a->ownsBody_ && b->ownsBody_) {
        // Two colliders that follow their transforms in one hierarchy are one rigid thing.
        const Transform& ta = a->transform();
        const Transform& tb = b->transform();
        if (ta.IsChildOf(&tb) || tb.IsChildOf(&ta)) return false;
    }
    return true;
}

void PhysicsWorld::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Only a real dynamic body is pushed by a solid contact; followers and static or kinematic
    // bodies never push each other.
    auto real = [](b2Body* body) { return body->GetType() == b2_dynamicBody && body->GetUserData().pointer != 0; };
    if (!real(contact->GetFixtureA()->GetBody()) && !real(contact->GetFixtureB()->GetBody())) {
        contact->SetEnabled(false);
    }
}

void PhysicsWorld::BeginContact(b2Contact* contact) { Record(contact, true); }
void PhysicsWorld::EndContact(b2Contact* contact) { Record(contact, false); }

bool PhysicsWorld::CountPair(Collider2D* a, Collider2D* b, bool begin) {
    if (b < a) std::swap(a, b);
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        PairCount& p = pairs_[i];
        if (p.a != a || p.b != b) continue;
        if (begin) {
            ++p.count;
            return false;
        }
        if (--p.count > 0) return false;
        pairs_[i] = pairs_.back();
        pairs_.pop_back();
        return true;
    }
    if (begin) pairs_.push_back({a, b, 1});
    return true;
}

void PhysicsWorld::Record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;  // solid contacts have no callbacks
    RecordPair(ColliderOf(fa), ColliderOf(fb), begin, inStep_ ? stepEvents_ : immediateEvents_);
}

void PhysicsWorld::RecordPair(Collider2D* a, Collider2D* b, bool begin, std::vector<TriggerEvent>& list) {
    if ((a->compound_ || b->compound_) && !CountPair(a, b, begin)) return;
    list.push_back(TriggerEvent{Ref<Collider2D>(a), Ref<Collider2D>(b), a, b, begin, false});
}

// ---------------------------------------------------------------- the crowd

bool PhysicsWorld::WantsCrowd(const Collider2D& c) const {
    return c.isTrigger_ && (staticLayers_ & (1u << c.layer_)) != 0;
}

namespace {
b2AABB BoxOf(const b2Fixture& f, int child) {
    b2AABB box;
    f.GetShape()->ComputeAABB(&box, f.GetBody()->GetTransform(), child);
    return box;
}
}  // namespace

void PhysicsWorld::JoinCrowd(Collider2D& c) {
    c.crowd_ = true;
    c.crowdSlots_.clear();
    for (b2Fixture* f : c.fixtures_) {
        c.crowdSlots_.push_back(crowd_.size());
        crowd_.push_back({BoxOf(*f, 0), 1u << c.layer_, f, &c});
    }
}

void PhysicsWorld::MoveInCrowd(Collider2D& c) {
    for (std::size_t i = 0; i < c.crowdSlots_.size(); ++i) {
        CrowdEntry& e = crowd_[c.crowdSlots_[i]];
        e.box = BoxOf(*c.fixtures_[i], 0);
        e.layerBit = 1u << c.layer_;
    }
}

void PhysicsWorld::LeaveCrowd(Collider2D& c) {
    for (const Collider2D::CrowdTouch& t : c.crowdTouches_) RecordPair(t.otherCollider, &c, false, immediateEvents_);
    c.crowdTouches_.clear();
    // Last slots first, so that each swap moves an entry that stays.
    std::sort(c.crowdSlots_.begin(), c.crowdSlots_.end(), std::greater<>());
    for (std::size_t slot : c.crowdSlots_) {
        crowd_[slot] = crowd_.back();
        crowd_.pop_back();
        if (slot < crowd_.size()) {
            CrowdEntry& moved = crowd_[slot];
            auto& slots = moved.collider->crowdSlots_;
            *std::find(slots.begin(), slots.end(), crowd_.size()) = slot;
        }
    }
    c.crowdSlots_.clear();
    c.crowd_ = false;
}

void PhysicsWorld::EndCrowdPairsOf(Collider2D& other) {
    if (crowd_.empty()) return;
    for (Collider2D* c : colliders_) {
        auto& touches = c->crowdTouches_;
        for (std::size_t i = 0; i < touches.size();) {
            if (touches[i].otherCollider != &other) {
                ++i;
                continue;
            }
            touches[i] = touches.back();
            touches.pop_back();
            RecordPair(&other, c, false, immediateEvents_);
        }
    }
}

// Box2D's sensor contacts, for the crowd: a pair touches while its shapes overlap, tested at
// the start of the step on the positions Box2D's own contacts see.
void PhysicsWorld::MeetCrowd() {
    if (crowd_.empty()) return;
    const auto& matrix = GetSettings().matrix;
    const std::uint32_t stamp = ++crowdStamp_;
    auto meet = [&](Collider2D* other, b2Fixture* fixture, int child, const CrowdEntry& e) {
        Collider2D* c = e.collider;
        ++stats_.crowdTests;
        if (other->ownsBody_) {
            // Two colliders that follow their transforms in one hierarchy are one rigid thing.
            const Transform& ta = other->transform();
            const Transform& tb = c->transform();
            if (ta.IsChildOf(&tb) || tb.IsChildOf(&ta)) return;
        }
        if (!b2TestOverlap(e.fixture->GetShape(), 0, fixture->GetShape(), child, e.fixture->GetBody()->GetTransform(),
                           fixture->GetBody()->GetTransform())) {
            return;
        }
        for (Collider2D::CrowdTouch& t : c->crowdTouches_) {
            if (t.mine == e.fixture && t.other == fixture) {
                t.seen = stamp;
                return;
            }
        }
        c->crowdTouches_.push_back({e.fixture, fixture, other, stamp});
        RecordPair(other, c, true, stepEvents_);
    };
    for (Collider2D* o : colliders_) {
        if (o->crowd_ || !o->body_ || o->fixtures_.empty()) continue;
        if (o->body_->GetType() != b2_dynamicBody || !o->body_->IsEnabled()) continue;
        const std::uint32_t meets = matrix[static_cast<std::size_t>(o->layer_)] & staticLayers_;
        if (meets == 0) continue;
        for (b2Fixture* f : o->fixtures_) {
            for (int k = 0; k < f->GetShape()->GetChildCount(); ++k) {
                const b2AABB box = BoxOf(*f, k);
                for (const CrowdEntry& e : crowd_) {
                    if ((meets & e.layerBit) != 0 && b2TestOverlap(box, e.box)) meet(o, f, k, e);
                }
            }
        }
    }
    for (Collider2D* c : colliders_) {
        auto& touches = c->crowdTouches_;
        for (std::size_t i = 0; i < touches.size();) {
            if (touches[i].seen == stamp) {
                ++i;
                continue;
            }
            Collider2D* other = touches[i].otherCollider;
            touches[i] = touches.back();
            touches.pop_back();
            RecordPair(other, c, false, stepEvents_);
        }
    }
}

// ---------------------------------------------------------------- dispatch

namespace {

template <class F>
void Deliver(GameObject& target, const char* what, F&& call) {
    const Ref<GameObject> keep(&target);
    const std::size_t n = target.components().size();
    for (std::size_t i = 0; i < n && keep.IsAlive() && i < target.components().size(); ++i) {
        Component* comp = target.components()[i].get();
        if (comp->isActiveAndEnabled()) Guarded(GuardWording::kStepOn, what, *comp, [&] { call(*comp); });
    }
}

}  // namespace

void PhysicsWorld::SendTrigger(Collider2D& self, Collider2D& other, bool enter) {
    if (!self.isActiveAndEnabled()) return;
    ++stats_.triggerCallbacks;
    const Ref<Collider2D> otherRef(&other);
    GameObject& own = self.gameObject();
    Rigidbody2D* rb = self.rigidbody_;
    GameObject* bodyObject = rb && &rb->gameObject() != &own ? &rb->gameObject() : nullptr;
    const Ref<GameObject> bodyRef(bodyObject);
    const char* what = enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
    auto call = [&](Component& comp) {
        if (Collider2D* o = otherRef.Get()) {
            if (enter) {
                comp.OnTriggerEnter2D(*o);
            } else {
                comp.OnTriggerExit2D(*o);
            }
        }
    };
    Deliver(own, what, call);
    if (GameObject* g = bodyRef.Get()) Deliver(*g, what, call);
}

void PhysicsWorld::DispatchStepEvents() {
    if (stepEvents_.empty()) return;
    // Box2D's own order (its contact list) is an accident of its pair search, and the crowd's
    // pairs are not in it: a step's callbacks go by the pair's creation order instead, the
    // older collider hearing first.
    for (TriggerEvent& ev : stepEvents_) {
        if (ev.rawA->serial_ > ev.rawB->serial_) {
            std::swap(ev.a, ev.b);
            std::swap(ev.rawA, ev.rawB);
        }
    }
    std::sort(stepEvents_.begin(), stepEvents_.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
        if (x.rawA->serial_ != y.rawA->serial_) return x.rawA->serial_ < y.rawA->serial_;
        if (x.rawB->serial_ != y.rawB->serial_) return x.rawB->serial_ < y.rawB->serial_;
        return x.begin < y.begin;
    });
    dispatching_ = true;
    for (dispatchCursor_ = 0; dispatchCursor_ < stepEvents_.size(); ++dispatchCursor_) {
        const TriggerEvent ev = stepEvents_[dispatchCursor_];
        if (ev.cancelled) continue;
        Collider2D* a = ev.a.Get();
        Collider2D* b = ev.b.Get();
        if (!a || !b) continue;
        if (ev.begin && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled())) continue;
        SendTrigger(*a, *b, ev.begin);
        a = ev.a.Get();
        b = ev.b.Get();
        if (a && b) SendTrigger(*b, *a, ev.begin);
    }
    stepEvents_.clear();
    dispatching_ = false;
}

void PhysicsWorld::DispatchImmediate(std::size_t from) {
    if (syncing_) return;  // the sync dispatches once it is done
    for (std::size_t i = from; i < immediateEvents_.size(); ++i) {
        const TriggerEvent ev = immediateEvents_[i];
        if (ev.begin) continue;  // Box2D begins contacts only inside the step
        if (dispatching_) {
            // A pair whose enter is still waiting in this step's list: drop both.
            bool cancelled = false;
            for (std::size_t j = dispatchCursor_ + 1; j < stepEvents_.size() && !cancelled; ++j) {
                TriggerEvent& pending = stepEvents_[j];
                if (!pending.begin || pending.cancelled) continue;
                if ((pending.rawA == ev.rawA && pending.rawB == ev.rawB) ||
                    (pending.rawA == ev.rawB && pending.rawB == ev.rawA)) {
                    pending.cancelled = true;
                    cancelled = true;
                }
            }
            if (cancelled) continue;
        }
        Collider2D* a = ev.a.Get();
        Collider2D* b = ev.b.Get();
        if (!a || !b) continue;
        // The side that left is being disabled; objects on their way out hear nothing.
        if (!QueuedForDestroy(a->gameObject())) SendTrigger(*a, *b, false);
        a = ev.a.Get();
        b = ev.b.Get();
        if (a && b && !QueuedForDestroy(b->gameObject())) SendTrigger(*b, *a, false);
    }
    immediateEvents_.resize(from);
}

void PhysicsWorld::DispatchParticleEvents() {
    if (particleEvents_.empty()) return;
    for (std::size_t i = 0; i < particleEvents_.size(); ++i) {
        GameObject* system = particleEvents_[i].system.Get();
        Collider2D* c = particleEvents_[i].collider.Get();
        if (!system || !c || !c->isActiveAndEnabled()) continue;
        const Ref<GameObject> systemRef(system);
        Deliver(c->gameObject(), "OnParticleCollision", [&](Component& comp) {
            if (GameObject* s = systemRef.Get()) comp.OnParticleCollision(*s);
        });
    }
    particleEvents_.clear();
}

// ---------------------------------------------------------------- queries

template <class Test>
std::span<Collider2D* const> PhysicsWorld::Query(const b2AABB& box, std::uint32_t mask, const Test& test) {
    queryResults_.clear();
    SyncTransforms();
    if (!world_ && crowd_.empty()) return {};
    struct Callback final : b2QueryCallback {
        const Test* test;
        std::vector<Collider2D*>* out;
        std::uint32_t mask, stamp;
        bool hitTriggers;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (c->queryStamp_ == stamp || (mask & (1u << c->layer_)) == 0) return true;
            if ((c->isTrigger_ && !hitTriggers) || !c->isActiveAndEnabled()) return true;
            if ((*test)(f)) {
                c->queryStamp_ = stamp;  // once per collider, whatever its number of fixtures
                out->push_back(c);
            }
            return true;
        }
    } cb;
    cb.test = &test;
    cb.out = &queryResults_;
    cb.mask = mask;
    cb.stamp = ++queryStamp_;
    cb.hitTriggers = GetSettings().queriesHitTriggers;
    if (world_) world_->QueryAABB(&cb, box);
    for (const CrowdEntry& e : crowd_) {
        if (b2TestOverlap(box, e.box)) cb.ReportFixture(e.fixture);
    }
    std::sort(queryResults_.begin(), queryResults_.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->serial_ < y->serial_; });
    return queryResults_;
}

std::span<Collider2D* const> PhysicsWorld::Overlap(const b2Shape& shape, const b2Transform& xf, std::uint32_t mask) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    return Query(box, mask, [&](b2Fixture* f) {
        const b2Shape* other = f->GetShape();
        const b2Transform& bodyXf = f->GetBody()->GetTransform();
        for (int k = 0; k < other->GetChildCount(); ++k) {
            if (b2TestOverlap(&shape, 0, other, k, xf, bodyXf)) return true;
        }
        return false;
    });
}

std::span<Collider2D* const> PhysicsWorld::OverlapPoint(Vector2 point, std::uint32_t mask) {
    const b2Vec2 p(point.x, point.y);
    b2AABB box;
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    return Query(box, mask, [&](b2Fixture* f) { return f->TestPoint(p); });
}

}  // namespace engine
