#pragma once
// Audio without a device: voices keep time from the frames, so that playing, looping and the end
// of a clip behave as on a device, silently and the same in every run.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace gorge {

class NullAudio final : public AudioBackend {
public:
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
