// Clip synthesis, the sound definition format and the clip registry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/data/DataLoader.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::ClipSynth;
using engine::SoundDefinition;
using engine::SynthPart;
using engine::Waveform;

// Follows a sound from its definition, written in JSON or built in code, through synthesis to
// samples, and then into the registry that hands clips out by name. The samples are judged by
// measures such as peak, RMS and sign changes, and by comparing one build with another, so no
// reference audio is kept. Bad values are treated differently on the two routes: the parser
// refuses them with an error that names the place, while the synthesizer clamps them. The registry
// is shared by the process, so its test clears it before and after use.
constexpr int kRate = AudioClip::kSampleRate;

// Returns the largest magnitude in the range from `from` up to but not including `to`. The end is
// cut to the size, so leaving it out means the rest of the clip, and an empty range gives 0. A NaN
// sample never wins the comparison and goes unnoticed, so finiteness needs its own check.
float Peak(const std::vector<float>& s, std::size_t from = 0,
           std::size_t to = std::numeric_limits<std::size_t>::max()) {
    float p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// Sums in double so that thousands of small squares keep their precision. An empty range returns 0
// instead of dividing by zero.
float Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = std::numeric_limits<std::size_t>::max()) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i, ++n) sum += double{s[i]} * s[i];
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

// Counts changes between negative and not negative, so zero counts as positive and silence gives
// no changes. A pure tone gives about two per cycle. Unlike the helpers above it does not cut the
// end to the size: `to` must lie within the samples.
int SignChanges(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

SynthPart Tone(Waveform wave, float frequency, float duration, float volume = 1.0f) {
    SynthPart p;
    p.wave = wave;
    // Equal start and end frequencies make a steady tone. The sweep test overwrites both.
    p.startFrequency = p.endFrequency = frequency;
    p.duration = duration;
    p.volume = volume;
    return p;
}

SoundDefinition Sound(std::vector<SynthPart> parts, float volume = 1.0f) {
    SoundDefinition d;
    d.name = "test";
    d.parts = std::move(parts);
    d.volume = volume;
    return d;
}

TEST(ClipSynth, EveryWaveformMakesAClipOfTheAskedLengthThatIsAudibleAndNeverTooLoud) {
    const Waveform waves[] = {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise};
    for (Waveform w : waves) {
        SCOPED_TRACE(static_cast<int>(w));
        AudioClipPtr clip = ClipSynth::Build(Sound({Tone(w, 440, 0.25f)}));
        EXPECT_EQ(clip->name(), "test");
        EXPECT_EQ(clip->sampleCount(), static_cast<std::size_t>(0.25 * kRate));
        EXPECT_NEAR(clip->length(), 0.25f, 1e-6);
        // The lower bound on loudness rules out a clip of the right length that is silent or
        // nearly so.
        EXPECT_GT(Rms(clip->samples()), 0.2f);
        EXPECT_LE(Peak(clip->samples()), ClipSynth::kPeakLimit + 1e-6f);
    }
}

TEST(ClipSynth, LayersAreSummedThenLimitedAndTheVolumeStillCounts) {
    // Two equal squares in phase and a saw, all at full volume, add up to more than the limit, so
    // the limiter has to act.
    std::vector<SynthPart> loud = {Tone(Waveform::Square, 220, 0.1f), Tone(Waveform::Square, 220, 0.1f),
                                   Tone(Waveform::Saw, 330, 0.1f)};
    AudioClipPtr full = ClipSynth::Build(Sound(loud));
    AudioClipPtr half = ClipSynth::Build(Sound(loud, 0.5f));
    EXPECT_NEAR(Peak(full->samples()), ClipSynth::kPeakLimit, 1e-5);
    // The sound's volume has to be applied after the limiting. Applied before it, half of this sum
    // could be limited back up to the same peak and the setting would be lost.
    EXPECT_NEAR(Peak(half->samples()), ClipSynth::kPeakLimit * 0.5f, 1e-5);

    // A later part starts at its offset; the clip lasts until the last part ends.
    SynthPart late = Tone(Waveform::Sine, 440, 0.1f);
    late.at = 0.2f;
    AudioClipPtr gap = ClipSynth::Build(Sound({Tone(Waveform::Sine, 440, 0.1f), late}));
    EXPECT_NEAR(gap->length(), 0.3f, 1e-4);
    // Measures from 0.11 to 0.19 s, which leaves 10 ms on each side of the gap between the parts
    // at 0.1 and 0.2 s.
    EXPECT_FLOAT_EQ(Peak(gap->samples(), kRate * 11 / 100, kRate * 19 / 100), 0.0f);
    EXPECT_GT(Peak(gap->samples(), kRate * 21 / 100), 0.5f);
}

TEST(ClipSynth, NotesPlayInTurnWithTheEnvelopeOnEach) {
    SynthPart p;
    p.wave = Waveform::Sine;
    // A frequency of 0 is a rest: it takes up its 0.1 s without sound. The three lengths add up to
    // the 0.3 s checked below.
    p.notes = {{440, 0.1f}, {0, 0.1f}, {880, 0.1f}};
    p.envelope = {0.01f, 0.0f, 1.0f, 0.02f};
    AudioClipPtr clip = ClipSynth::Build(Sound({p}));
    const auto& s = clip->samples();
    ASSERT_EQ(clip->sampleCount(), static_cast<std::size_t>(0.3 * kRate));
    EXPECT_LT(std::fabs(s[0]), 0.01f);                           // the attack starts from silence
    // Covers the last 0.5 ms of the first note, samples 4387 to 4409. A straight 20 ms release has
    // at most 0.5 / 20 = 0.025 of the level left there, just under the bound.
    EXPECT_LT(Peak(s, kRate * 995 / 10000, kRate / 10), 0.03f);  // the release ends in silence
    EXPECT_FLOAT_EQ(Peak(s, kRate / 10, kRate / 5), 0.0f);       // the rest
    // Twice the frequency: about twice the zero crossings over the same span.
    int low = SignChanges(s, kRate / 50, kRate / 50 * 4),
        high = SignChanges(s, kRate / 5 + kRate / 50, kRate / 5 + kRate / 50 * 4);
    EXPECT_NEAR(high, 2 * low, 2);
}

TEST(ClipSynth, SweepsMoveTheFrequencyAndTheLowPassTakesTheTop) {
    SynthPart down = Tone(Waveform::Sine, 0, 0.5f);
    down.startFrequency = 2000;
    down.endFrequency = 200;
    for (auto curve : {engine::SweepCurve::Linear, engine::SweepCurve::Exponential}) {
        down.sweep = curve;
        AudioClipPtr clip = ClipSynth::Build(Sound({down}));
        const auto& s = clip->samples();
        // Compares the first and last 50 ms. With the linear sweep the mean frequencies there are
        // about 1910 and 290 Hz, so roughly 191 changes against 29; the exponential one gives
        // about 179 against 22. The factor of three leaves room in both cases.
        EXPECT_GT(SignChanges(s, 0, kRate / 20), 3 * SignChanges(s, s.size() - kRate / 20, s.size()));
    }
    SynthPart bright = Tone(Waveform::Square, 4000, 0.2f, 0.5f);
    AudioClipPtr open = ClipSynth::Build(Sound({bright}));
    bright.lowPass = 300;
    AudioClipPtr dull = ClipSynth::Build(Sound({bright}));
    // The tone lies more than 13 times above the cutoff. Even a gentle one-pole filter would pass
    // only about 300 / 4000 = 0.075 of the fundamental, well below the 0.2 allowed.
    EXPECT_LT(Rms(dull->samples()), Rms(open->samples()) * 0.2f);
}

TEST(ClipSynth, NoiseIsTheSameEveryBuildUnlessTheSeedChanges) {
    SoundDefinition d = Sound({Tone(Waveform::Noise, 0, 0.05f)});
    // Without a seed the noise must still repeat exactly. The samples are compared for equality,
    // so a random start value per build would fail here.
    EXPECT_EQ(ClipSynth::Build(d)->samples(), ClipSynth::Build(d)->samples());
    SoundDefinition other = d;
    other.seed = 7;
    EXPECT_NE(ClipSynth::Build(d)->samples(), ClipSynth::Build(other)->samples());
    // With a frequency, noise holds each value for a cycle.
    SoundDefinition stepped = Sound({Tone(Waveform::Noise, 100, 0.05f)});
    AudioClipPtr clip = ClipSynth::Build(stepped);
    const auto& s = clip->samples();
    // At 100 Hz a cycle is 441 samples. Samples 230 and 240 both lie in the first one, so they
    // must be the same held value.
    EXPECT_EQ(s[kRate / 200 + 10], s[kRate / 200 + 20]);
}

TEST(ClipSynth, DurationPadsOrCutsWithAFade) {
    SoundDefinition d = Sound({Tone(Waveform::Square, 440, 0.2f)});
    d.duration = 0.5f;
    AudioClipPtr padded = ClipSynth::Build(d);
    EXPECT_NEAR(padded->length(), 0.5f, 1e-4);
    // The part ends at 0.2 s, and everything after that is padding that has to be exactly zero.
    EXPECT_FLOAT_EQ(Peak(padded->samples(), kRate / 5 + 1), 0.0f);
    d.duration = 0.1f;
    AudioClipPtr cut = ClipSynth::Build(d);
    EXPECT_NEAR(cut->length(), 0.1f, 1e-4);
    // A 440 Hz square would stop at full level when cut at 0.1 s and be heard as a click. The
    // near-zero last sample shows that the cut is faded.
    EXPECT_LT(std::fabs(cut->samples().back()), 0.01f);
}

TEST(ClipSynth, NonsenseInACodeDefinitionIsClampedNotUndefined) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Definitions made in code do not pass through the parser's range checks, so synthesis itself
    // has to cope with NaN, negative and huge values.
    SynthPart p = Tone(Waveform::Square, nan, 1e9f, nan);
    p.at = -5;
    p.duty = 7;
    p.envelope = {nan, -1, 4, nan};
    SynthPart q = Tone(Waveform::Saw, -300, 0.1f);
    // Covers the note fields too: a frequency far above the audible range, a NaN length and a
    // negative one.
    q.notes = {{1e7f, nan}, {440, -2}};
    SoundDefinition d = Sound({p, q}, nan);
    d.lowPass = -1;
    AudioClipPtr clip = ClipSynth::Build(d);
    // The 1e9 s duration asked for above must be held to the limit, or the build would try to
    // allocate memory for all of it.
    EXPECT_LE(clip->length(), ClipSynth::kMaxSeconds + 1e-3f);
    // Tests finiteness for each sample, because Peak would skip over a NaN. The assertion stops at
    // the first bad sample instead of reporting thousands.
    for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f);
    // A sound without parts gives a clip with no samples, not a null pointer.
    EXPECT_EQ(ClipSynth::Build(Sound({}))->sampleCount(), 0u);
}

