#pragma once
// Sound clips: mono float samples at the engine's one sample rate, and the registry that
// content fills at load and scenes read by name.
//
// A clip may be made lazily: its length is known at once and its samples are made on the
// first call to samples(), once, from whichever thread asks first (the audio system's
// warm-up thread or the main thread). A run that plays nothing never makes them.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // Samples are cleaned on the way in: NaN becomes 0 and everything is clamped to [-1, 1].
    AudioClip(std::string name, std::vector<float> samples);
    // `make` must give exactly `sampleCount` samples; it runs at most once.
    AudioClip(std::string name, std::size_t sampleCount, std::function<std::vector<float>()> make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    static std::shared_ptr<const AudioClip> Make(std::string name, std::vector<float> samples);
    static std::shared_ptr<const AudioClip> MakeLazy(std::string name, std::size_t sampleCount,
                                                     std::function<std::vector<float>()> make);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const;
    std::size_t sampleCount() const { return count_; }
    // Whether the samples have been made (always, for a clip made from samples).
    bool ready() const;
    // The largest absolute sample (makes the samples when they are not made yet).
    float peak() const;
    int frequency() const { return kSampleRate; }
    // Seconds.
    float length() const { return static_cast<float>(length_); }
    double lengthAsDouble() const { return length_; }

private:
    void Clean() const;

    std::string name_;
    std::size_t count_;
    double length_;
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag once_;
    mutable std::vector<float> samples_;
    mutable float peak_ = 0;
    mutable std::atomic<bool> ready_{false};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Clips by name. Holding a clip keeps it alive, so replacing or clearing a name never cuts
// a voice that is playing it.
class AudioClips {
public:
    // Replaces a clip already registered under the name.
    static void Register(const std::string& name, AudioClipPtr clip);
    // Null, with one warning per call, when the name is not registered.
    static AudioClipPtr Get(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // Every registered clip, in name order.
    static std::vector<AudioClipPtr> All();
    static void Clear();
};

}  // namespace engine
