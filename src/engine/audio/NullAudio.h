#pragma once
// Audio without a device, for runs nobody listens to (headless, or no sound card): voices keep
// time from the frames without mixing a sample, so that playing, looping, pitch and the end of a
// clip come out as on OpenAL's loopback, silently and the same in every run.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace gorge {

class NullAudio final : public AudioBackend {
public:
    // OpenAL Soft's default number of sources: a scene that runs out of voices there does here too.
    static constexpr int kMaxVoices = 256;

    std::string describe() const override { return "null"; }
    Voice createVoice() override;
    void destroyVoice(Voice v) override;
    void start(Voice v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override;
    void stop(Voice v) override;
    void setParams(Voice v, const VoiceParams& p) override;
    VoiceState state(Voice v) const override;
    void setListener(Vector3, Vector3, Vector3, float) override {}
    void advance(float realSeconds) override;

private:
    struct Slot {
        bool used = false;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        bool playing = false;
        double offset = 0;  // seconds into the clip
    };
    Slot* slot(Voice v);
    const Slot* slot(Voice v) const;
    std::vector<Slot> slots_;
};

}  // namespace gorge
