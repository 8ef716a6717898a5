/*
 * Builds the scene the enemy tests run in and counts what a kill leaves behind. A test derives
 * from Battle or holds one: the constructor registers the templates, then makes the objects, and
 * the test steps frames through the harness. Effects are counted among the spawner's children,
 * death sounds through the haptic recorder. The health for new ships is shared by all battles and
 * keeps its value between tests, so a test that depends on it sets it before any ship is made.
 */
#pragma once
// A small battle for the enemy and effect tests: a main camera over the 540 x 960 screen, the
// registry with a coin wallet, the audio rig, the ship's values, the effect spawner (with
// test effect templates) and the asteroid manager.
#include <string>

#include "content/audio/AudioRig.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Effects_Systems/HitEffect.h"
#include "game/Enemy_Systems/Asteroid_Systems/AsteroidManager.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/GridSpaceship.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "support/Harness.h"

namespace enemytest {

// Health of the ships the "t-ship" template makes.
inline float shipHealth = 3.0f;

// Runs for each Battle, and one test makes several in a row, so registering the same names again
// has to work.
inline void RegisterTestTemplates() {
    engine::SpriteDef d;
    // The formation tests build on this size: a ship side of 1 gives grid slots 1.2 apart and a
    // box edge half a unit inside the screen.
    d.width = d.height = 64;
    d.pixelsPerUnit = 64;  // one unit square
    d.shapes.push_back(engine::ShapeOp::Circle(d.centre(), 30, engine::Paint::Solid(engine::Color::White())));
    engine::Sprites::Register("t-unit", d);
    engine::Templates::Register("t-ship", [](engine::Runtime& rt) {
        engine::GameObject* g = rt.CreateGameObject("t-ship");
        g->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("t-unit"));
        g->AddComponent<Effects_Systems::HitEffect>();
        // Read when a ship is made, not when the template is registered.
        g->AddComponent<Enemy_Systems::Enemy_Grid_Formation_Systems::GridSpaceship>()->health = shipHealth;
        return g;
    });
    for (const char* name : {"t-death", "t-spark", "t-boom", "t-debris"}) {
        // The name is captured by value because the lambda outlives the loop variable; the text
        // itself is a literal and stays valid.
        engine::Templates::Register(name, [name](engine::Runtime& rt) { return rt.CreateGameObject(name); });
    }
}

struct Battle {
    kdtest::Harness h;
    Treasury_Systems::CoinsManager* coins = nullptr;
    Effects_Systems::EffectsManager* effects = nullptr;
    Enemy_Systems::Asteroid_Systems::AsteroidManager* asteroids = nullptr;

    Battle() {
        RegisterTestTemplates();
        engine::Runtime& rt = h.rt();
        engine::Runtime::BuildScope build(rt);
        engine::GameObject* cam = rt.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        // Half the view height. At 540 x 960 the half width is 9 x 540 / 960 = 5.0625.
        cam->AddComponent<engine::Camera>()->orthographicSize = 9.0f;
        rt.CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
        content::BuildAudio(rt);
        rt.CreateGameObject("Ship")->AddComponent<Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer>();
        coins = rt.CreateGameObject("Coins")->AddComponent<Treasury_Systems::CoinsManager>();
        effects = rt.CreateGameObject("Effects")->AddComponent<Effects_Systems::EffectsManager>();
        effects->deathEffectPrefab = "t-death";
        effects->electricEffect = {"t-spark"};
        effects->hugeExplosionFx = "t-boom";
        asteroids = rt.CreateGameObject("Asteroids")->AddComponent<Enemy_Systems::Asteroid_Systems::AsteroidManager>();
        engine::Haptics::UseRecorder();
    }

    // Objects under the effect spawner with that name, active ones only unless asked.
    int EffectsNamed(const std::string& name, bool includeInactive = false) const {
        int n = 0;
        for (auto* c : effects->transform().children()) {
            n += c->name() == name && (includeInactive || c->gameObject().activeSelf()) ? 1 : 0;
        }
        return n;
    }
    // Counts the medium haptic impact, not audio. The record is shared and keeps growing, so clear
    // it before the hit to be measured.
    static int DeathSounds() {
        int n = 0;
        for (const auto& c : engine::Haptics::Recorded())
            n += c == engine::HapticCall::Of(engine::HapticPreset::MediumImpact);
        return n;
    }
};

}  // namespace enemytest
