/*
 * Builds a whole battle scene in code, so that a test can drive the wave loop with waves and
 * cities of its own choosing. Build registers the enemy templates, creates the objects and joins
 * up their references inside one build scope, then leaves pointers to the parts that tests read or
 * call. Waves refer to enemies by template name, so the names given to Wave have to be among the
 * registered ones. A test that wants the intro to start the wave must set introStartsWave before
 * Build, which reads it once.
 */
#pragma once
// A small battle scene for the wave-loop tests: registry, game manager, wave spawner, city
// list, interface manager with popups and texts, the intro, a coin wallet and test enemies.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "content/audio/AudioRig.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Enemy_Systems/Enemy_Grid_Formation_Systems/SpaceshipFormationSystem.h"
#include "game/Helpers/CharacterSpacingEffect.h"
#include "game/Helpers/PlayerObjectsTweener.h"
#include "game/Level_Systems/CitiesAndPopups.h"
#include "game/Level_Systems/WaveSpawner.h"
#include "game/Management_Systems/GameManager.h"
#include "game/Management_Systems/References.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Ui_Systems/UiManager.h"
#include "support/Harness.h"

namespace battletest {

// Build calls this for each battle, so the same names are registered again from test to test. The
// enemies have no attack or movement of their own, which keeps the wave loop's timing free of
// their behaviour.
inline void RegisterTestEnemies() {
    engine::Templates::Register("test-group", [](engine::Runtime& rt) {
        engine::GameObject* g = rt.CreateGameObject("TestGroup");
        // A switched-off formation: it holds the wave like a live group but never flies or ends.
        g->AddComponent<Enemy_Systems::Enemy_Grid_Formation_Systems::SpaceshipFormationSystem>()->SetEnabled(false);
        return g;
    });
    engine::Templates::Register("test-group-b", [](engine::Runtime& rt) {
        // Same make-up as the first group but with another object name, so that a test can count
        // the two kinds apart.
        engine::GameObject* g = rt.CreateGameObject("TestGroupB");
        g->AddComponent<Enemy_Systems::Enemy_Grid_Formation_Systems::SpaceshipFormationSystem>()->SetEnabled(false);
        return g;
    });
    engine::Templates::Register("test-loner", [](engine::Runtime& rt) { return rt.CreateGameObject("TestLoner"); });
    engine::Templates::Register("test-boss", [](engine::Runtime& rt) { return rt.CreateGameObject("TestBoss"); });
}

// The strings are template names such as "test-group", and each becomes one entry in its list, so
// a repeated name gives a repeated entry. The result is not const, so a test can still adjust
// further fields before it hands the wave to Build.
inline std::shared_ptr<Level_Systems::WaveData> Wave(float duration, float delay, std::vector<std::string> groups,
                                                     std::vector<std::string> loners = {}, std::string boss = {}) {
    auto w = std::make_shared<Level_Systems::WaveData>();
    w->waveDuration = duration;
    w->delayBetweenSpawns = delay;
    for (auto& g : groups) w->enemyPrefabs.emplace_back(g);
    for (auto& l : loners) w->oneAtATimeEnemyPrefabs.emplace_back(l);
    w->bossPrefab = boss;
    return w;
}

// The pointers are null until Build has run and refer to objects living in the runtime that h
// holds, so they must not be used after the Battle is gone. The slider stays null when Build is
// told to leave it out.
struct Battle {
    kdtest::Harness h;
    Level_Systems::WaveSpawner* spawner = nullptr;
    Level_Systems::CitiesAndPopups* cities = nullptr;
    Ui_Systems::UiManager* ui = nullptr;
    Management_Systems::GameManager* gm = nullptr;
    Helpers::PlayerObjectsTweener* intro = nullptr;
    Treasury_Systems::CoinsManager* coins = nullptr;
    engine::Image* slider = nullptr;
    engine::GameObject* panel = nullptr;
    // Off: the tests call StartWave themselves and the intro only plays.
    bool introStartsWave = false;

    engine::Text* MakeText(engine::Transform* parent, const char* name) {
        auto* g = h.rt().CreateGameObjectWith<engine::RectTransform>(name, parent);
        return g->AddComponent<engine::Text>();
    }
    // Popups start switched off, so a test that later finds one active knows that the running game
    // opened it.
    engine::GameObject* MakePopup(engine::Transform* parent, const char* name) {
        auto* g = h.rt().CreateGameObjectWith<engine::RectTransform>(name, parent);
        g->SetActive(false);
        return g;
    }