TEST(ClipSynth, ALazyClipKnowsItsLengthAtOnceAndMakesTheSameSamplesOnFirstUse) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SoundDefinition padded = Sound({Tone(Waveform::Square, 440, 0.2f)});
    padded.duration = 0.5f;
    SoundDefinition cut = padded;
    cut.duration = 0.1f;
    SynthPart notes = Tone(Waveform::Triangle, 0, 0);
    notes.notes = {{523.25f, 0.07f}, {0, 0.03f}, {659.25f, 0.11f}};
    // 0.013 s is 573.3 samples, so the clip's length depends on how fractions are rounded. The
    // lazy clip has to round just as the eager build does.
    notes.at = 0.013f;
    SynthPart nonsense = Tone(Waveform::Noise, nan, 1e9f, nan);
    nonsense.at = -5;
    const SoundDefinition cases[] = {padded, cut, Sound({notes}, 0.6f),
                                     Sound({nonsense, Tone(Waveform::Saw, -300, 0.1f)}), Sound({})};
    for (const SoundDefinition& d : cases) {
        AudioClipPtr eager = ClipSynth::Build(d);
        AudioClipPtr lazy = ClipSynth::BuildLazy(d);
        EXPECT_FALSE(lazy->ready());
        EXPECT_EQ(eager->sampleCount(), lazy->sampleCount());
        // Compared without a tolerance: the length promised before synthesis must be the one
        // synthesis then delivers, including for clamped and empty definitions.
        EXPECT_EQ(eager->lengthAsDouble(), lazy->lengthAsDouble());
        EXPECT_FALSE(lazy->ready()) << "the length alone makes no samples";
        EXPECT_EQ(eager->samples(), lazy->samples());
        EXPECT_TRUE(lazy->ready());
    }
    // Asked for by two threads at once, the samples are made once and both see them.
    AudioClipPtr shared = ClipSynth::BuildLazy(padded);
    // Each thread writes its own element, and join comes before both are read, so the test adds no
    // data race of its own.
    const std::vector<float>* seen[2] = {};
    std::thread other([&] { seen[0] = &shared->samples(); });
    seen[1] = &shared->samples();
    other.join();
    // Compares addresses, not contents: both threads must get the same vector, which a second
    // synthesis into another buffer would not give.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(ClipSynth::Build(padded)->samples(), *seen[0]);
}

