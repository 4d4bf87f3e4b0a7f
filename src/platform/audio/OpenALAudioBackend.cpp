/*
 * Drives OpenAL sources and buffers, whose own names serve directly as voice and buffer ids, with
 * 0 returned when creation fails. The two open functions get a device, let makeContext() attach a
 * context to it, and only then construct the backend, so a constructed object has both. From then
 * on each operation on a buffer, voice or the listener first calls bind(), because OpenAL calls
 * act on whichever context is current. The loopback variant differs in its device and in render(),
 * which pulls the mixed output into memory.
 */
#include "platform/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cassert>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {

// Holds raw handles and has no destructor of its own. Until a backend owns it, each failure path
// has to close what it opened; afterwards ~OpenALAudioBackend() does so.
struct OpenALAudioBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Set by openLoopback() only; it stays null for an output device, which is why render()
    // asserts loopback_.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    bool floatBuffers = false;
};

namespace {

std::string alcErrorText(ALCdevice* device) {
    // Reading the error also clears it, so the code is fetched once and used for both the text and
    // the numeric fallback.
    const ALCenum error = alcGetError(device);
    const ALCchar* text = alcGetString(device, error);
    return text ? std::string(text) : std::to_string(error);
}

// Our world is y up, +z forward, +x right; OpenAL looks down -z with the same right and up.
ALfloat flipZ(float z) { return -z; }

// On failure this releases the context and the device and nulls both handles, so callers can
// simply return.
bool makeContext(OpenALAudioBackend::Impl& impl, const ALCint* attributes, const char* what) {
    impl.context = alcCreateContext(impl.device, attributes);
    if (!impl.context || alcMakeContextCurrent(impl.context) != ALC_TRUE) {
        // The message has to be built before the device is closed, because the error is read from
        // that device.
        Log::warning(std::string("audio: cannot create an OpenAL context on ") + what + ": " +
                     alcErrorText(impl.device));
        if (impl.context) alcDestroyContext(impl.context);
        alcCloseDevice(impl.device);
        impl.context = nullptr;
        impl.device = nullptr;
        return false;
    }
    // Extension queries and the distance model apply to the current context, so both must follow
    // alcMakeContextCurrent().
    impl.floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    // Gain falls as min / distance between the two limits set in setVoicePlacement(): with a
    // minimum of 2, a source at distance 8 plays at 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::openDefaultDevice() {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        Log::warning("audio: no OpenAL output device could be opened");
        return nullptr;
    }
    if (!makeContext(*impl, nullptr, "the default device")) return nullptr;
    const ALCchar* name = nullptr;
    // The "all devices" query names the actual output where the extension exists; otherwise the
    // plain device specifier is used, and "default" if that is null too.
    if (alcIsExtensionPresent(impl->device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE)
        name = alcGetString(impl->device, ALC_ALL_DEVICES_SPECIFIER);
    if (!name) name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    std::string deviceName = name ? name : "default";
    Log::info("audio: OpenAL device \"" + deviceName + "\"");
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl), false, 0, deviceName));
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::openLoopback(int sampleRate, int channels) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2));
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        Log::warning("audio: OpenAL has no ALC_SOFT_loopback; loopback rendering is unavailable");
        return nullptr;
    }
    // These are extension functions, so they are looked up at run time rather than linked, and
    // each pointer is checked before any device is opened.
    auto openLoopbackDevice =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto impl = std::make_unique<Impl>();
    impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopbackDevice || !formatSupported || !impl->renderSamples) {
        Log::warning("audio: OpenAL loopback functions are missing");
        return nullptr;
    }
    impl->device = openLoopbackDevice(nullptr);
    if (!impl->device) {
        Log::warning("audio: cannot open an OpenAL loopback device");
        return nullptr;
    }
    const ALCenum layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    // Asked before a context exists, so only the device needs closing when the format is refused.
    if (formatSupported(impl->device, sampleRate, layout, ALC_FLOAT_SOFT) != ALC_TRUE) {
        Log::warning("audio: OpenAL loopback cannot render float at " + std::to_string(sampleRate) + " Hz");
        alcCloseDevice(impl->device);
        return nullptr;
    }
    // No limiter or HRTF: tests measure exactly what the sources put out.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, layout,       ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            sampleRate,   ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                 ALC_HRTF_SOFT,            ALC_FALSE,    0};
    if (!makeContext(*impl, attributes, "the loopback device")) return nullptr;
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl), true, channels, "loopback"));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Impl> impl, bool loopback, int channels, std::string deviceName)
    : impl_(std::move(impl)), loopback_(loopback), channels_(channels), deviceName_(std::move(deviceName)) {}

