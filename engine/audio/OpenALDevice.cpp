/*
 * Plays clips through OpenAL Soft from a fixed pool of sources, uploading a clip the first time it
 * is started and keeping its buffer until the device is destroyed. Start takes an index off the
 * free list and returns it as the voice number. Update, Seek and Stop work on that number, and
 * Stop puts it back, so a voice that has played to its end still holds its source until then.
 * Opening tries the default device first, then a loopback device. Failures after that are logged
 * once and leave the voice silent.
 */
#include "engine/audio/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// OpenAL Soft mixes 256 mono sources by default; the game needs far fewer at once.
constexpr int kMaxSources = 64;

// Owns the device and the context and releases both in its destructor. The context must already be
// current when this is constructed, because the constructor makes al calls at once.
class OpenALDevice final : public AudioDevice {
public:
    OpenALDevice(ALCdevice* device, ALCcontext* context, std::string description)
        : device_(device), context_(context), description_(std::move(description)) {
        alDistanceModel(AL_NONE);  // a 2D game: no attenuation, no panning
        float32_ = alIsExtensionPresent("AL_EXT_float32") == AL_TRUE;
        // Sources are made one at a time so that a device granting fewer than kMaxSources still
        // gives a smaller, working pool.
        for (int i = 0; i < kMaxSources; ++i) {
            ALuint s = 0;
            alGenSources(1, &s);
            if (alGetError() != AL_NO_ERROR) break;
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
            sources_.push_back(s);
        }
        // Filled from the highest index down, so that free_.back() hands out voice 0 first.
        for (int i = static_cast<int>(sources_.size()) - 1; i >= 0; --i) free_.push_back(i);
    }

    ~OpenALDevice() override {
        // The order matters: OpenAL will not delete a buffer that a source still uses, and al
        // calls need the context. So sources go first, then buffers, the context and last the
        // device.
        for (ALuint s : sources_) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
        if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
        // A context must not be current when it is destroyed. Another context that has become
        // current is left alone.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string Describe() const override { return description_; }

    int Start(const AudioClipPtr& clip, double offsetSeconds, const VoiceParams& params) override {
        if (free_.empty()) {
            if (!warnedFull_)
                Log::Warning("Audio: all {0} OpenAL voices are busy; extra voices play silently", kMaxSources);
            warnedFull_ = true;
            // Valid rejects -1, so later calls with this voice do nothing.
            return -1;
        }
        // Fetched before an index leaves the free list, so a refused clip does not use up a voice.
        ALuint buffer = BufferFor(clip);
        if (!buffer) return -1;
        const int voice = free_.back();
        free_.pop_back();
        const ALuint s = sources_[static_cast<std::size_t>(voice)];
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(s, params);
        // The offset refers to the attached buffer, so it is set after AL_BUFFER. Set before the
        // play call, it makes the voice start there and not at the beginning.
        alSourcef(s, AL_SEC_OFFSET, static_cast<float>(offsetSeconds));
        alSourcePlay(s);
        // A voice that starts paused is played first because Update resumes only sources in the
        // AL_PAUSED state.
        if (params.paused) alSourcePause(s);
        CheckError("starting a voice");
        return voice;
    }

    void Update(int voice, const VoiceParams& params) override {
        if (!Valid(voice)) return;
        const ALuint s = sources_[static_cast<std::size_t>(voice)];
        Apply(s, params);
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // A source that has finished is in AL_STOPPED and matches neither test, so an update does
        // not replay it. Only Seek restarts it.
        if (params.paused && state == AL_PLAYING) alSourcePause(s);
        if (!params.paused && state == AL_PAUSED) alSourcePlay(s);
        CheckError("updating a voice");
    }

    void Seek(int voice, double offsetSeconds) override {
        if (!Valid(voice)) return;
        const ALuint s = sources_[static_cast<std::size_t>(voice)];
        alSourcef(s, AL_SEC_OFFSET, static_cast<float>(offsetSeconds));
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // A voice OpenAL finished a moment before the engine's clock did plays on.
        if (state == AL_STOPPED || state == AL_INITIAL) alSourcePlay(s);
        CheckError("seeking a voice");
    }

    void Stop(int voice) override {
        if (!Valid(voice)) return;
        const ALuint s = sources_[static_cast<std::size_t>(voice)];
        // OpenAL refuses to change the buffer of a playing or paused source, so the stop comes
        // before the detach. Expects one call per successful Start, as the index goes straight
        // back on the free list.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
        free_.push_back(voice);
        CheckError("stopping a voice");
    }

private:
    struct Buffer {
        AudioClipPtr clip;  // kept so that the key's address is never reused for another clip
        ALuint id = 0;
    };

    // Checks the range only; it does not tell whether the voice is in use.
    bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(sources_.size()); }

