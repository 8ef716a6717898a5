/*
 * Turns each haptic call into one timed rumble on a single open SDL controller. A preset call
 * takes fixed strengths from a table; any other call is split between the two motors by its
 * frequency. Play looks for the controller on demand, so one plugged in later is found without
 * handling device events. The object owns the open controller handle, and also SDL's game
 * controller subsystem if it had to start it.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/HapticsBackend.h"

namespace engine {

namespace {

// A controller has a strong low-frequency motor and a light high-frequency one.
struct Rumble {
    float low, high;
    std::uint32_t ms;
};

Rumble PresetRumble(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return {0.0f, 0.25f, 20};
        case HapticPreset::Success: return {0.3f, 0.6f, 90};
        case HapticPreset::Warning: return {0.5f, 0.5f, 140};
        case HapticPreset::LightImpact: return {0.2f, 0.3f, 30};
        case HapticPreset::MediumImpact: return {0.45f, 0.5f, 45};
        case HapticPreset::HeavyImpact: return {0.8f, 0.6f, 70};
    }
    // Reached only by a value outside the enumerators; zero strength for zero time asks for no
    // rumble.
    return {0.0f, 0.0f, 0};
}

constexpr std::uint32_t kEmphasisMs = 40;

class ControllerRumble final : public HapticsBackend {
public:
    ControllerRumble() {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
                Log::Info("Haptics: game controllers are unavailable ({0}); haptics do nothing", SDL_GetError());
                return;
            }
            // Remembered so that the destructor stops only a subsystem started here, not one the
            // rest of the program started.
            ownsInit_ = true;
        }
        ready_ = true;
        if (SDL_GameController* c = Find()) {
            const char* name = SDL_GameControllerName(c);
            Log::Info("Haptics: rumble on the game controller '{0}'", name ? name : "unnamed");
        } else {
            Log::Info("Haptics: no game controller with rumble is plugged in; haptics do nothing until one is");
        }
    }
    ~ControllerRumble() override {
        // After SDL_Quit the controller is SDL's to have freed.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
        if (controller_) SDL_GameControllerClose(controller_);
        if (ownsInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Play(const HapticCall& call) override {
        SDL_GameController* c = ready_ ? Find() : nullptr;
        if (!c) return;
        // Outside presets, frequency moves the weight between the motors while their sum stays at
        // the amplitude: amplitude 0.8 at frequency 0.25 gives low 0.6 and high 0.2.
        Rumble r = call.kind == HapticCall::Kind::Preset
                       ? PresetRumble(call.preset)
                       : Rumble{call.amplitude * (1.0f - call.frequency), call.amplitude * call.frequency, kEmphasisMs};
        // Clamping comes first because a value above 1 would not fit the 16 bits SDL takes; 0.5
        // becomes 32768.
        auto motor = [](float v) { return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); };
        SDL_GameControllerRumble(c, motor(r.low), motor(r.high), r.ms);
    }

private:
    // The open controller, or the first with rumble; scans only when the count changed.
    SDL_GameController* Find() {
        if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
        if (controller_) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
        }
        const int count = SDL_NumJoysticks();
        // The count starts at -1, so even zero joysticks counts as a change on the first call.
        // Later calls with the same count return here without opening devices again.
        if (count == scannedCount_) return nullptr;
        scannedCount_ = count;
        for (int i = 0; i < count && !controller_; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (c && SDL_GameControllerHasRumble(c)) {
                controller_ = c;
            } else if (c) {
                SDL_GameControllerClose(c);
            }
        }
        return controller_;
    }

    bool ready_ = false;
    bool ownsInit_ = false;
    int scannedCount_ = -1;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace

std::unique_ptr<HapticsBackend> MakeControllerRumble() { return std::make_unique<ControllerRumble>(); }

}  // namespace engine
