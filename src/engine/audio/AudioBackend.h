#pragma once
// A sound device as the audio module drives it: voices that each play one clip. Implemented on
// OpenAL Soft (OpenAlAudio) and without any device (NullAudio), with the same observable state.

#include <string>

#include "platform/audio.h"
#include "platform/math.h"

namespace gorge {

struct VoiceParams {
    bool loop = false;
    float pitch = 1;     // already clamped to 0..3
    float gain = 1;      // source volume (x one-shot scale), 0..1; the master volume is the listener's
    bool spatial = false;
    Vector3 position;    // world position, for spatial voices
};

// What a voice is doing, read back from the device; tests compare the two backends through it.
struct VoiceState {
    bool playing = false;
    bool loop = false;
    float pitch = 0;
    float gain = 0;
    float offsetSeconds = 0;  // position in the clip
};

// Real seconds of the longest frame a device that does not play in real time catches up on; a
// longer stall skips what it would have played.
constexpr float kLongestMixedFrame = 1.0f;

class AudioBackend {
public:
    using Voice = int;
    static constexpr Voice kNoVoice = -1;

    virtual ~AudioBackend() = default;
    // "OpenAL device 'name'", "OpenAL loopback" or "null".
    virtual std::string describe() const = 0;

    // kNoVoice when the device has no voice left.
    virtual Voice createVoice() = 0;
    virtual void destroyVoice(Voice v) = 0;
    // Starts `clip` from its beginning.
    virtual void start(Voice v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) = 0;
    virtual void stop(Voice v) = 0;
    virtual void setParams(Voice v, const VoiceParams& p) = 0;
    virtual VoiceState state(Voice v) const = 0;

    virtual void setListener(Vector3 position, Vector3 forward, Vector3 up, float masterGain) = 0;
    // Once per frame, after the parameters: devices that do not play in real time move on here.
    virtual void advance(float realSeconds) {}
};

}  // namespace gorge