TEST(ClipSynth, NoteNames) {
    struct Case {
        const char* name;
        float hz;  // 0: not a note
    };
    // Equal temperament from A4 = 440 Hz, with the octave number changing at C: C4 is nine
    // semitones below A4, 440 * 2^(-9/12) = 261.626. C#4 and Db4 are the same pitch. The refused
    // names include a lower-case letter, a missing octave, a two-digit octave and a trailing
    // space.
    const Case cases[] = {{"A4", 440.0f},    {"A5", 880.0f},   {"C4", 261.626f}, {"C#4", 277.183f}, {"Db4", 277.183f},
                          {"Bb3", 233.082f}, {"C-1", 8.1758f}, {"G9", 12543.9f}, {"H4", 0},         {"a4", 0},
                          {"A", 0},          {"A10", 0},       {"A#", 0},        {"", 0},           {"C4 ", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hz = ClipSynth::NoteFrequency(c.name);
        if (c.hz == 0) {
            EXPECT_FALSE(hz.has_value());
        } else {
            ASSERT_TRUE(hz.has_value());
            // The margin is relative because the table spans 8 Hz to over 12 kHz. Neighbouring
            // semitones are about 6 percent apart, so 0.01 percent cannot mistake one for another.
            EXPECT_NEAR(*hz, c.hz, c.hz * 1e-4f);
        }
    }
}

// ---- the definition format

TEST(SoundDefinitions, ParseEveryField) {
    const char* json = R"({ "sounds": [
        { "name": "coin", "volume": 0.7, "seed": 3, "lowPass": 9000, "duration": 0.5, "parts": [
            { "wave": "square", "duty": 0.25, "at": 0.01, "volume": 0.8, "lowPass": 5000,
              "notes": [ { "note": "B5", "length": 0.07 }, { "note": "rest", "length": 0.01 },
                         { "note": 1000, "length": 0.2 } ],
              "envelope": { "attack": 0.002, "decay": 0.05, "sustain": 0.6, "release": 0.1 } } ] },
        { "name": "laser", "parts": [
            { "wave": "saw", "from": 1400, "to": 180, "sweep": "exponential", "duration": 0.3 },
            { "wave": "noise", "duration": 0.12 },
            { "wave": "triangle", "frequency": 55, "duration": 0.2 } ] } ] })";
    std::vector<SoundDefinition> defs = ClipSynth::Parse("sounds.json", json);
    ASSERT_EQ(defs.size(), 2u);
    const SoundDefinition& coin = defs[0];
    EXPECT_EQ(coin.name, "coin");
    EXPECT_FLOAT_EQ(coin.volume, 0.7f);
    EXPECT_EQ(coin.seed, 3u);
    EXPECT_FLOAT_EQ(coin.duration, 0.5f);
    EXPECT_FLOAT_EQ(coin.lowPass, 9000.0f);
    ASSERT_EQ(coin.parts.size(), 1u);
    const SynthPart& p = coin.parts[0];
    EXPECT_EQ(p.wave, Waveform::Square);
    EXPECT_FLOAT_EQ(p.duty, 0.25f);
    EXPECT_FLOAT_EQ(p.at, 0.01f);
    EXPECT_FLOAT_EQ(p.volume, 0.8f);
    EXPECT_FLOAT_EQ(p.lowPass, 5000.0f);
    ASSERT_EQ(p.notes.size(), 3u);
    EXPECT_NEAR(p.notes[0].frequency, 987.77f, 0.01f);
    // "rest" is stored as frequency 0, the value synthesis plays as silence.
    EXPECT_FLOAT_EQ(p.notes[1].frequency, 0.0f);
    EXPECT_FLOAT_EQ(p.notes[2].frequency, 1000.0f);
    EXPECT_FLOAT_EQ(p.envelope.sustain, 0.6f);
    EXPECT_FLOAT_EQ(p.envelope.release, 0.1f);
    // The length of a part with notes is their sum, 0.07 + 0.01 + 0.2 = 0.28 s. Its start offset
    // of 0.01 s is not included.
    EXPECT_NEAR(p.Length(), 0.28f, 1e-6);

    const SoundDefinition& laser = defs[1];
    // A seed that is left out stays unset, so it can be told apart from a seed of 0.
    EXPECT_EQ(laser.seed, std::nullopt);
    ASSERT_EQ(laser.parts.size(), 3u);
    EXPECT_FLOAT_EQ(laser.parts[0].startFrequency, 1400.0f);
    EXPECT_FLOAT_EQ(laser.parts[0].endFrequency, 180.0f);
    EXPECT_EQ(laser.parts[0].sweep, engine::SweepCurve::Exponential);
    // Noise may leave the frequency out, and it is then stored as 0. The other waveforms must give
    // one, as the error cases below show.
    EXPECT_FLOAT_EQ(laser.parts[1].startFrequency, 0.0f);
    EXPECT_FLOAT_EQ(laser.parts[2].startFrequency, 55.0f);
    // A single "frequency" fills both ends, so the part does not sweep.
    EXPECT_FLOAT_EQ(laser.parts[2].endFrequency, 55.0f);
    // The three parts all start at 0, so the longest one, 0.3 s, sets the length of the clip.
    EXPECT_NEAR(ClipSynth::Build(laser)->length(), 0.3f, 1e-4);
}

