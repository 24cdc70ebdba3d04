/*
 * Plays voices as OpenAL sources, either on a real device or on a loopback whose samples advance
 * pulls out. The context in use is made by ensureContext at the first voice, and sources and
 * buffers exist only after that. Voice numbers index sources_, where 0 marks a free place, and
 * calls on such a voice do nothing. Uploaded clips stay in buffers_ until the destructor.
 */
#include "engine/audio/OpenAlAudio.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/audio/QuietAlsa.h"
#include "platform/log.h"

namespace gorge {

namespace {
constexpr int kChunkFrames = 4096;

// The game is left-handed with +z forward, OpenAL right-handed with -z forward: mirroring z maps
// one onto the other without turning anything round.
void alVector(ALenum param, Vector3 v) { alListener3f(param, v.x, v.y, -v.z); }
}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::open(Output output, std::string& why, int loopbackRate) {
    ALCdevice* device = nullptr;
    std::vector<ALCint> attributes;
    if (output == Output::Device) {
        {
            // The inner block ends the life of quiet right after the open, so it covers that call
            // alone.
            QuietAlsa quiet;
            device = alcOpenDevice(nullptr);
        }
        if (!device) {
            why = "no OpenAL output device could be opened";
            return nullptr;
        }
    } else {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            why = "OpenAL has no loopback device";
            return nullptr;
        }
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!device || !alcIsRenderFormatSupportedSOFT(device, loopbackRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
            if (device) alcCloseDevice(device);
            why = "the OpenAL loopback device could not be opened";
            return nullptr;
        }
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                      ALC_FREQUENCY, loopbackRate};
    }
    // OpenAL reads the attributes as pairs up to a zero; for a real device the list is just that
    // zero.
    attributes.push_back(0);
    // Made once here so that a device that cannot have one is given up at start, as before.
    ALCcontext* probe = alcCreateContext(device, attributes.data());
    if (!probe) {
        alcCloseDevice(device);
        why = "no OpenAL context could be made on the device";
        return nullptr;
    }
    alcDestroyContext(probe);
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, std::move(attributes), output, loopbackRate));
}

OpenAlAudio::OpenAlAudio(ALCdevice* device, std::vector<int> attributes, Output output, int loopbackRate)
    : device_(device), attributes_(std::move(attributes)), output_(output), loopbackRate_(loopbackRate) {}

// A failure is remembered, so the error is logged once and later voices fail without another try.
// The listener is applied here because setListener only stores its values while there is no
// context.
bool OpenAlAudio::ensureContext() {
    if (context_) return true;
    if (contextFailed_) return false;
    context_ = alcCreateContext(device_, attributes_.data());
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        contextFailed_ = true;
        Log::Error("Audio", "no OpenAL context could be made on the device; the game runs without sound");
        return false;
    }
    // With the reference distance of 1 and the maximum of 500 from createVoice, and OpenAL's
    // default rolloff, a spatial mono sound 10 units away is scaled by 0.1, and from 500 on it
    // stays at 0.002.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    applyListener();
    return true;
}