    // waves: the wave table; cityStarts: first wave of each city; levelUps: level-up index of each.
    void Build(std::vector<std::shared_ptr<const Level_Systems::WaveData>> waves, std::vector<int> cityStarts = {0},
               std::vector<int> levelUps = {-1}, bool withSlider = true) {
        RegisterTestEnemies();
        engine::Runtime& rt = h.rt();
        // The scope lasts to the end of Build, so all the references assigned below are in place
        // before it closes.
        engine::Runtime::BuildScope build(rt);
        rt.CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
        auto* cameraObject = rt.CreateGameObject("Main Camera");
        // The tag marks this object as the main camera for code that looks it up that way.
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<engine::Camera>();
        content::BuildAudio(rt);
        gm = rt.CreateGameObject("GameManager")->AddComponent<Management_Systems::GameManager>();
        auto* spawnerObject = rt.CreateGameObject("WaveSpawner");
        spawner = spawnerObject->AddComponent<Level_Systems::WaveSpawner>();
        spawner->waveLevels = std::move(waves);
        for (int i = 0; i < 3; ++i) {
            auto* p = rt.CreateGameObject("SpawnPoint");
            // Three points in a row at height 10, at x = -2, 0 and 2.
            p->transform().SetPosition({-2.0f + 2.0f * i, 10, 0});
            spawner->spawnPoints.emplace_back(&p->transform());
        }
        cities = rt.CreateGameObject("Cities")->AddComponent<Level_Systems::CitiesAndPopups>();
        for (std::size_t i = 0; i < cityStarts.size(); ++i) {
            Level_Systems::CitiesAndPopupData c;
            c.newCityNumber = cityStarts[i];
            // levelUps may be shorter than cityStarts. With starts {0, 1} and level-ups {-1}, the
            // second city falls back to -1 instead of reading past the end.
            c.levelUpNumber = i < levelUps.size() ? levelUps[i] : -1;
            c.newCityName = "City " + std::to_string(i);
            cities->citiesAndPopups.push_back(c);
        }
        auto* canvas = rt.CreateGameObjectWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::Transform* ct = &canvas->transform();
        ui = rt.CreateGameObject("UiManager")->AddComponent<Ui_Systems::UiManager>();
        ui->noCashPopup = MakePopup(ct, "NoCash");
        ui->levelUpPopup = MakePopup(ct, "LevelUp");
        ui->gameOverPopup = MakePopup(ct, "GameOver");
        ui->levelClearedPopup = MakePopup(ct, "LevelCleared");
        ui->currLevelTxt = MakeText(ct, "CurrLevel");
        ui->unlockedLevelTxt = MakeText(ct, "Unlocked");
        ui->cityNameMiddle = MakeText(ct, "CityMiddle");
        ui->dayTextMiddle = MakeText(ct, "DayMiddle");
        ui->cityNameTxt = MakeText(ct, "City");
        ui->dayTxt = MakeText(ct, "Day");
        ui->upgradePanel = MakePopup(ct, "Upgrades");
        auto* boss = MakePopup(ct, "BossWarning");
        boss->AddComponent<Ui_Systems::BossWarningPanel>();
        ui->bossWarningPanel = boss;
        // Without the slider, the spawner's own reference stays unset too, so a test can run the
        // wave loop with no progress bar in the scene. With it, the bar starts empty.
        if (withSlider) {
            auto* s = rt.CreateGameObjectWith<engine::RectTransform>("WaveSlider", ct);
            slider = s->AddComponent<engine::Image>();
            slider->SetFillAmount(0);
            spawner->waveSlider = slider;
        }
        panel = rt.CreateGameObjectWith<engine::RectTransform>("DayPanel", ct);
        auto* group = panel->AddComponent<engine::CanvasGroup>();
        // This text has to remain the panel's first child: the spacing test finds it with
        // GetChild(0).
        auto* dayText = MakeText(&panel->transform(), "DayPanelText");
        dayText->gameObject().AddComponent<Helpers::CharacterSpacingEffect>();
        intro = rt.CreateGameObject("Intro")->AddComponent<Helpers::PlayerObjectsTweener>();
        intro->cityTransform = &rt.CreateGameObject("City")->transform();
        intro->shieldTransform = &rt.CreateGameObject("Shields")->transform();
        intro->shipTransform = &rt.CreateGameObject("Ship")->transform();
        // The three heights differ, so a mixed-up target shows in the checks. The scales for city
        // and shield are left alone here, and tests that look at them set their own after Build.
        intro->endPosCity = {0, -6, 0};
        intro->endPosShield = {0, -5, 0};
        intro->endPosShip = {0, -4, 0};
        intro->endScaleShip = {0.5f, 0.5f, 1};
        intro->duration = 1.0f;
        intro->panelGroup = group;
        // The flag is inverted: an intro marked as already done plays but does not go on to start
        // the wave.
        intro->alreadyDone = !introStartsWave;
        coins = rt.CreateGameObject("Coins")->AddComponent<Treasury_Systems::CoinsManager>();
    }

    int ChildCount() const { return spawner->transform().childCount(); }
    // Looks at direct children only and compares the object's name, not the template's:
    // "TestGroup" finds a group, "test-group" finds nothing.
    int ChildrenNamed(const std::string& name) const {
        int n = 0;
        for (auto* c : spawner->transform().children()) n += c->name() == name ? 1 : 0;
        return n;
    }
};

}  // namespace battletest
