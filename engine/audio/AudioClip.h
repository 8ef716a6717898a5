#pragma once
// Sound clips: mono float samples at the engine's one sample rate, and the registry that
// content fills at load and scenes read by name.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // Samples are cleaned on the way in: NaN becomes 0 and everything is clamped to [-1, 1].
    AudioClip(std::string name, std::vector<float> samples);
    static std::shared_ptr<const AudioClip> Make(std::string name, std::vector<float> samples);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t sampleCount() const { return samples_.size(); }
    int frequency() const { return kSampleRate; }
    // Seconds.
    float length() const { return static_cast<float>(length_); }
    double lengthAsDouble() const { return length_; }

private:
    std::string name_;
    std::vector<float> samples_;
    double length_;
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
    static void Clear();
};

}  // namespace engine
