/*
 * Turns sound definitions, read from JSON or built in code, into audio clips. Parse checks the
 * data and yields definitions; RegisterAll wraps each one in a lazy clip whose length is known at
 * once and whose samples Synthesise makes on demand. Synthesise renders each part on its own,
 * filters it and adds it to the mix at its start time, then filters, fades and limits the whole.
 * It clamps values again, because a definition need not have come through the parser. Noise is
 * seeded from the definition, so the same definition gives the same samples each time.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/data/DataLoader.h"

namespace engine {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
constexpr float kMaxFrequency = 20000.0f;
constexpr float kCutFade = 0.005f;  // seconds of fade where a duration cuts a sound short

// A finite value in [lo, hi], or `fallback` for NaN.
float Sane(float v, float lo, float hi, float fallback) { return std::isnan(v) ? fallback : std::clamp(v, lo, hi); }

// To the nearest sample: durations come in as floats, a hair off the decimal written.
std::size_t SampleCount(double seconds) {
    return seconds > 0.0 ? static_cast<std::size_t>(std::nearbyint(seconds * kRate)) : 0;
}

std::uint32_t HashName(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    // Unsigned, so that bytes above 127 hash the same where plain char is signed. The product
    // wraps at 32 bits, as the hash needs.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

class Noise {
public:
    // Xorshift never leaves a state of zero, so a zero seed is replaced.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x6d2b79f5u) {}
    float Next() {  // xorshift32, in [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits fit a float exactly: 0 gives -1, and the largest value, 16777215, lands
        // just below 1.
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// The envelope's level `t` seconds into a note of `length` seconds. Attack, decay and
// release shrink together when they do not fit the note.
class EnvelopeShape {
public:
    EnvelopeShape(const Envelope& e, double length) {
        a_ = Sane(e.attack, 0.0f, ClipSynth::kMaxSeconds, 0.0f);
        d_ = Sane(e.decay, 0.0f, ClipSynth::kMaxSeconds, 0.0f);
        r_ = Sane(e.release, 0.0f, ClipSynth::kMaxSeconds, 0.0f);
        s_ = Sane(e.sustain, 0.0f, 1.0f, 1.0f);
        const double sum = a_ + d_ + r_;
        // For example, attack 0.1, decay 0.1 and release 0.2 in a note of 0.2 seconds add up to
        // 0.4, so each is halved and the release starts at 0.1. This also keeps the release from
        // starting before the decay is over.
        if (sum > length && sum > 0.0) {
            const double k = length / sum;
            a_ *= k;
            d_ *= k;
            r_ *= k;
        }
        gate_ = length - r_;
    }
    double Level(double t) const {
        // The release is tested first and falls from the sustain level to 0 at the note's end. A
        // zero attack or decay makes its own test below false, so neither division meets a zero.
        if (t >= gate_) return r_ > 0.0 ? s_ * std::max(0.0, 1.0 - (t - gate_) / r_) : 0.0;
        if (t < a_) return t / a_;
        if (t < a_ + d_) return 1.0 - (1.0 - s_) * (t - a_) / d_;
        return s_;
    }

private:
    double a_, d_, r_, s_, gate_;
};

// The phase counts cycles and must be in [0, 1). The triangle starts at -1, peaks at 1 in
// mid-cycle and comes back; the square is high for the first `duty` of the cycle. Noise has no
// shape here, as RenderEvent handles it itself.
double Wave(Waveform wave, double phase, float duty) {
    switch (wave) {
        case Waveform::Sine: return std::sin(kTwoPi * phase);
        case Waveform::Square: return phase < duty ? 1.0 : -1.0;
        case Waveform::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Waveform::Saw: return 2.0 * phase - 1.0;
        case Waveform::Noise: break;
    }
    return 0.0;
}

// One tone, sweep or note into `out` from sample `begin`.
void RenderEvent(const SynthPart& part, double f0, double f1, double length, std::size_t begin, Noise& noise,
                 std::vector<float>& out) {
    // `begin` is capped before the subtraction, which is unsigned and would wrap otherwise. An
    // event that runs past the buffer is cut, and one that starts past it renders nothing.
    const std::size_t count = std::min(SampleCount(length), out.size() - std::min(begin, out.size()));
    if (count == 0) return;
    const EnvelopeShape env(part.envelope, length);
    // The ratio of the two ends needs both above zero; otherwise the sweep falls back to linear.
    // Halfway from 200 to 800 Hz, the exponential curve is at 400 and the linear one at 500.
    const bool exponential = part.sweep == SweepCurve::Exponential && f0 > 0.0 && f1 > 0.0;
    const float duty = Sane(part.duty, 0.01f, 0.99f, 0.5f);
    const float volume = Sane(part.volume, 0.0f, 1.0f, 1.0f);
    double phase = 0.0;
    float held = noise.Next();
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = length > 0.0 ? t / length : 0.0;
        const double f = exponential ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
        double value;
        if (part.wave == Waveform::Noise) {
            // Without a frequency every sample is new (white); with one it steps at that rate.
            if (f <= 0.0) held = noise.Next();
            value = held;
        } else {
            value = Wave(part.wave, phase, duty);
        }
        // The phase is summed sample by sample and not computed as f times t, so a sweep changes
        // pitch without jumps in the wave.
        phase += f / kRate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // A wrap marks a full cycle, so noise with a frequency takes a new level once per
            // cycle and holds it in between.
            if (part.wave == Waveform::Noise) held = noise.Next();
        }
        out[begin + i] += static_cast<float>(value * env.Level(t) * volume);
    }
}

// Two one-pole stages: steep enough to take the fizz off a square, cheap at load.
void LowPass(std::vector<float>& samples, float cutoff) {
    // Written as a negation so that NaN, like zero, leaves the samples unfiltered.
    if (!(cutoff > 0.0f)) return;
    const double fc = std::min(static_cast<double>(cutoff), kRate * 0.5);
    // The share of the gap to the input that each stage closes per sample. With the cutoff capped
    // at half the sample rate it stays below 1 (about 0.957 at the cap), so the filter cannot
    // overshoot.
    const double a = 1.0 - std::exp(-kTwoPi * fc / kRate);
    double y1 = 0.0, y2 = 0.0;
    for (float& s : samples) {
        y1 += a * (s - y1);
        y2 += a * (y1 - y2);
        s = static_cast<float>(y2);
    }
}

float Frequency(float f) { return Sane(f, 0.0f, kMaxFrequency, 0.0f); }

// ---- parsing

const Limits kFrequencyLimits{0, kMaxFrequency, true, false};
const Limits kDurationLimits{0, ClipSynth::kMaxSeconds, true, false};
const Limits kTimeLimits = Limits::Between(0, ClipSynth::kMaxSeconds);
const Limits kUnitLimits = Limits::Between(0, 1);
const Limits kDutyLimits{0, 1, true, true};
const Limits kCutoffLimits{0, AudioClip::kSampleRate / 2.0, true, false};

Envelope ParseEnvelope(const DataNode& e) {
    e.CheckFields({"attack", "decay", "sustain", "release"});
    Envelope env;
    env.attack = e.GetFloatOr("attack", env.attack, kTimeLimits);
    env.decay = e.GetFloatOr("decay", env.decay, kTimeLimits);
    env.sustain = e.GetFloatOr("sustain", env.sustain, kUnitLimits);
    env.release = e.GetFloatOr("release", env.release, kTimeLimits);
    return env;
}

SynthNote ParseNote(const DataNode& n) {
    n.CheckFields({"note", "length"});
    SynthNote note;
    const DataNode value = n["note"];
    if (value.IsNumber()) {
        note.frequency = value.AsFloat(kFrequencyLimits);
    } else {
        constexpr const char* kExpected =
            "a note name such as \"A4\", \"C#5\" or \"Eb3\", \"rest\" or a frequency in Hz";
        if (!value.IsString()) value.Fail(kExpected);
        const std::string text = value.AsString();
        if (text == "rest") {
            // Zero means silence: Synthesise renders nothing for it but still moves on by the
            // note's length.
            note.frequency = 0.0f;
        } else if (auto f = ClipSynth::NoteFrequency(text)) {
            note.frequency = *f;
        } else {
            value.Fail(std::string(kExpected) + ", got \"" + text + "\"");
        }
    }
    note.length = n.GetFloat("length", kDurationLimits);
    return note;
}

SynthPart ParsePart(const DataNode& p) {
    p.CheckFields({"wave", "frequency", "from", "to", "sweep", "duration", "notes", "at", "volume", "duty", "lowPass",
                   "envelope"});
    SynthPart part;
    // The choice is cast straight to the enum, so these names must stand in the order of its
    // enumerators; the same goes for the sweep below.
    part.wave = static_cast<Waveform>(p.GetChoice("wave", {"sine", "square", "triangle", "saw", "noise"}));
    // Either end alone marks a sweep, and both are then read without a fallback value.
    const bool tone = p.Has("frequency"), sweep = p.Has("from") || p.Has("to"), notes = p.Has("notes");
    // The flags add up as integers, so the sum is how many ways of giving the pitch were used.
    // Noise alone may use none, and is then white.
    if (tone + sweep + notes > 1) p.Fail("only one of \"frequency\", \"from\"/\"to\" and \"notes\"");
    if (tone + sweep + notes == 0 && part.wave != Waveform::Noise)
        p.Fail("one of \"frequency\", \"from\" and \"to\", or \"notes\"");
    if (notes) {
        if (p.Has("duration")) p.Fail("no \"duration\" in a part with notes (the notes' lengths make it)");
        if (p.Has("sweep")) p.Fail("no \"sweep\" in a part with notes");
        const DataNode list = p["notes"];
        if (list.Size() == 0) list.Fail("at least one note");
        for (const DataNode& n : list.Elements()) part.notes.push_back(ParseNote(n));
    } else {
        part.duration = p.GetFloat("duration", kDurationLimits);
        if (tone) {
            part.startFrequency = part.endFrequency = p.GetFloat("frequency", kFrequencyLimits);
        } else if (sweep) {
            part.startFrequency = p.GetFloat("from", kFrequencyLimits);
            part.endFrequency = p.GetFloat("to", kFrequencyLimits);
            if (p.Has("sweep")) part.sweep = static_cast<SweepCurve>(p.GetChoice("sweep", {"linear", "exponential"}));
        } else {
            part.startFrequency = part.endFrequency = 0.0f;  // white noise
        }
        if (!sweep && p.Has("sweep")) p.Fail("no \"sweep\" without \"from\" and \"to\"");
    }
    part.at = p.GetFloatOr("at", 0.0f, kTimeLimits);
    part.volume = p.GetFloatOr("volume", 1.0f, kUnitLimits);
    part.duty = p.GetFloatOr("duty", 0.5f, kDutyLimits);
    part.lowPass = p.GetFloatOr("lowPass", 0.0f, kCutoffLimits);
    if (p.Has("envelope")) part.envelope = ParseEnvelope(p["envelope"]);
    return part;
}

SoundDefinition ParseSound(const DataNode& s) {
    s.CheckFields({"name", "parts", "volume", "duration", "lowPass", "seed"});
    SoundDefinition def;
    def.name = s.GetString("name");
    if (def.name.empty()) s["name"].Fail("a name that is not empty");
    const DataNode parts = s["parts"];
    if (parts.Size() == 0) parts.Fail("at least one part");
    float end = 0.0f;
    for (const DataNode& p : parts.Elements()) {
        def.parts.push_back(ParsePart(p));
        // Tracks when the latest part ends, which is not always the last one listed.
        end = std::max(end, def.parts.back().at + def.parts.back().Length());
    }
    def.volume = s.GetFloatOr("volume", 1.0f, kUnitLimits);
    def.duration = s.GetFloatOr("duration", 0.0f, kDurationLimits);
    def.lowPass = s.GetFloatOr("lowPass", 0.0f, kCutoffLimits);
    if (s.Has("seed")) def.seed = static_cast<std::uint32_t>(s.GetInt("seed", Limits::NonNegative()));
    // A duration of 0 means none was given. Only then must the parts fit the limit by themselves,
    // since a given duration cuts the sound.
    if (def.duration == 0.0f && end > ClipSynth::kMaxSeconds)
        parts.Fail("parts that end within " + std::to_string(static_cast<int>(ClipSynth::kMaxSeconds)) +
                   " seconds (or a shorter \"duration\")");
    return def;
}

}  // namespace

float SynthPart::Length() const {
    // Notes, when there are any, take the place of the duration field. Their lengths, rests
    // included, are summed in double and capped like a single duration.
    if (notes.empty()) return Sane(duration, 0.0f, ClipSynth::kMaxSeconds, 0.0f);
    double sum = 0.0;
    for (const SynthNote& n : notes) sum += Sane(n.length, 0.0f, ClipSynth::kMaxSeconds, 0.0f);
    return static_cast<float>(std::min(sum, static_cast<double>(ClipSynth::kMaxSeconds)));
}

namespace {

struct ClipSpan {
    double natural;  // seconds until the last part ends
    double total;    // the clip's length in seconds
};

// Synthesise and BuildLazy both take the length from here, so the sample count a lazy clip
// announces matches what is made later. Parts ending at 1.2 and 1.5 seconds give a natural length
// of 1.5; a duration of 0.8 makes the total 0.8, and one of 2 leaves silence at the end, provided
// kMaxSeconds allows it.
ClipSpan SpanOf(const SoundDefinition& def) {
    double natural = 0.0;
    for (const SynthPart& p : def.parts)
        natural = std::max(natural, double{Sane(p.at, 0.0f, ClipSynth::kMaxSeconds, 0.0f)} + p.Length());
    const float asked = Sane(def.duration, 0.0f, ClipSynth::kMaxSeconds, 0.0f);
    return {natural, std::min(asked > 0.0f ? asked : natural, double{ClipSynth::kMaxSeconds})};
}

std::vector<float> Synthesise(const SoundDefinition& def) {
    const auto [natural, total] = SpanOf(def);
    constexpr float kMaxSeconds = ClipSynth::kMaxSeconds;
    constexpr float kPeakLimit = ClipSynth::kPeakLimit;
    std::vector<float> mix(SampleCount(total), 0.0f);
    std::vector<float> scratch;

    // An unseeded sound takes its seed from its name, so renaming it changes its noise.
    const std::uint32_t seed = def.seed ? *def.seed : HashName(def.name);
    for (std::size_t i = 0; i < def.parts.size(); ++i) {
        const SynthPart& part = def.parts[i];
        const std::size_t begin = SampleCount(Sane(part.at, 0.0f, kMaxSeconds, 0.0f));
        // A part that starts beyond the cut is dropped, which also keeps the unsigned subtraction
        // below from wrapping.
        if (begin >= mix.size()) continue;
        // Each part gets a cleared buffer of its own, so that its low-pass does not touch the
        // parts already in the mix.
        scratch.assign(std::min(SampleCount(part.Length()), mix.size() - begin), 0.0f);
        // The part's index goes into the seed, so two noise parts of one sound differ, while
        // adding a part at the end leaves the noise of the earlier ones as it was.
        Noise noise(seed ^ static_cast<std::uint32_t>((i + 1) * 0x9e3779b9u));
        if (part.notes.empty()) {
            RenderEvent(part, Frequency(part.startFrequency), Frequency(part.endFrequency), part.Length(), 0, noise,
                        scratch);
        } else {
            std::size_t at = 0;
            for (const SynthNote& n : part.notes) {
                const double length = Sane(n.length, 0.0f, kMaxSeconds, 0.0f);
                const float f = Frequency(n.frequency);
                if (f > 0.0f) RenderEvent(part, f, f, length, at, noise, scratch);
                // Moves on by the same rounded count that RenderEvent uses, so notes follow each
                // other without a gap or an overlap.
                at += SampleCount(length);
            }
        }
        LowPass(scratch, part.lowPass);
        for (std::size_t j = 0; j < scratch.size(); ++j) mix[begin + j] += scratch[j];
    }
    LowPass(mix, def.lowPass);

    // Only a sound that was cut short needs the fade against a click; the small tolerance absorbs
    // float rounding in the lengths. It runs backwards from the last sample, which becomes 0. An
    // empty mix gives a fade of 0, and the loop with its division is not entered.
    if (total + 1e-6 < natural) {
        const std::size_t fade = std::min(mix.size(), SampleCount(kCutFade));
        for (std::size_t j = 0; j < fade; ++j)
            mix[mix.size() - 1 - j] *= static_cast<float>(j) / static_cast<float>(fade);
    }
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    // Limit first, then apply the volume, so the volume still means something for loud layers.
    const float gain = (peak > kPeakLimit ? kPeakLimit / peak : 1.0f) * Sane(def.volume, 0.0f, 1.0f, 1.0f);
    for (float& s : mix) s *= gain;
    return mix;
}

}  // namespace

AudioClipPtr ClipSynth::Build(const SoundDefinition& def) { return AudioClip::Make(def.name, Synthesise(def)); }

AudioClipPtr ClipSynth::BuildLazy(const SoundDefinition& def) {
    // The definition is captured by value because the caller's may be gone when the samples are
    // made. AudioSystem's warm-up thread may be the one to ask for them, so Synthesise should keep
    // to its argument and its locals.
    return AudioClip::MakeLazy(def.name, SampleCount(SpanOf(def).total), [def] { return Synthesise(def); });
}

std::vector<SoundDefinition> ClipSynth::Parse(const DataNode& root) {
    root.CheckFields({"sounds"});
    std::vector<SoundDefinition> defs;
    std::map<std::string, std::string> seen;  // name -> where
    for (const DataNode& s : root["sounds"].Elements()) {
        SoundDefinition def = ParseSound(s);
        // When the name is taken, emplace leaves the first entry alone, so `it` still gives the
        // path of the earlier sound for the message.
        auto [it, added] = seen.emplace(def.name, s.Path());
        if (!added) s["name"].Fail("a name no other sound has (\"" + def.name + "\" is at " + it->second + " too)");
        defs.push_back(std::move(def));
    }
    return defs;
}

std::vector<SoundDefinition> ClipSynth::Parse(std::string fileName, std::string_view jsonText) {
    return Parse(DataFile::FromString(std::move(fileName), jsonText).Root());
}

int ClipSynth::RegisterAll(const std::vector<SoundDefinition>& definitions) {
    for (const SoundDefinition& def : definitions) AudioClips::Register(def.name, BuildLazy(def));
    return static_cast<int>(definitions.size());
}

// The whole file is parsed before the first clip is registered.
int ClipSynth::LoadFile(std::string_view fileName) { return RegisterAll(Parse(DataFile::Find(fileName).Root())); }

std::optional<float> ClipSynth::NoteFrequency(std::string_view name) {
    // Semitones above C, because octave numbers change at C: A and B are the top notes of their
    // octave, not the first.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return std::nullopt;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    std::size_t i = 1;
    // A step below C or above B is not wrapped, as the sum further down carries it into the next
    // octave: "Cb4" gives -1 and so the same pitch as "B3".
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    std::string_view octaveText = name.substr(i);
    int octave;
    if (octaveText == "-1") {
        octave = -1;
    } else if (octaveText.size() == 1 && octaveText[0] >= '0' && octaveText[0] <= '9') {
        octave = octaveText[0] - '0';
    } else {
        return std::nullopt;
    }
    // For "A4" this is 5 * 12 + 9 = 69, which gives exactly 440 Hz; "C4" gives 60, about 261.6 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

}  // namespace engine
