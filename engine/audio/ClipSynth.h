#pragma once
// A small synthesiser that builds clips from definitions: layered parts, each a waveform
// playing a tone, a frequency sweep or a run of notes, shaped by an ADSR envelope, with an
// optional low-pass. Peaks are limited, so no definition can make a painful clip.
//
// The data format (content/data/sounds.json):
//   { "sounds": [
//       { "name": "coin", "volume": 0.7, "parts": [
//           { "wave": "square", "duty": 0.25,
//             "notes": [ { "note": "B5", "length": 0.07 }, { "note": "E6", "length": 0.25 } ],
//             "envelope": { "attack": 0.002, "decay": 0.05, "sustain": 0.6, "release": 0.1 } } ] },
//       { "name": "laser", "parts": [
//           { "wave": "saw", "from": 1400, "to": 180, "sweep": "exponential", "duration": 0.3,
//             "lowPass": 3000 },
//           { "wave": "noise", "duration": 0.12, "volume": 0.3, "at": 0.02 } ] } ] }
// Sound: name (unique), parts (at least one), volume 0..1 (1), duration in seconds (the
// last part's end; longer pads with silence, shorter cuts with a short fade), lowPass in Hz,
// seed (noise; by default taken from the name, so a build is always the same).
// Part: wave (sine, square, triangle, saw, noise) and one of: frequency (Hz) with a
// duration; from and to (Hz) with a duration and sweep (linear or exponential); notes, each
// a note name ("A4", "C#5", "Eb3"), a frequency in Hz or "rest", with a length. Noise may
// have none of these but a duration: its frequency, when given, is how often it changes.
// Also: at (start in seconds), volume 0..1, duty (square, 0..1 exclusive), lowPass (Hz) and
// an envelope (attack, decay, release in seconds; sustain 0..1), applied to each note.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class DataNode;

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
enum class SweepCurve { Linear, Exponential };

struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;  // level held after the decay, 0..1
    float release = 0.02f;
};

struct SynthNote {
    float frequency = 440.0f;  // 0 is a rest
    float length = 0.1f;
};

struct SynthPart {
    Waveform wave = Waveform::Sine;
    // A tone (start == end) or a sweep over `duration`; not used when `notes` has any.
    float startFrequency = 440.0f;
    float endFrequency = 440.0f;
    SweepCurve sweep = SweepCurve::Linear;
    float duration = 0.1f;
    std::vector<SynthNote> notes;  // played one after another, each with the envelope
    float at = 0.0f;               // start within the clip, seconds
    float volume = 1.0f;
    float duty = 0.5f;     // the square's high share of a cycle
    float lowPass = 0.0f;  // cutoff in Hz, 0 for none
    Envelope envelope;

    float Length() const;  // seconds from `at` to the part's end
};

struct SoundDefinition {
    std::string name;
    std::vector<SynthPart> parts;
    float volume = 1.0f;
    float duration = 0.0f;  // 0: until the last part ends
    float lowPass = 0.0f;
    std::optional<std::uint32_t> seed;
};

class ClipSynth {
public:
    static constexpr float kMaxSeconds = 120.0f;
    // The loudest sample a built clip can hold.
    static constexpr float kPeakLimit = 0.9f;

    // Out-of-range values in a definition made in code are clamped, never undefined.
    static AudioClipPtr Build(const SoundDefinition& definition);
    // The same clip, its samples made on first use (see AudioClip).
    static AudioClipPtr BuildLazy(const SoundDefinition& definition);

    // Reads {"sounds": [...]} as described above. Throws DataError naming the file, the JSON
    // path and what was expected.
    static std::vector<SoundDefinition> Parse(const DataNode& root);
    static std::vector<SoundDefinition> Parse(std::string fileName, std::string_view jsonText);
    // Registers every definition in AudioClips under its name, built lazily; the count.
    static int RegisterAll(const std::vector<SoundDefinition>& definitions);
    // Finds `fileName` (e.g. "sounds.json") on the data search path, builds and registers it.
    static int LoadFile(std::string_view fileName);

    // "A4" is 440 Hz; sharps (#) and flats (b), octaves -1 to 9. Null for anything else.
    static std::optional<float> NoteFrequency(std::string_view name);
};

}  // namespace engine
