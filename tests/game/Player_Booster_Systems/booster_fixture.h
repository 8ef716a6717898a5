/*
 * Builds a small battle in code so that the booster tests can drive the real manager, slots,
 * buttons, sprites and scheduler by stepping time. A test creates a Boosters, may store a saved
 * record or seed the random generator, then calls Build and advances the harness. The manager
 * reads its wave row and the stored record about 2.5 s after the start, so both have to be in
 * place before time reaches that point. After that the tests look at the results through the
 * public pointers and lists, which Build fills as it wires the scene by hand.
 */
#pragma once
// A small battle for the booster tests: the registry, the game manager, the audio rig, the
// ship's values, an effect spawner with plain test effects, a shield row's aggregate, a wave
// table, the booster manager with its five slots, popup and buttons, the sprites manager and
// the scheduler with five plain effect objects; and a test enemy that records its hits.
#include <memory>
#include <string>
#include <vector>

#include "content/audio/AudioRig.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Effects_Systems/EffectsManager.h"
#include "game/Enemy_Systems/Enemy_Structural_Classes/IDamageable.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterImplementer.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSelectionButton.h"
#include "game/Player_Booster_Systems/Booster_Managers/BoosterSpritesManager.h"
#include "game/Player_Booster_Systems/Booster_Managers/ResidentBoosterSlot.h"
#include "game/Player_Booster_Systems/Ship_Systems/ShipUpgradeImplementer.h"
#include "support/Harness.h"

namespace boostertest {

namespace BM = Player_Booster_Systems::Booster_Managers;
using BM::BoosterType;

inline constexpr int kEnemyLayer = 9;

// An enemy that only records the hits it takes; it never dies on its own.
class TestEnemy : public engine::Component, public Enemy_Systems::Enemy_Structural_Classes::IDamageable {
public:
    // One call to TakeDamage: the game time at the call and the damage as passed, without
    // clamping.
    struct Hit {
        double time;
        float amount;
    };
    std::vector<Hit> hits;
    // Appends only, so the list keeps the order of the calls, and a hit of zero damage still
    // counts as an entry.
    void TakeDamage(float damage) override { hits.push_back({engine::Time::timeAsDouble(), damage}); }
    // Adds up in float, so compare sums of fractional damage with a tolerance. Gives 0 when
    // nothing has hit.
    float total() const {
        float t = 0;
        for (const Hit& h : hits) t += h.amount;
        return t;
    }
};

// Places the enemy in the z = 0 plane. The object belongs to the runtime, so the returned pointer
// is only borrowed and ends with the object.
inline TestEnemy* MakeEnemy(engine::Runtime& rt, engine::Vector2 at, float radius = 0.3f) {
    engine::GameObject* g = rt.CreateGameObject("TestEnemy");
    g->SetLayer(kEnemyLayer);
    g->transform().SetPosition({at.x, at.y, 0});
    auto* c = g->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(true);
    return g->AddComponent<TestEnemy>();
}

// One row of the wave table. Only the duration and the popup count matter to these tests; the
// spawn delay is a fixed value because Build switches the wave loop off.
inline std::shared_ptr<Level_Systems::WaveData> Wave(float duration, int popups) {
    auto w = std::make_shared<Level_Systems::WaveData>();
    w->waveDuration = duration;
    w->delayBetweenSpawns = 5;
    w->numberOfPopups = popups;
    return w;
}

struct Boosters {
    // Holds the runtime in which Build creates everything. The pointers and lists below only
    // borrow from it, so they must not be used once an object has been destroyed or its scene
    // left.
    kdtest::Harness h;
    Management_Systems::GameManager* gm = nullptr;
    Level_Systems::WaveSpawner* spawner = nullptr;
    Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer* ship = nullptr;
    BM::BoosterManager* manager = nullptr;
    BM::BoosterSpritesManager* sprites = nullptr;
    BM::BoosterImplementer* scheduler = nullptr;
    engine::GameObject* panel = nullptr;
    engine::RectTransform* container = nullptr;
    // Stays empty when Build is called with withSlots false, so index it only in battles that have
    // slots.
    std::vector<BM::ResidentBoosterSlot*> slots;  // in type order
    std::vector<BM::BoosterSelectionButton*> buttons;
    // This order is not the order of the type values, so look an effect up through Effect() and
    // don't index with a cast type.
    std::vector<engine::GameObject*> effects;  // hired guns, laser, lightning, bombs, restore

