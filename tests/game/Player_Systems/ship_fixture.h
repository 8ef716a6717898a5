#pragma once
// A small battle for the ship tests: registry, game manager, the sound rig with short firing
// clips, the ship's values, a camera like the battle's, and a test enemy that takes the
// ship's damage rate per bullet hit.
#include <string>
#include <vector>

#include "content/Layers.h"
#include "content/audio/AudioRig.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/AudioTestSupport.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "support/Harness.h"

namespace shiptest {

using Management_Systems::References;

// Takes the ship's current damage rate for every bullet that hits it.
class TestEnemy : public engine::Component, public Enemy_Systems::Enemy_Structural_Classes::IDamageable {
public:
    float damageTaken = 0;
    int hits = 0;
    void TakeDamage(float damage) override { damageTaken += damage; }
    void OnParticleCollision(engine::GameObject&) override {
        ++hits;
        TakeDamage(static_cast<float>(References::ShipUpgradeImplementer->currentDamageRate));
    }
};

struct ShipWorld {
    kdtest::Harness h;
    Management_Systems::GameManager* gm = nullptr;
    Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer* upgrades = nullptr;
    Audio_Systems::AudioManager* am = nullptr;
    engine::Camera* camera = nullptr;

    // The registry, the managers and the camera; call inside a BuildScope.
    void BuildServices() {
        engine::Runtime& rt = h.rt();
        rt.CreateGameObject("Registry")->AddComponent<References>();
        gm = rt.CreateGameObject("GameManager")->AddComponent<Management_Systems::GameManager>();
        upgrades = rt.CreateGameObject("Upgrades")
                       ->AddComponent<Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer>();
        // Level-1 values; without an upgrade manager in the scene nothing overwrites them.
        upgrades->currentAimSpeed = 5.0f;
        upgrades->currentDamageRate = 1;
        upgrades->currentFireRate = 1.0f;
        upgrades->currentHealFactor = 1.0f;
        am = content::BuildAudio(rt).audioManager;
        // Short firing clips, so that every stop's end sound is heard.
        am->bulletStart = kdtest::audio::MakeSource(h, "BulletStart", 0.01);
        am->bulletEnd = kdtest::audio::MakeSource(h, "BulletEnd", 0.01);
        am->bulletShotLoop = kdtest::audio::MakeSource(h, "BulletLoop", 0.5, true);
        engine::GameObject* cam = rt.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
    }

    kdtest::audio::Played played() { return {*engine::AudioSystem::Of(h.rt())}; }

    TestEnemy* Enemy(engine::Vector2 at, float radius = 0.3f, int layer = content::Layers::Enemy) {
        engine::GameObject* g = h.rt().CreateGameObject("Enemy");
        g->SetLayer(layer);
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<engine::CircleCollider2D>(radius)->SetIsTrigger(true);
        return g->AddComponent<TestEnemy>();
    }
};

// World x of the screen's edges with the battle camera (540 x 960 headless, 18 units high).
inline constexpr float kHalfScreen = 9.0f * 540.0f / 960.0f;
inline float ScreenX(float worldX) { return (worldX + kHalfScreen) / (2 * kHalfScreen) * 540.0f; }

// Degrees between a rotation and `z` degrees about z.
inline float Off(const engine::Quaternion& q, float z) { return engine::Angle(q, engine::Euler(0, 0, z)); }

}  // namespace shiptest
