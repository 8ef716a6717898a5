/*
 * Simulates particle systems: emits particles over time and in bursts, moves them, bounces them
 * off colliders and removes them at the end of their life. The first count_ entries of particles_
 * are the living ones. Control methods change the state, on request for child objects too, and
 * Simulate carries out a step by fixing the capacity, capturing the transform and calling Tick.
 * SpawnOne and Advance depend on those captured values, so Emit and Prewarm prepare them in the
 * same way. RandomScope lends the global generator to the world's particle stream, so that effects
 * do not disturb the game's own sequence.
 */
#include "engine/physics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr int kParticleLimit = 1 << 20;  // per system; beyond this a setting is surely a mistake
constexpr float kMinDuration = 0.05f;
constexpr std::uint32_t kParticleSeed = 0x5eed1e55u;

// Equal ends draw nothing, so a constant setting does not advance the random stream.
float Draw(const MinMaxFloat& v) { return v.min == v.max ? v.min : Random::Range(v.min, v.max); }

Color Draw(const MinMaxColor& c) { return c.min == c.max ? c.min : Lerp(c.min, c.max, Random::value()); }

// A uniform height z with a uniform angle spreads directions evenly over the sphere. The max keeps
// rounding from handing sqrt a negative value.
Vector3 RandomUnitVector() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float phi = Random::Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

// Streams start from one fixed seed, so the same order of draws gives the same particles on every
// run.
ParticleSystem::RandomStream::RandomStream() : state(Random::Seeded(kParticleSeed)) {}

ParticleSystem::RandomScope::RandomScope(RandomStream& s) : stream(s) {
    // Only the outermost scope swaps states. A nested one doing so would overwrite savedGame with
    // the particle state, and the game's sequence would be lost.
    if (stream.depth++ == 0) {
        stream.savedGame = Random::GetState();
        Random::SetState(stream.state);
    }
}

ParticleSystem::RandomScope::~RandomScope() {
    if (--stream.depth == 0) {
        // The stream's progress must be stored before the game's state is put back, or the next
        // scope would repeat the same numbers.
        stream.state = Random::GetState();
        Random::SetState(stream.savedGame);
    }
}

ParticleSystem::RandomStream& ParticleSystem::Stream() {
    // A system played or emitted before it was ever enabled looks its world up once, not per call.
    if (!world_) world_ = &PhysicsWorld::Install(gameObject().runtime());
    return world_->particleRandom_;
}

// Expects keys in ascending time order; outside them the end colours hold. With keys at 0.2 and
// 0.6, t = 0.3 blends by 0.1 / 0.4 = 0.25.
Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return Lerp(a.color, b.color, span > 0.0f ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

// ---------------------------------------------------------------- lifecycle

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    if (world_ && listIndex_ >= 0) world_->RemoveParticleSystem(*this);
}

void ParticleSystem::OnEnable() {
    world_ = &PhysicsWorld::Install(gameObject().runtime());
    world_->AddParticleSystem(*this);
    // OnDisable leaves the system stopped, so this starts a new cycle each time it is enabled, not
    // just the first.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (world_) world_->RemoveParticleSystem(*this);
    state_ = State::Stopped;
    emitting_ = false;
    // Disabling drops living particles at once, unlike Stop with its default handling of what is
    // already in the air.
    count_ = 0;
}

ParticleDrawSource& ParticleSystem::DrawSource() { return PhysicsWorld::Current().drawSource(); }

// Calls f on this system and then, depth first, on the systems of the objects below it. Another
// ParticleSystem on this same object is not visited. Walk is a struct because its function has to
// call itself.
template <class F>
void ParticleSystem::ForEachInHierarchy(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    struct Walk {
        static void Children(Transform& t, F& fn) {
            for (Transform* child : t.children()) {
                for (const auto& comp : child->gameObject().components()) {
                    if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get())) fn(*ps);
                }
                Children(*child, fn);
            }
        }
    };
    Walk::Children(transform(), f);
}

// ---------------------------------------------------------------- control

void ParticleSystem::Play(bool withChildren) {
    ForEachInHierarchy(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) return;
        // A paused system resumes with its time, bursts and particles as they were; a stopped one
        // begins a new cycle.
        if (ps.state_ == State::Paused) {
            ps.state_ = State::Playing;
            return;
        }
        ps.StartCycle();
    });
}

