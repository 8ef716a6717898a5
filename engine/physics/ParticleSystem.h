#pragma once
// Particle systems. Particles live in one preallocated array per system (maxParticles), are
// simulated in the fixed step with fixedDeltaTime x simulationSpeed (so they freeze while the
// time scale is 0), may collide with the colliders of chosen layers, and are drawn by the
// shared ParticleDrawSource.
//
// Shapes follow the usual conventions: with no shape or a point, particles leave along the
// system's local +z; a cone opens around +z from a disc in the x-y plane; a circle emits
// outward in the x-y plane; a sphere outward in 3D; an edge lies along x and emits along +y;
// a box emits along +z from inside it.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/BlockCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/DrawList.h"

namespace engine {

class PhysicsWorld;
class ParticleDrawSource;
class ParticleCollisionGrid;

// A constant, or a random value between two constants (both included).
struct MinMaxFloat {
    float min = 0;
    float max = 0;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float value) : min(value), max(value) {}
    constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

// A colour, or a random blend between two colours.
struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();
    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(Color c) : min(c), max(c) {}
    constexpr MinMaxColor(Color a, Color b) : min(a), max(b) {}
};

// Colour keys (with alpha) at times in [0, 1], blended linearly; no key is white.
struct Gradient {
    struct Key {
        float time = 0;
        Color color;
    };
    std::vector<Key> keys;
    Gradient() = default;
    Gradient(Color from, Color to) : keys{{0.0f, from}, {1.0f, to}} {}
    Color Evaluate(float t) const;
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSystemShapeType { Point, Cone, Circle, Sphere, Edge, Box };

class ParticleSystem final : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool looping = true;
        MinMaxFloat startDelay = 0.0f;
        MinMaxFloat startLifetime = 5.0f;
        MinMaxFloat startSpeed = 5.0f;
        MinMaxFloat startSize = 1.0f;
        MinMaxFloat startRotation = 0.0f;  // degrees
        MinMaxColor startColor;
        float gravityModifier = 0.0f;  // times the 2D physics gravity
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        int maxParticles = 1000;
        bool playOnAwake = true;  // plays each time the component becomes active
        bool prewarm = false;     // a looping system starts as if it had run one cycle
    };
    struct Burst {
        float time = 0;
        int count = 0;
        int cycles = 1;  // 0: repeat for the whole cycle
        float repeatInterval = 0.01f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;  // cone half-angle, degrees
        float radius = 1.0f;
        float radiusThickness = 1.0f;  // 1 emits from the whole area or volume, 0 from the rim
        float arc = 360.0f;            // circle and cone, degrees
        Vector3 boxSize{1, 1, 1};
        Vector3 position{0, 0, 0};
        Vector3 rotation{0, 0, 0};  // Euler degrees
        float randomDirectionAmount = 0.0f;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color{Color::White(), Color::White()};
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float from = 1.0f;  // multiplier at birth
        float to = 1.0f;    // and at death, linear between
    };
    struct CollisionModule {
        bool enabled = false;
        LayerMask collidesWith = LayerMask::Everything;
        float lifetimeLoss = 1.0f;  // fraction of its lifetime a particle loses per hit; 1 kills it
        float radiusScale = 1.0f;   // collision radius = size / 2 x radiusScale
        float bounce = 1.0f;        // for particles that survive a hit
        bool sendCollisionMessages = true;
        bool collideWithTriggers = true;
    };
    struct RendererModule {
        bool enabled = true;
        TextureId texture = 0;  // 0: plain coloured quads
        BlendMode blend = BlendMode::Alpha;
        std::int16_t sortingLayer = 0;
        std::int32_t sortingOrder = 0;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    CollisionModule collision;
    RendererModule renderer;

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;      // start size
        float rotation = 0;  // degrees
        Color color;         // start colour
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // Playing from a stop starts a new cycle; from a pause it resumes. Playing twice does nothing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes the live particles; emission goes on as it was.
    void Clear(bool withChildren = true);
    // Freezes emission and particles until the next Play.
    void Pause(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsEmitting() const { return state_ == State::Playing && emitting_; }
    // Emitting, or with live particles (here or, with children, below).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(count_); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    std::span<const Particle> particles() const { return {particles_.data(), count_}; }

    // The shared draw source that draws every live particle system of the current runtime.
    static ParticleDrawSource& DrawSource();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ParticleDrawSource;

    enum class State : std::uint8_t { Stopped, Playing, Paused };

    struct StepContext {
        const ParticleCollisionGrid* grid = nullptr;
        Vector3 gravity{0, 0, 0};
        bool collide = true;  // false while prewarming
    };
    // Particles draw from their own stream of the engine generator, so effects never shift
    // the game's random sequence; the stream belongs to the physics world, so one runtime's
    // effects never shift another's.
    struct RandomStream {
        RandomStream();  // starts from the particles' fixed seed
        Random::State state{};
        Random::State savedGame{};
        int depth = 0;
    };
    struct RandomScope {
        explicit RandomScope(RandomStream& stream);
        ~RandomScope();
        RandomScope(const RandomScope&) = delete;
        RandomScope& operator=(const RandomScope&) = delete;
        RandomStream& stream;
    };
    RandomStream& Stream();

    template <class F>
    void ForEachInHierarchy(bool withChildren, F&& f);
    void Simulate(float dt, const StepContext& context);
    void Tick(float dt, const StepContext& context);
    void Emission(float dt, const StepContext& context);
    void StartCycle();
    void EnsureCapacity();
    void CaptureTransform();
    // A new particle that has already lived `age` seconds of this step.
    void SpawnOne(float age, const StepContext& context);
    // Moves a particle by dt; false when it died.
    bool Advance(Particle& p, float dt, const StepContext& context);
    void Kill(std::uint32_t index);
    void Prewarm();

    PhysicsWorld* world_ = nullptr;
    CachedVector<Particle> particles_;
    std::uint32_t count_ = 0;
    std::vector<int> burstNext_;  // next cycle of each burst in this loop
    int listIndex_ = -1;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    Matrix4 localToWorld_{1.0f};  // of the step being simulated
    Quaternion worldRotation_{1, 0, 0, 0};
    Quaternion shapeRotation_{1, 0, 0, 0};
    float sizeScale_ = 1.0f;
};

// Draws one coloured (optionally textured) camera-facing quad per live particle, in the world
// pass, one draw item per system sorted by its renderer's sorting layer and order.
class ParticleDrawSource final : public DrawSource {
public:
    explicit ParticleDrawSource(PhysicsWorld& world) : world_(world) {}
    void Collect(DrawList& list, const RenderContext& context) override;
    // Quads added by the last Collect.
    std::size_t lastQuadCount() const { return lastQuads_; }

private:
    PhysicsWorld& world_;
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::size_t lastQuads_ = 0;
};

}  // namespace engine
