#pragma once
// An output that mixes the engine's voices into memory instead of a sound card, one mono
// float sample after another at AudioClip::kSampleRate, with no limiting or clamping: tests
// and tools read what the player would hear from it (levels, peaks, clipping).
//
//   auto device = std::make_unique<BufferDevice>();
//   BufferDevice* mix = device.get();
//   auto audio = AudioSystem::Install(rt, std::move(device));
//   rt.Frame(1.0 / 60); mix->Render(735);   // after each frame, that frame's samples
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class BufferDevice final : public AudioDevice {
public:
    std::string Describe() const override { return "a buffer in memory"; }
    int Start(const AudioClipPtr& clip, double offsetSeconds, const VoiceParams& params) override;
    void Update(int voice, const VoiceParams& params) override;
    void Seek(int voice, double offsetSeconds) override;
    void Stop(int voice) override;

    // Mixes the next `count` samples of every playing voice and appends them to the output.
    void Render(int count);
    const std::vector<float>& output() const { return output_; }
    void ClearOutput() {
        output_.clear();
        part_.clear();
    }
    // The voices of the clips `pick` names are also mixed on their own into part(), the same
    // length as the output: one part of the mix, measured as the player hears it in the whole.
    void MixPartOf(std::function<bool(const AudioClip&)> pick) { pick_ = std::move(pick); }
    const std::vector<float>& part() const { return part_; }
    // Voices started and not yet stopped or run out.
    int playingVoices() const;

private:
    struct Voice {
        AudioClipPtr clip;    // null: the slot is free
        double position = 0;  // in samples of the clip
        VoiceParams params;
        bool inPart = false;
    };
    bool Valid(int voice) const;

    std::vector<Voice> voices_;
    std::vector<float> output_;
    std::vector<float> part_;
    std::function<bool(const AudioClip&)> pick_;
};

}  // namespace engine