TEST(SoundDefinitions, ErrorsNameTheFileThePathAndWhatWasExpected) {
    // Wraps one part in an otherwise valid file, so the fault under test is the only one and its
    // path starts with /sounds/0/parts/0.
    auto one = [](const std::string& part) {
        return std::string(R"({"sounds": [{"name": "a", "parts": [)") + part + "]}]}";
    };
    struct Case {
        std::string json;
        const char* message;
    };
    // In the misspelt "volum" case the parts are empty too, yet the unknown field is the one
    // reported, so it is checked first. The last part case ends at 50 + 100 = 150 s, over the 120
    // allowed, though each number is valid alone. The broken JSON has 12 characters, so its error
    // points at column 13, just past the end.
    const Case cases[] = {
        {"[]", "sounds.json: /: expected an object, got an array"},
        {"{}", "sounds.json: /sounds: expected a value, but the field is missing"},
        {R"({"sounds": [{"name": "a", "parts": []}]})", "sounds.json: /sounds/0/parts: expected at least one part"},
        {R"({"sounds": [{"name": "", "parts": [{"wave": "noise", "duration": 1}]}]})",
         "sounds.json: /sounds/0/name: expected a name that is not empty"},
        {R"({"sounds": [{"name": "a", "volum": 1, "parts": []}]})",
         "sounds.json: /sounds/0/volum: expected one of the fields"},
        {one(R"({"wave": "sqare", "frequency": 440, "duration": 1})"),
         R"(sounds.json: /sounds/0/parts/0/wave: expected one of "sine", "square", "triangle", "saw", "noise", got "sqare")"},
        {one(R"({"wave": "sine", "frequency": 440, "duration": -1})"),
         "sounds.json: /sounds/0/parts/0/duration: expected a number > 0 and <= 120, got -1"},
        {one(R"({"wave": "sine", "frequency": 440})"),
         "sounds.json: /sounds/0/parts/0/duration: expected a number > 0 and <= 120, but the field is missing"},
        {one(R"({"wave": "sine", "frequency": 30000, "duration": 1})"),
         "sounds.json: /sounds/0/parts/0/frequency: expected a number > 0 and <= 20000, got 30000"},
        {one(R"({"wave": "sine", "duration": 1})"), R"(sounds.json: /sounds/0/parts/0: expected one of "frequency")"},
        {one(R"({"wave": "sine", "frequency": 440, "from": 1, "to": 2, "duration": 1})"),
         R"(sounds.json: /sounds/0/parts/0: expected only one of "frequency")"},
        {one(R"({"wave": "sine", "from": 440, "duration": 1})"),
         "sounds.json: /sounds/0/parts/0/to: expected a number > 0 and <= 20000, but the field is missing"},
        {one(R"({"wave": "sine", "frequency": 440, "sweep": "linear", "duration": 1})"),
         R"(sounds.json: /sounds/0/parts/0: expected no "sweep" without "from" and "to")"},
        {one(R"({"wave": "sine", "notes": [{"note": "A4", "length": 0.1}, {"note": "H4", "length": 0.1}]})"),
         R"(sounds.json: /sounds/0/parts/0/notes/1/note: expected a note name such as "A4", "C#5" or "Eb3", "rest" or a frequency in Hz, got "H4")"},
        {one(R"({"wave": "sine", "notes": [{"note": true, "length": 0.1}]})"), "/notes/0/note: expected a note name"},
        {one(R"({"wave": "sine", "notes": [{"note": "A4"}]})"), "/notes/0/length: expected a number > 0"},
        {one(R"({"wave": "sine", "notes": [], "duration": 1})"),
         R"(/parts/0: expected no "duration" in a part with notes)"},
        {one(R"({"wave": "sine", "notes": []})"), "sounds.json: /sounds/0/parts/0/notes: expected at least one note"},
        {one(R"({"wave": "square", "frequency": 440, "duration": 1, "duty": 1})"),
         "/parts/0/duty: expected a number > 0 and < 1, got 1"},
        {one(R"({"wave": "sine", "frequency": 440, "duration": 1, "envelope": {"sustain": 2}})"),
         "/parts/0/envelope/sustain: expected a number from 0 to 1, got 2"},
        {one(R"({"wave": "sine", "frequency": 440, "duration": 100, "at": 50})"),
         "sounds.json: /sounds/0/parts: expected parts that end within 120 seconds"},
        {R"({"sounds": [{"name": "a", "parts": [{"wave": "noise", "duration": 1}]},
                        {"name": "a", "parts": [{"wave": "noise", "duration": 1}]}]})",
         R"(sounds.json: /sounds/1/name: expected a name no other sound has ("a" is at /sounds/0 too))"},
        {R"({"sounds": [)", "sounds.json: line 1, column 13: expected valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ClipSynth::Parse("sounds.json", c.json);
            // Records the failure and goes on, so one accepted input does not hide the results of
            // the remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            // Looks for the message as a part of the text, which lets the table give only the
            // start or the telling piece of a long error.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClips, RegistryHoldsClipsByNameAndWarnsOnAMiss) {
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(log);
    // Clips registered earlier in the same process would otherwise show up in the list of names
    // checked below.
    engine::AudioClips::Clear();
    const char* json = R"({"sounds": [{"name": "blip", "parts": [{"wave": "sine", "frequency": 880, "duration": 0.05}]},
                                      {"name": "thud", "parts": [{"wave": "noise", "duration": 0.1}]}]})";
    EXPECT_EQ(ClipSynth::RegisterAll(ClipSynth::Parse("sounds.json", json)), 2);
    AudioClipPtr blip = engine::AudioClips::Get("blip");
    ASSERT_NE(blip, nullptr);
    EXPECT_EQ(blip->name(), "blip");
    EXPECT_TRUE(engine::AudioClips::Has("thud"));
    EXPECT_EQ(engine::AudioClips::Names(), (std::vector<std::string>{"blip", "thud"}));
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);

    EXPECT_EQ(engine::AudioClips::Get("blop"), nullptr);
    // A miss returns null and leaves one warning that names the clip, while the successful lookup
    // above left none.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "'blop'"));

    // A clip in use survives being replaced in the registry.
    engine::AudioClips::Register("blip", AudioClip::Make("blip2", {0.5f}));
    // The shared pointer taken before the replacement still holds the old clip of 0.05 s, or 2205
    // samples. Only a new lookup gives the new one.
    EXPECT_EQ(blip->sampleCount(), static_cast<std::size_t>(0.05 * kRate));
    EXPECT_EQ(engine::AudioClips::Get("blip")->name(), "blip2");
    engine::AudioClips::Clear();
    engine::Log::RemoveSink(log);
}

TEST(AudioClips, SamplesAreCleanedOnTheWayIn) {
    AudioClipPtr c = AudioClip::Make("c", {0.5f, 2.0f, -3.0f, std::nanf("")});
    // Values beyond full scale are clamped to 1 or -1 and NaN becomes 0. Exact comparison is
    // enough to catch a NaN left in, since NaN is not equal to anything.
    EXPECT_EQ(c->samples(), (std::vector<float>{0.5f, 1.0f, -1.0f, 0.0f}));
    EXPECT_DOUBLE_EQ(c->lengthAsDouble(), 4.0 / kRate);
    EXPECT_EQ(c->frequency(), kRate);
}

}  // namespace
