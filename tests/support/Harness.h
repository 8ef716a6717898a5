#pragma once
// A scene under test: in-memory store, captured log, fixed seed, fixed frame step and
// recording back ends; helpers to step frames or seconds and to read state.
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "app/App.h"
#include "game/Morrowgate/MGManager.h"

namespace kdtest {

class Harness {
public:
    explicit Harness(std::uint32_t seed = 12345);
    // A harness whose screen is `width` × `height` pixels (540 × 960 by default).
    Harness(int width, int height, std::uint32_t seed = 12345);
    // A harness whose sound goes to `audio` (a BufferDevice, to hear what plays).
    Harness(std::shared_ptr<engine::AudioDevice> audio, std::uint32_t seed = 12345);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Runtime& rt() { return *runtime_; }
    engine::CaptureSink& log() { return *capture_; }
    Morrowgate::RecordingAnalyticsBackend& reports() { return *reports_; }

    // Builds a registered scene at once (content scenes are registered by the harness).
    void Load(const std::string& scene);
    void Frames(int count = 1);
    // Steps the whole frames that make `seconds` (real time: it also steps while paused).
    void Seconds(double seconds);
    // Steps past the start-up delay (the frames of References::StartUpDelay and one more), by
    // when the wallets, the wave progress and the shields have read the store.
    void PastStartUp();
    double step() const { return step_; }
    engine::Renderer& renderer() { return *parts_.renderer; }
    engine::InputSystem& input() { return *parts_.input; }

    template <class T>
    T* Find(bool includeInactive = false) {
        return runtime_->FindFirstObjectByType<T>(includeInactive);
    }
    // The first object of that name, shown or hidden; a test failure and null when none is.
    engine::GameObject* Named(const std::string& name);

private:
    double step_ = 1.0 / 60.0;
    std::shared_ptr<engine::CaptureSink> capture_;
    std::shared_ptr<engine::LogSink> terminal_;
    std::shared_ptr<Morrowgate::RecordingAnalyticsBackend> reports_;
    std::unique_ptr<engine::Runtime> runtime_;
    kd::EngineParts parts_;
    void Build(const kd::EngineSetup& setup, std::uint32_t seed);
};

}  // namespace kdtest