OpenALAudioBackend::~OpenALAudioBackend() {
    // A current context must be released before it is destroyed, and the device can close only
    // once its context is gone. The comparison leaves another backend's context current if that
    // one is bound.
    if (alcGetCurrentContext() == impl_->context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

// OpenAL has one current context per process; a loopback twin may exist beside the real device.
void OpenALAudioBackend::bind() const {
    if (alcGetCurrentContext() != impl_->context) alcMakeContextCurrent(impl_->context);
}

AudioBufferId OpenALAudioBackend::createBuffer(const AudioClip& clip) {
    bind();
    if (clip.empty()) {
        Log::error("audio: clip \"" + clip.name() + "\" has no samples");
        return 0;
    }
    // OpenAL keeps the first error until it is read. Clearing it here makes the next check speak
    // for alGenBuffers() alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        Log::error("audio: no OpenAL buffer left for clip \"" + clip.name() + "\"");
        return 0;
    }
    const bool stereo = clip.channels() == 2;
    // Float samples go up unchanged if the context accepts them; every other case passes through
    // toInt16(), so a float clip still plays without the extension.
    if (clip.format() == SampleFormat::Float32 && impl_->floatBuffers) {
        const auto& data = clip.floatSamples();
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, data.data(),
                     static_cast<ALsizei>(data.size() * sizeof(float)), clip.sampleRate());
    } else {
        // The converted clip must stay alive until alBufferData() has copied its samples.
        const AudioClip pcm = clip.toInt16();
        const auto& data = pcm.int16Samples();
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                     static_cast<ALsizei>(data.size() * sizeof(std::int16_t)), clip.sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
        Log::error("audio: OpenAL refused the samples of clip \"" + clip.name() + "\"");
        // The name was already generated, so it has to be given back or each refused clip would
        // leak one.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void OpenALAudioBackend::destroyBuffer(AudioBufferId buffer) {
    bind();
    const ALuint id = buffer;
    // OpenAL refuses to delete a buffer that is still attached to a source, so detach it or
    // destroy the voices using it first.
    alDeleteBuffers(1, &id);
}

AudioVoiceId OpenALAudioBackend::createVoice() {
    bind();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    // Sources are a limited resource, so callers must expect 0 here.
    if (alGetError() != AL_NO_ERROR) return 0;
    return source;
}

void OpenALAudioBackend::destroyVoice(AudioVoiceId voice) {
    bind();
    const ALuint id = voice;
    alSourceStop(id);
    alDeleteSources(1, &id);
}

void OpenALAudioBackend::setVoiceBuffer(AudioVoiceId voice, AudioBufferId buffer) {
    bind();
    // A source's buffer cannot be changed while it is playing or paused. Stopping makes the change
    // legal, and rewinding puts the state back to Initial. Buffer 0 detaches the current one.
    alSourceStop(voice);
    alSourceRewind(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenALAudioBackend::setVoiceLooping(AudioVoiceId voice, bool looping) {
    bind();
    alSourcei(voice, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::setVoiceGain(AudioVoiceId voice, float gain) {
    bind();
    alSourcef(voice, AL_GAIN, gain);
}

void OpenALAudioBackend::setVoicePitch(AudioVoiceId voice, float pitch) {
    bind();
    alSourcef(voice, AL_PITCH, pitch);
}

void OpenALAudioBackend::setVoicePlacement(AudioVoiceId voice, const VoicePlacement& placement) {
    bind();
    if (!placement.spatial) {
        // Position zero relative to the listener keeps the sound with the listener wherever it
        // goes, and a rolloff of 0 switches distance attenuation off.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    // Relative mode and rolloff are set again here because an earlier non-spatial placement may
    // have changed them on this source.
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(voice, AL_POSITION, placement.position.x, placement.position.y, flipZ(placement.position.z));
    alSourcef(voice, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcef(voice, AL_REFERENCE_DISTANCE, placement.minDistance);
    alSourcef(voice, AL_MAX_DISTANCE, placement.maxDistance);
}

void OpenALAudioBackend::playVoice(AudioVoiceId voice) {
    bind();
    // Playing a paused source would continue from where it was; the rewind makes each play start
    // at the beginning.
    alSourceRewind(voice);
    alSourcePlay(voice);
}

void OpenALAudioBackend::pauseVoice(AudioVoiceId voice) {
    bind();
    alSourcePause(voice);
}

void OpenALAudioBackend::resumeVoice(AudioVoiceId voice) {
    bind();
    // On a stopped or initial source alSourcePlay() would start the sound from the top, so only a
    // paused voice is passed on.
    if (voiceState(voice) == VoiceState::Paused) alSourcePlay(voice);
}

void OpenALAudioBackend::stopVoice(AudioVoiceId voice) {
    bind();
    alSourceStop(voice);
    alSourceRewind(voice);
}

VoiceState OpenALAudioBackend::voiceState(AudioVoiceId voice) const {
    bind();
    ALint state = AL_INITIAL;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    switch (state) {
        case AL_PLAYING: return VoiceState::Playing;
        case AL_PAUSED: return VoiceState::Paused;
        case AL_STOPPED: return VoiceState::Stopped;
        default: return VoiceState::Initial;
    }
}

double OpenALAudioBackend::voiceOffsetSeconds(AudioVoiceId voice) const {
    bind();
    ALfloat seconds = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudioBackend::setListener(const ListenerPose& pose) {
    bind();
    alListener3f(AL_POSITION, pose.position.x, pose.position.y, flipZ(pose.position.z));
    // OpenAL takes forward and up as one array of six floats. Both need the z flip: our forward
    // (0, 0, 1) becomes (0, 0, -1), the direction OpenAL looks by default.
    const ALfloat orientation[6] = {pose.forward.x, pose.forward.y, flipZ(pose.forward.z),
                                    pose.up.x,      pose.up.y,      flipZ(pose.up.z)};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::setMasterGain(float gain) {
    bind();
    // The gain of the listener scales the whole mix, so individual voice gains stay untouched.
    alListenerf(AL_GAIN, gain);
}

void OpenALAudioBackend::render(float* out, int frames) {
    assert(loopback_ && "render() needs a loopback device");
    bind();
    // The count is in frames, not floats: 480 stereo frames fill 960 floats. Rendering is also
    // what moves loopback voices forward.
    impl_->renderSamples(impl_->device, out, frames);
}

}  // namespace engine
