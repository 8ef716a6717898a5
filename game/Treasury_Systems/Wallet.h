#pragma once
// The logic both wallets share: load after start, add and remove with saving, the counter on
// the bar, and the change event. Each wallet keeps its own field and operation names.
#include <climits>
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "game/Audio_Systems/AudioManager.h"
#include "game/Audio_Systems/Sfx.h"
#include "game/Management_Systems/References.h"
#include "game/Tutorial_Systems/ButtonTutorial.h"

namespace Treasury_Systems {

// The balance the tutorial hint needs to buy its first upgrade.
inline constexpr int TutorialBalance = 135;

inline int SaturatingAdd(int a, long long delta) {
    long long v = static_cast<long long>(a) + delta;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Near the int limits a float count can round past them; it is held inside.
inline int ShownCount(float shown) {
    if (shown >= 2147483648.0f) return INT_MAX;
    if (shown <= -2147483648.0f) return INT_MIN;
    return engine::RoundToInt(shown);
}

// Derived names its fields through Balance(), Previous(), BarField() and Key().
template <class Derived, class Bar>
class Wallet : public engine::Component {
public:
    engine::Event<> OnCoinsChanged;

    void Start() override { StartCoroutine(LoadAfterDelay()); }

    void SaveData() {
        engine::Prefs::SetInt(Derived::Key(), Self().Balance());
        engine::Prefs::Save();
    }

    // Reads the stored balance; while the tutorial hint shows, the player gets at least 135.
    void LoadData() {
        int& balance = Self().Balance();
        balance = engine::Prefs::GetInt(Derived::Key(), 0);
        if (TutorialShowing() && balance < TutorialBalance) balance = TutorialBalance;
        SaveData();
        loaded_ = true;
    }

    void RefreshDisplay() {
        if (Bar* bar = Self().BarField().Get()) bar->SyncVisuals(Self().Balance());
    }

    bool loaded() const { return loaded_; }

protected:
    void Change(long long delta, bool refuseBelowZero) {
        // A change before the delayed load must not overwrite the stored balance with 0 + amount.
        if (!loaded_) {
            LoadData();
            Self().Previous() = Self().Balance();
        }
        int& balance = Self().Balance();
        if (refuseBelowZero && static_cast<long long>(balance) < -delta) return;
        StopCounter();
        Self().Previous() = balance;
        balance = SaturatingAdd(balance, delta);
        SaveData();
        if (Self().Previous() == balance) {
            RefreshDisplay();  // a stopped count would otherwise leave a stale number
        } else {
            Deliver(Self().Previous(), balance);
        }
        if (OnCoinsChanged.HasListeners()) OnCoinsChanged.Invoke();
    }

    void Deliver(int startValue, int endValue) {
        if (startValue == endValue) return;
        Audio_Systems::Sfx(&Audio_Systems::AudioManager::PlayUiSound, Audio_Systems::SoundClipType::Coins);
        StopCounter();
        counter_ = StartCoroutine(AnimateTextValue(startValue, endValue));
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    static bool TutorialShowing() {
        auto* tutorial = Management_Systems::References::ButtonTutorial.Get();
        return tutorial && tutorial->gameObject().activeInHierarchy();
    }

    void StopCounter() {
        if (counter_) StopCoroutine(counter_);
        counter_ = engine::Coroutine{};
    }

    engine::Routine LoadAfterDelay() {
        co_await engine::WaitForSeconds(Management_Systems::References::StartUpDelay);
        if (!loaded_) LoadData();
        Self().Previous() = Self().Balance();
        if (!Self().BarField()) Self().BarField() = engine::FindFirstObjectByType<Bar>();
        RefreshDisplay();
        // Listeners (the upgrade buttons) see the loaded balance at once.
        if (OnCoinsChanged.HasListeners()) OnCoinsChanged.Invoke();
    }

    // Game time, but real time while the game is paused: a panel that pauses the battle (the
    // upgrades, a result popup) must show the balance it changed, not the one before.
    static float CountStep() {
        return engine::Time::timeScale() > 0 ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    }

    engine::Routine AnimateTextValue(int startValue, int endValue) {
        const float duration = 1.0f;
        float elapsed = 0.0f;
        bool first = true;
        while (true) {
            if (!first && elapsed >= duration) {
                if (Bar* bar = Self().BarField().Get()) bar->SyncVisuals(endValue);
                co_return;
            }
            first = false;
            elapsed += CountStep();
            float t = elapsed / duration;
            float k = engine::Mathf::Clamp01(t * t * (3.0f - 2.0f * t));
            // The span is taken in 64 bits: a saturated balance can be more than INT_MAX away.
            const float span = static_cast<float>(static_cast<long long>(endValue) - startValue);
            float shown = static_cast<float>(startValue) + span * k;
            if (Bar* bar = Self().BarField().Get()) bar->SyncVisuals(ShownCount(shown));
            co_await engine::NextFrame();
        }
    }

    engine::Coroutine counter_;
    bool loaded_ = false;
};

}  // namespace Treasury_Systems