    static void Apply(ALuint s, const VoiceParams& p) {
        alSourcef(s, AL_GAIN, p.gain);
        alSourcef(s, AL_PITCH, p.pitch);
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }

    // Returns the clip's buffer, uploading it on first use, or 0 on failure. A failure is not
    // remembered, so the next Start of the same clip tries again.
    ALuint BufferFor(const AudioClipPtr& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second.id;
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        const std::vector<float>& samples = clip->samples();
        if (float32_) {
            alBufferData(id, AL_FORMAT_MONO_FLOAT32, samples.data(),
                         static_cast<ALsizei>(samples.size() * sizeof(float)), AudioClip::kSampleRate);
        } else {
            // Without the float extension, samples become 16-bit: 0.5 gives 16384 and -1.0 gives
            // -32767. They must lie within -1 to 1 to fit.
            std::vector<std::int16_t> pcm(samples.size());
            for (std::size_t i = 0; i < samples.size(); ++i)
                pcm[i] = static_cast<std::int16_t>(std::lrint(samples[i] * 32767.0f));
            alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                         AudioClip::kSampleRate);
        }
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            if (!warnedError_) Log::Warning("Audio: OpenAL refused the clip '{0}'; it plays silently", clip->name());
            warnedError_ = true;
            return 0;
        }
        buffers_.emplace(clip.get(), Buffer{clip, id});
        return id;
    }

    void CheckError(const char* what) {
        // Reading the error also clears it, even when nothing is logged, so the checks in
        // BufferFor do not see one left by an earlier voice call. warnedError_ is shared with
        // BufferFor, so whichever warns first silences both.
        ALenum error = alGetError();
        if (error == AL_NO_ERROR || warnedError_) return;
        warnedError_ = true;
        Log::Warning("Audio: OpenAL error {0} while {1}; later errors are not logged",
                     fmt::format("{:#06x}", static_cast<unsigned>(error)), what);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::string description_;
    bool float32_ = false;
    std::vector<ALuint> sources_;
    // Indices into sources_, not OpenAL source names.
    std::vector<int> free_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    bool warnedFull_ = false;
    bool warnedError_ = false;
};

// While it probes for a device, OpenAL Soft (and the system sound library under it) prints
// its own errors to stderr: a screenful when there is no sound device. Our log says it once.
class QuietStderr {
public:
    QuietStderr() {
        // Flushed first so that text already buffered still reaches the real stderr. If either
        // descriptor cannot be had, stderr stays as it is.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        // Flushed while stderr still points at /dev/null, or the buffered text would appear after
        // the restore.
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// A context made current on `device`, or null (and the device closed).
ALCcontext* MakeContext(ALCdevice* device, const ALCint* attributes) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context && alcMakeContextCurrent(context)) return context;
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
}

}  // namespace

std::unique_ptr<AudioDevice> OpenOpenALDevice() {
    ALCdevice* found = nullptr;
    {
        // The redirect covers the whole process, so its scope holds just the open call and ends
        // before anything below can log.
        QuietStderr quiet;
        found = alcOpenDevice(nullptr);
    }
    if (ALCdevice* device = found) {
        std::string name = alcGetString(device, ALC_DEVICE_SPECIFIER) ? alcGetString(device, ALC_DEVICE_SPECIFIER) : "";
        // The engine keeps its own headroom a frame at a time; the library's limiter catches
        // what a voice started within a frame adds before the engine sees it.
        const ALCint limited[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
        // The attribute is passed only where the extension exists; otherwise null asks for the
        // default context.
        const bool hasLimiter = alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE;
        // On failure MakeContext has already closed the device, and control goes on to the
        // loopback attempt.
        if (ALCcontext* context = MakeContext(device, hasLimiter ? limited : nullptr))
            return std::make_unique<OpenALDevice>(device, context, "OpenAL Soft on '" + name + "'");
    }
    // No sound device. OpenAL Soft picks its back end once per process, so switching to its
    // null driver now is too late; a loopback device is the same thing: OpenAL takes every
    // call and, since nothing asks it for samples, renders nothing.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr) {
            // A loopback device has no hardware format to take over, so channels, sample type and
            // rate must all be given.
            const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         ALC_STEREO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT,
                                         ALC_FREQUENCY,
                                         AudioClip::kSampleRate,
                                         0};
            if (ALCcontext* context = MakeContext(device, attributes))
                return std::make_unique<OpenALDevice>(device, context,
                                                      "OpenAL Soft with no output (no sound device could be opened)");
        }
    }
    return nullptr;
}

}  // namespace engine
