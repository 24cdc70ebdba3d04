#pragma once
// The sound device, opened when the first voice is asked for: a screen that plays nothing (the
// menu) never opens it, and keeps what opening costs (OpenAL's output probe loads the sound
// server's client libraries, about 3 MiB, even where no device answers). When it does not open,
// that is said once and the voices keep their time on NullAudio, silently.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace gorge {

class DeviceOnFirstVoice final : public AudioBackend {
public:
    // "OpenAL device (not opened yet)" until the first voice, then what the device says.
    std::string describe() const override;
    Voice createVoice() override { return backend().createVoice(); }
    void destroyVoice(Voice v) override;
    void start(Voice v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override;
    void stop(Voice v) override;
    void setParams(Voice v, const VoiceParams& p) override;
    VoiceState state(Voice v) const override;
    void setListener(Vector3 position, Vector3 forward, Vector3 up, float masterGain) override;
    void advance(float realSeconds) override;

private:
    struct Listener {
        Vector3 position, forward = Vector3::forward(), up = Vector3::up();
        float gain = 1;
    };
    AudioBackend& backend();
    std::unique_ptr<AudioBackend> device_;
    Listener listener_;
};

}  // namespace gorge
