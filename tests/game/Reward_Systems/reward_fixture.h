/*
 * Builds a small reward scene in code, so that a test can place its own panels instead of loading
 * a whole scene. A test opens a BuildScope, calls MakeCanvas, creates its panels and then passes
 * them to BuildCommon, which adds the shared managers and wires the menu rows. That order matters:
 * objects made without a parent go under canvasRect, which is null until MakeCanvas has run. The
 * clock helpers work apart from the scene and change global state, which the fixture puts back
 * after each test.
 */
#pragma once
// What the reward tests share: a registry with both wallets, a sound hub and a bottom menu
// whose rows show the reward panels, on one canvas; a fake wall clock.
#include <chrono>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Management_Systems/GameDataKeys.h"
#include "game/Management_Systems/References.h"
#include "game/Treasury_Systems/CoinsManager.h"
#include "game/Treasury_Systems/GemsManager.h"
#include "game/Ui_Systems/BottomMenuButtonsManager.h"
#include "support/Harness.h"
#include "../Audio_Systems/AudioTestSupport.h"

namespace kdtest::rewards {

using namespace std::chrono_literals;
using engine::Clock;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// 30 December 2026 at the given local wall time, shown at `offset`.
inline engine::DateTime::TimePoint Utc(std::chrono::hours h, std::chrono::minutes m = 0min,
                                       std::chrono::minutes offset = 0min) {
    using namespace std::chrono;
    // The offset is subtracted because local time is UTC plus offset. With h = 9, m = 30 and
    // offset = 120 minutes the result is 07:30 UTC; with h = 1 and the same offset it falls on 29
    // December at 23:00 UTC.
    return engine::DateTime::TimePoint(sys_days(year{2026} / December / 30)) + h + m - offset;
}

// Pass the same offset here as to Utc, or the local time shown will differ from the one asked for.
inline void SetClock(engine::DateTime::TimePoint utc, std::chrono::minutes offset = 0min) {
    Clock::SetFake(utc, offset);
}

struct RewardScene : ::testing::Test {
    // The fake clock is static and would outlast the test. A derived fixture that overrides
    // TearDown has to call this one too.
    void TearDown() override { Clock::UseSystem(); }

    engine::Runtime& rt() { return h.rt(); }

    RectTransform* Ui(const std::string& name, engine::Transform* parent, Vector2 pos = {0, 0},
                      Vector2 size = {100, 100}) {
        GameObject* g = rt().CreateGameObjectWith<RectTransform>(name, parent ? parent : canvasRect);
        // The cast holds because the object was created with a RectTransform as its transform.
        auto* r = static_cast<RectTransform*>(&g->transform());
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(pos);
        return r;
    }
    engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 pos = {0, 0},
                               Vector2 size = {100, 100}) {
        RectTransform* r = Ui(name, parent, pos, size);
        r->gameObject().AddComponent<engine::Image>();
        return r->gameObject().AddComponent<engine::Button>();
    }

    // The registry, wallets, sound hub (one warning slot, one panel slot) and a bottom menu
    // with one row per panel given; call inside a BuildScope.
    void BuildCommon(std::initializer_list<std::pair<Ui_Systems::BottomMenuButtonType, GameObject*>> rows) {
        rt().CreateGameObject("Registry")->AddComponent<Management_Systems::References>();
        coins = rt().CreateGameObject("Coins")->AddComponent<Treasury_Systems::CoinsManager>();
        gems = rt().CreateGameObject("Gems")->AddComponent<Treasury_Systems::GemsManager>();
        audio = rt().CreateGameObject("AudioManager")->AddComponent<Audio_Systems::AudioManager>();
        for (auto type : {Audio_Systems::SoundClipType::WarningPanel, Audio_Systems::SoundClipType::TweenIn}) {
            auto* src =
                audio::MakeSource(h, type == Audio_Systems::SoundClipType::WarningPanel ? "Warning" : "TweenIn", 0.2);
            auto* slot = src->gameObject().AddComponent<Audio_Systems::SoundClip>();
            slot->soundClipType = type;
            audio->uiSounds.emplace_back(slot);
        }
        menu = rt().CreateGameObject("BottomMenu")->AddComponent<Ui_Systems::BottomMenuButtonsManager>();
        for (auto& [type, panel] : rows) {
            Ui_Systems::BottomMenuButton row;
            row.type = type;
            row.panelObject = panel;
            // The icon hangs on the canvas, not under the row's panel, so hiding the panel leaves
            // the icon active.
            row.icon = Ui("Icon", nullptr)->gameObject().AddComponent<engine::Image>();
            menu->bottomMenuButtons.push_back(row);
        }
    }
    void MakeCanvas() {
        GameObject* c = rt().CreateGameObjectWith<RectTransform>("Canvas");
        canvas = c->AddComponent<engine::Canvas>();
        raycaster = c->AddComponent<engine::GraphicRaycaster>();
        canvasRect = static_cast<RectTransform*>(&c->transform());
    }
    // The wallets load half a second after their start.
    void LetWalletsLoad() { h.PastStartUp(); }

    // Members are initialised in the order they are declared: sound is made from h, and played
    // from sound, so these three must keep their order.
    Harness h;
    engine::AudioSystem& sound = audio::Recording(h);
    audio::Played played{sound};
    engine::Canvas* canvas = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
    RectTransform* canvasRect = nullptr;
    Treasury_Systems::CoinsManager* coins = nullptr;
    Treasury_Systems::GemsManager* gems = nullptr;
    // This shares its name with the audio namespace. Code such as audio::MakeSource still finds
    // the namespace, because a name before :: is never looked up as a variable.
    Audio_Systems::AudioManager* audio = nullptr;
    Ui_Systems::BottomMenuButtonsManager* menu = nullptr;
};

}  // namespace kdtest::rewards