    // waves: the table (index 0 is played); buttons: how many the popup has; withSlots: a
    // slot for each type.
    void Build(std::vector<std::shared_ptr<const Level_Systems::WaveData>> waves, int buttonCount = 3,
               bool withSlots = true) {
        // One empty object serves as both effects that the effects manager is given below. It has
        // to be registered under the same name those two fields use.
        engine::Templates::Register("bt-fx", [](engine::Runtime& rt) { return rt.CreateGameObject("bt-fx"); });
        engine::Runtime& rt = h.rt();
        // Lives until Build returns, so creation and wiring happen inside one scope. Components
        // are added first and get their references only afterwards, which is why the scope must
        // cover both.
        engine::Runtime::BuildScope build(rt);
        auto* cam = rt.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->orthographicSize = 9.0f;
        rt.CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
        gm = rt.CreateGameObject("GameManager")->AddComponent<Management_Systems::GameManager>();
        content::BuildAudio(rt);
        ship =
            rt.CreateGameObject("Ship")->AddComponent<Player_Booster_Systems::Ship_Systems::ShipUpgradeImplementer>();
        auto* fx = rt.CreateGameObject("Effects")->AddComponent<Effects_Systems::EffectsManager>();
        fx->hugeExplosionFx = "bt-fx";
        fx->uiFx = "bt-fx";
        spawner = rt.CreateGameObject("WaveSpawner")->AddComponent<Level_Systems::WaveSpawner>();
        // The rows go in as given, null ones included: the test for missing wave data relies on a
        // null row reaching the spawner.
        spawner->waveLevels = std::move(waves);
        // Only its wave table is read: the wave loop itself stays off.
        spawner->SetEnabled(false);

        auto* canvasObject = rt.CreateGameObjectWith<engine::RectTransform>("Canvas");
        fx->mainCanvas = canvasObject->AddComponent<engine::Canvas>();
        engine::Transform* canvas = &canvasObject->transform();
        // Makes a 100 x 100 child of `parent`. The cast is valid only because the object is
        // created with a RectTransform as its transform; an object from plain CreateGameObject
        // must not be cast this way.
        auto rect = [&](const std::string& name, engine::Transform* parent, engine::Vector2 at) {
            auto* g = rt.CreateGameObjectWith<engine::RectTransform>(name, parent);
            auto* r = static_cast<engine::RectTransform*>(&g->transform());
            r->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {100, 100});
            return r;
        };
        auto text = [&](const std::string& name, engine::Transform* parent) {
            return rect(name, parent, {0, 0})->gameObject().AddComponent<engine::Text>();
        };

        manager = rt.CreateGameObject("BoosterManager")->AddComponent<BM::BoosterManager>();
        // withSlots is part of the loop condition, so false makes no pass at all. The index
        // doubles as the type value, which keeps slots[i] the slot of type i; for i from 0 to 4
        // the x position runs -400, -200, 0, 200, 400.
        for (int i = 0; withSlots && i < BM::BoosterTypeCount; ++i) {
            engine::RectTransform* r = rect("Slot", canvas, {-400.0f + 200.0f * i, 800});
            auto* slot = r->gameObject().AddComponent<BM::ResidentBoosterSlot>();
            slot->boosterType = static_cast<BoosterType>(i);
            slot->boosterIcon = rect("Icon", r, {0, 0})->gameObject().AddComponent<engine::Image>();
            slot->levelText = text("Level", r);
            slot->slotGroup = r->gameObject().AddComponent<engine::CanvasGroup>();
            // Five stars, the most a level holds before the next star raises it. Their order
            // matters: star i is expected to be on exactly when i is below the star count.
            for (int s = 0; s < 5; ++s) slot->starObjects.emplace_back(&rect("Star", r, {0, 0})->gameObject());
            manager->residentSlots.emplace_back(slot);
            slots.push_back(slot);
        }
        panel = &rect("Panel", canvas, {0, 0})->gameObject();
        auto* group = panel->AddComponent<engine::CanvasGroup>();
        for (int j = 0; j < buttonCount; ++j) {
            // Stacks the buttons downwards: y is 300, 100 and -100 for the usual three. A count
            // above five is allowed and gives the popup more buttons than there are boosters.
            engine::RectTransform* r = rect("Button", &panel->transform(), {0, 300.0f - 200.0f * j});
            auto* b = r->gameObject().AddComponent<BM::BoosterSelectionButton>();
            b->boosterIcon = rect("Icon", r, {0, 0})->gameObject().AddComponent<engine::Image>();
            b->boosterName = text("Name", r);
            b->flashImage = rect("Flash", r, {0, 0})->gameObject().AddComponent<engine::Image>();
            manager->selectionButtons.emplace_back(b);
            buttons.push_back(b);
        }
        manager->boosterSelectionPanel = panel;
        manager->buttonsGroup = group;
        manager->waveInfoText = text("WaveInfo", canvas);
        // Switched off only after the wiring. The tests take an active panel to mean an open
        // popup, so it has to start hidden.
        panel->SetActive(false);

        sprites = rt.CreateGameObject("BoosterSprites")->AddComponent<BM::BoosterSpritesManager>();
        container = rect("Icons", canvas, {0, 0});
        // The icon that jumps after a pick becomes a child of this container, and the popup tests
        // check that parent.
        sprites->spriteContainer = container;

        scheduler = rt.CreateGameObject("BoosterImplementer")->AddComponent<BM::BoosterImplementer>();
        // The order of these names fixes the indices used in the assignments below and in
        // Effect(), so a change here has to be made in both places.
        for (const char* name : {"HiredGunsFx", "LaserFx", "LightningFx", "BombsFx", "RestoreFx"}) {
            effects.push_back(rt.CreateGameObject(name));
        }
        scheduler->hiredGuns = effects[0];
        scheduler->laserStrike = effects[1];
        scheduler->lightningStrike = effects[2];
        scheduler->neutronBombs = effects[3];
        scheduler->restoreShields = effects[4];
    }

    // Maps by name because the two orders differ: LightningStrike has type value 0 but its object
    // is effects[2], while HiredGuns has value 1 and sits at effects[0]. Needs Build to have run,
    // since the list is empty before.
    engine::GameObject* Effect(BoosterType type) const {
        switch (type) {
            case BoosterType::HiredGuns: return effects[0];
            case BoosterType::LaserStrike: return effects[1];
            case BoosterType::LightningStrike: return effects[2];
            case BoosterType::NeutronBombs: return effects[3];
            case BoosterType::RestoreShields: return effects[4];
        }
        // Reached only by a number cast to the type that matches no named value. Without a default
        // label, a compiler that warns about unhandled enum values can point here when a type is
        // added.
        return nullptr;
    }
    // Counts error entries only; tests that care about warnings ask the log directly.
    int ErrorCount() { return h.log().Count(engine::LogLevel::Error); }
};

}  // namespace boostertest