// count_ is left alone, so particles still living from an earlier cycle stay and share the
// capacity with the new ones.
void ParticleSystem::StartCycle() {
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    burstNext_.assign(emission.bursts.size(), 0);
    {
        RandomScope random(Stream());
        delayLeft_ = std::max(0.0f, Draw(main.startDelay));
    }
    if (main.prewarm && main.looping) Prewarm();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachInHierarchy(withChildren, [behavior](ParticleSystem& ps) {
        // Particles that are kept live out their time, because Simulate skips paused systems but
        // not stopped ones.
        ps.state_ = State::Stopped;
        ps.emitting_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.count_ = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInHierarchy(withChildren, [](ParticleSystem& ps) { ps.count_ = 0; });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachInHierarchy(withChildren, [](ParticleSystem& ps) {
        // A stopped system must not become Paused, or the next Play would resume it without the
        // setup in StartCycle.
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    const_cast<ParticleSystem*>(this)->ForEachInHierarchy(withChildren, [&alive](ParticleSystem& ps) {
        // emitting_ is already set during the start delay, so a system that has yet to show a
        // particle counts as alive, and so does a paused one that was emitting.
        alive = alive || ps.count_ > 0 || (ps.state_ != State::Stopped && ps.emitting_);
    });
    return alive;
}

// Works in any state, since state_ is not consulted. Particles beyond the capacity are dropped.
// They spawn with age 0, so Advance is not run and the context's other fields do not matter.
void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    EnsureCapacity();
    CaptureTransform();
    RandomScope random(Stream());
    StepContext context;
    context.collide = false;
    for (int i = 0; i < count && count_ < particles_.size(); ++i) SpawnOne(0.0f, context);
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::EnsureCapacity() {
    int wanted = main.maxParticles;
    if (wanted < 0 || wanted > kParticleLimit) {
        Log::Warning("ParticleSystem on '{0}': maxParticles {1} is out of range (0 to {2})", name(), wanted,
                     kParticleLimit);
        wanted = std::clamp(wanted, 0, kParticleLimit);
        // Writing the clamped value back means the warning is not repeated at every step.
        main.maxParticles = wanted;
    }
    const auto cap = static_cast<std::size_t>(wanted);
    if (particles_.size() != cap) {
        particles_.resize(cap);
        // Shrinking cuts off the particles at the end of the array, which need not be the oldest.
        count_ = std::min(count_, static_cast<std::uint32_t>(cap));
    }
}

// Has to run before SpawnOne or Advance, which read these copies instead of asking the transform
// per particle.
void ParticleSystem::CaptureTransform() {
    const Transform& t = transform();
    localToWorld_ = t.localToWorldMatrix();
    worldRotation_ = t.rotation();
    const Vector3 s = t.lossyScale();
    sizeScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
    shapeRotation_ = shape.rotation == Vector3(0) ? Quaternion(1, 0, 0, 0) : Euler(shape.rotation);
}

// Fills the gap with the last living particle, so removal costs the same at any index but changes
// the order. Needs count_ > 0.
void ParticleSystem::Kill(std::uint32_t index) {
    particles_[index] = particles_[count_ - 1];
    --count_;
}

// Moves one particle by dt and returns false when it should die; the caller removes it. Velocity
// is updated before position: from rest with gravity -10 and dt 0.1 it becomes -1 and the particle
// moves by -0.1 in the same step.
bool ParticleSystem::Advance(Particle& p, float dt, const StepContext& context) {
    p.age += dt;
    if (p.age >= p.lifetime) return false;
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    if (main.gravityModifier != 0.0f) {
        Vector3 g = context.gravity * main.gravityModifier;
        // Local particles store velocity in the system's space, so world gravity is turned into it
        // first.
        if (local) g = glm::inverse(worldRotation_) * g;
        p.velocity += g * dt;
    }
    const Vector3 before = p.position;
    p.position += p.velocity * dt;
    if (!collision.enabled || !context.collide || !context.grid || context.grid->empty()) return true;

    Vector3 w0 = before, w1 = p.position;
    if (local) {
        w0 = Vector3(localToWorld_ * Vector4(before, 1.0f));
        w1 = Vector3(localToWorld_ * Vector4(p.position, 1.0f));
    }
    // Half the scaled size: size 0.2, scale 2 and radiusScale 1 give 0.2.
    const float radius = 0.5f * p.size * sizeScale_ * collision.radiusScale;
    ParticleCollisionGrid::Hit hit;
    if (!context.grid->Test(Vector2(w0), Vector2(w1), radius, collision.collidesWith.value,
                            collision.collideWithTriggers, hit)) {
        return true;
    }
    if (collision.sendCollisionMessages) {
        // The event is only queued, so no message handler runs while the particles are being
        // walked.
        world_->particleEvents_.push_back({Ref<GameObject>(&gameObject()), Ref<Collider2D>(hit.collider)});
    }
    if (collision.lifetimeLoss >= 1.0f) return false;
    // The loss is a share of the full lifetime: 0.4 of a 5 second life adds 2 seconds of age.
    p.age += std::max(0.0f, collision.lifetimeLoss) * p.lifetime;
    if (p.age >= p.lifetime) return false;
    // It lives on: bounce off the surface it met.
    if (hit.normal != Vector2(0)) {
        Vector3 n(hit.normal, 0.0f);
        Vector3 v = local ? worldRotation_ * p.velocity : p.velocity;
        // Mirrors the velocity at the surface, then scales it. With v = (3, -4), n = (0, 1) and
        // bounce 0.5, the mirrored (3, 4) becomes (1.5, 2).
        v = (v - 2.0f * glm::dot(v, n) * n) * collision.bounce;
        // Set slightly off the surface, as a start inside the collider would count as an immediate
        // hit in the next step. The rest of this step's movement is given up.
        Vector3 at = Vector3(hit.point, w1.z) + n * 1e-3f;
        if (local) {
            v = glm::inverse(worldRotation_) * v;
            at = Vector3(glm::inverse(localToWorld_) * Vector4(at, 1.0f));
        }
        p.velocity = v;
        p.position = at;
    }
    return true;
}

// `age` is how long before the end of the step the particle was born. It is advanced by that much
// at once, so particles from one step spread along their path instead of leaving in clumps.
void ParticleSystem::SpawnOne(float age, const StepContext& context) {
    if (count_ >= particles_.size()) return;
    // Without a shape, particles start at the origin and fly along local +z.
    Vector3 pos(0), dir(0, 0, 1);
    if (shape.enabled) {
        const float thickness = Mathf::Clamp01(shape.radiusThickness);
        const float inner = 1.0f - thickness;
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Point: break;
            case ParticleSystemShapeType::Cone:
            case ParticleSystemShapeType::Circle: {
                const float theta = Random::Range(0.0f, std::clamp(shape.arc, 0.0f, 360.0f)) * Mathf::Deg2Rad;
                // The square root spreads points evenly by area instead of crowding the centre.
                // Thickness 0.5 gives inner = 0.5, a draw from 0.25 to 1 and so radii from 0.5 to
                // 1; thickness 0 puts them all on the rim.
                const float r01 = std::sqrt(Random::Range(inner * inner, 1.0f));
                const float cs = std::cos(theta), sn = std::sin(theta);
                pos = Vector3(cs, sn, 0) * (r01 * shape.radius);
                if (shape.shapeType == ParticleSystemShapeType::Circle) {
                    dir = Vector3(cs, sn, 0);
                } else {
                    const float spread = std::sin(std::clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad);
                    const float up = std::cos(std::clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad);
                    // The lean grows with the distance from the axis: a particle from the centre
                    // goes straight up, one from the rim leans by the full angle.
                    dir = glm::normalize(Vector3(cs * r01 * spread, sn * r01 * spread, up));
                }
                break;
            }
            case ParticleSystemShapeType::Sphere: {
                dir = RandomUnitVector();
                // The cube root does for volume what the square root does for area in the circle.
                const float r01 = std::cbrt(Random::Range(inner * inner * inner, 1.0f));
                pos = dir * (r01 * shape.radius);
                break;
            }
            case ParticleSystemShapeType::Edge:
                pos = Vector3(Random::Range(-shape.radius, shape.radius), 0, 0);
                dir = Vector3(0, 1, 0);
                break;
            case ParticleSystemShapeType::Box:
                pos =
                    Vector3(Random::Range(-0.5f, 0.5f) * shape.boxSize.x, Random::Range(-0.5f, 0.5f) * shape.boxSize.y,
                            Random::Range(-0.5f, 0.5f) * shape.boxSize.z);
                break;
        }
        if (shape.randomDirectionAmount > 0.0f) {
            const Vector3 mixed = glm::mix(dir, RandomUnitVector(), Mathf::Clamp01(shape.randomDirectionAmount));
            // Two nearly opposite directions can cancel out; the original is then kept, as a zero
            // vector cannot be normalized.
            if (glm::dot(mixed, mixed) > 1e-12f) dir = glm::normalize(mixed);
        }
        pos = shapeRotation_ * pos + shape.position;
        dir = shapeRotation_ * dir;
    }
    Particle& p = particles_[count_++];
    const float speed = Draw(main.startSpeed);
    p.lifetime = std::max(1e-4f, Draw(main.startLifetime));
    p.size = std::max(0.0f, Draw(main.startSize));
    p.rotation = Draw(main.startRotation);
    p.color = Draw(main.startColor);
    p.age = 0;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        // World particles are placed once and stay behind when the system moves. Their velocity
        // gets the rotation but not the scale.
        p.position = Vector3(localToWorld_ * Vector4(pos, 1.0f));
        p.velocity = worldRotation_ * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The new particle is the last one, so killing it in this catch-up step moves no other.
    if (age > 0.0f && !Advance(p, age, context)) Kill(count_ - 1);
}

void ParticleSystem::Emission(float dt, const StepContext& context) {
    float remaining = dt;
    // The delay uses up part of the step: with 0.03 left and steps of 0.02, the second step has
    // 0.01 left to emit in.
    if (delayLeft_ > 0.0f) {
        const float d = std::min(delayLeft_, remaining);
        delayLeft_ -= d;
        remaining -= d;
    }
    // The minimum gives every cycle some length; a duration of zero would leave the loop below
    // without progress.
    const float duration = std::max(kMinDuration, main.duration);
    const float rate = emission.enabled ? std::max(0.0f, emission.rateOverTime) : 0.0f;
    // The burst list may change during play. Added entries start with no repeats fired.
    if (burstNext_.size() != emission.bursts.size()) burstNext_.resize(emission.bursts.size(), 0);
    // Each pass covers the rest of the step or of the cycle, whichever ends first.
    for (int guard = 0; remaining > 0.0f && emitting_ && guard < 10000; ++guard) {
        const float span = std::min(remaining, duration - time_);
        const float offset = dt - remaining;  // where in the step this pass starts
        if (rate > 0.0f) {
            const float before = emitCarry_;
            // The fraction is carried over. At rate 30 and dt 0.02 the first step reaches 0.6 and
            // spawns none; the second reaches 1.2, spawns one and keeps 0.2. That one is born (1 -
            // 0.6) / 30 = 0.0133 into the step and catches up by 0.0067.
            emitCarry_ += rate * span;
            const int n = static_cast<int>(std::min(emitCarry_, static_cast<float>(kParticleLimit)));
            emitCarry_ -= static_cast<float>(n);
            for (int j = 1; j <= n; ++j) {
                const float at = offset + std::clamp((static_cast<float>(j) - before) / rate, 0.0f, span);
                SpawnOne(dt - at, context);
            }
        }
        if (emission.enabled) {
            for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
                const Burst& burst = emission.bursts[b];
                const float interval = std::max(1e-4f, burst.repeatInterval);
                int& next = burstNext_[b];
                // A cycles value of zero or less repeats until the duration ends: time 0.5,
                // interval 0.25 and duration 1 fire at 0.5 and 0.75.
                while (burst.cycles <= 0 || next < burst.cycles) {
                    const float at = burst.time + static_cast<float>(next) * interval;
                    // A burst due exactly at the end of the span waits for the next pass, so it is
                    // not fired twice.
                    if (at >= time_ + span || at >= duration) break;
                    // Counted even if the array is full, so a burst that finds no room is lost,
                    // not postponed.
                    ++next;
                    for (int k = 0; k < burst.count && count_ < particles_.size(); ++k) {
                        SpawnOne(dt - (offset + std::max(0.0f, at - time_)), context);
                    }
                }
            }
        }
        time_ += span;
        remaining -= span;
        // The tolerance absorbs rounding from adding up many small spans.
        if (time_ >= duration - 1e-6f) {
            if (main.looping) {
                time_ = 0;
                std::fill(burstNext_.begin(), burstNext_.end(), 0);
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
}

// Existing particles move before new ones are made, because SpawnOne has already advanced the new
// ones by their share of the step.
void ParticleSystem::Tick(float dt, const StepContext& context) {
    for (std::uint32_t i = 0; i < count_;) {
        if (Advance(particles_[i], dt, context)) {
            ++i;
        } else {
            Kill(i);  // the last one moved here and is advanced next
        }
    }
    if (state_ == State::Playing && emitting_) Emission(dt, context);
}

// Opens no RandomScope itself, so spawning draws from whichever generator state the caller has in
// place. A dt of zero or NaN still refreshes capacity and transform but moves nothing.
void ParticleSystem::Simulate(float dt, const StepContext& context) {
    if (state_ == State::Paused) return;
    EnsureCapacity();
    CaptureTransform();
    if (!(dt > 0.0f)) return;
    Tick(dt, context);
    // A system that has finished emitting stays Playing until its last particle is gone.
    if (state_ == State::Playing && !emitting_ && count_ == 0) state_ = State::Stopped;
}

// Runs one full cycle in advance, without collisions, so a looping system appears already filled.
// The start delay, if any, is spent within it.
void ParticleSystem::Prewarm() {
    const Runtime* rt = Runtime::CurrentOrNull();
    const float step = rt ? rt->fixedDeltaTime() : 0.02f;
    StepContext context;
    context.collide = false;
    const Vector2 g = Physics2D::gravity();
    context.gravity = Vector3(g.x, g.y, 0.0f);
    RandomScope random(Stream());
    EnsureCapacity();
    CaptureTransform();
    const float duration = std::max(kMinDuration, main.duration);
    // The last step is shortened to end on the duration: 0.05 with steps of 0.02 runs 0.02, 0.02
    // and 0.01.
    for (float t = 0; t + 1e-6f < duration; t += step) Tick(std::min(step, duration - t), context);
}

}  // namespace engine