OpenAlAudio::~OpenAlAudio() {
    if (!context_) {
        alcCloseDevice(device_);
        return;
    }
    alcMakeContextCurrent(context_);
    // Sources go before buffers, since OpenAL refuses to delete a buffer that is still attached to
    // a source. Both need the context to be current.
    for (unsigned s : sources_)
        if (s) {
            alSourceStop(s);
            alDeleteSources(1, &s);
        }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::string OpenAlAudio::describe() const {
    if (output_ == Output::Loopback) return "OpenAL loopback";
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    return std::string("OpenAL device '") + (name ? name : "?") + "'";
}

unsigned OpenAlAudio::source(Voice v) const {
    return v >= 0 && v < static_cast<Voice>(sources_.size()) ? sources_[v] : 0;
}

AudioBackend::Voice OpenAlAudio::createVoice() {
    if (!ensureContext()) return kNoVoice;
    // Clears an older error, which would otherwise be taken for a failure of alGenSources.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || !s) return kNoVoice;
    alSourcef(s, AL_REFERENCE_DISTANCE, 1.0f);
    alSourcef(s, AL_MAX_DISTANCE, 500.0f);
    // Freed places are filled first. The list is never compacted, because the indexes of the other
    // places are voices in use.
    auto free = std::find(sources_.begin(), sources_.end(), 0u);
    if (free != sources_.end()) {
        *free = s;
        return static_cast<Voice>(free - sources_.begin());
    }
    sources_.push_back(s);
    return static_cast<Voice>(sources_.size() - 1);
}

void OpenAlAudio::destroyVoice(Voice v) {
    if (ALuint s = source(v)) {
        alSourceStop(s);
        alDeleteSources(1, &s);
        sources_[v] = 0;
    }
}

// Uploads a clip once and shares the buffer among voices. The map entry holds the clip as well as
// the id, so the address used as key cannot pass to another clip. A refused clip is stored with id
// 0, so its error is logged only once.
unsigned OpenAlAudio::buffer(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.id;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->pcm().data(),
                 static_cast<ALsizei>(clip->pcm().size() * sizeof(short)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        if (id) alDeleteBuffers(1, &id);
        Log::Error("Audio", "OpenAL refused the clip '" + clip->name() + "'");
        id = 0;
    }
    buffers_[clip.get()] = Buffer{clip, id};
    return id;
}

void OpenAlAudio::start(Voice v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) {
    ALuint s = source(v);
    if (!s || !clip) return;
    ALuint b = buffer(clip);
    if (!b) return;
    // OpenAL rejects a change of buffer on a source that is playing or paused.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(b));
    setParams(v, p);
    alSourcePlay(s);
}

void OpenAlAudio::stop(Voice v) {
    if (ALuint s = source(v)) alSourceStop(s);
}

void OpenAlAudio::setParams(Voice v, const VoiceParams& p) {
    ALuint s = source(v);
    if (!s) return;
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_PITCH, p.pitch);
    alSourcef(s, AL_GAIN, p.gain);
    // A sound that is not spatial is placed relative to the listener at distance 0, so it follows
    // the listener and does not fade with distance.
    alSourcei(s, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    if (p.spatial) alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    else alSource3f(s, AL_POSITION, 0, 0, 0);
}

VoiceState OpenAlAudio::state(Voice v) const {
    ALuint s = source(v);
    if (!s) return {};
    ALint st = 0, loop = 0;
    VoiceState out;
    alGetSourcei(s, AL_SOURCE_STATE, &st);
    alGetSourcei(s, AL_LOOPING, &loop);
    alGetSourcef(s, AL_PITCH, &out.pitch);
    alGetSourcef(s, AL_GAIN, &out.gain);
    alGetSourcef(s, AL_SEC_OFFSET, &out.offsetSeconds);
    out.playing = st == AL_PLAYING;
    out.loop = loop == AL_TRUE;
    return out;
}

void OpenAlAudio::setListener(Vector3 position, Vector3 forward, Vector3 up, float masterGain) {
    listener_ = {position, forward, up, masterGain};
    if (context_) applyListener();
}

void OpenAlAudio::applyListener() {
    const Listener& l = listener_;
    alVector(AL_POSITION, l.position);
    float orientation[6] = {l.forward.x, l.forward.y, -l.forward.z, l.up.x, l.up.y, -l.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, l.gain);
}

void OpenAlAudio::advance(float realSeconds) {
    if (output_ != Output::Loopback) return;
    // The clamp bounds the mixing after a long frame. The fraction of a sample frame is carried
    // over: 1/64 s at 44100 Hz is 689.0625 frames, so 689 are rendered and 0.0625 waits for the
    // next call.
    pendingFrames_ += std::clamp(realSeconds, 0.0f, kLongestMixedFrame) * loopbackRate_;
    scratch_.resize(kChunkFrames * 2);
    while (pendingFrames_ >= 1) {
        // Rendering in chunks keeps scratch_ at a fixed size, two shorts per stereo frame: 10000
        // pending frames come out as 4096, 4096 and 1808.
        int frames = static_cast<int>(std::min<double>(pendingFrames_, kChunkFrames));
        alcRenderSamplesSOFT(device_, scratch_.data(), frames);
        if (keepRendered_) rendered_.insert(rendered_.end(), scratch_.begin(), scratch_.begin() + frames * 2);
        pendingFrames_ -= frames;
    }
}

}  // namespace gorge
