#pragma once
// Audio on OpenAL Soft, on the default output device or on a loopback device that the module
// renders frame by frame: a recorded run keeps what it renders, tests check the real OpenAL path
// against NullAudio with it.
// The OpenAL context is made with the first voice: OpenAL Soft gives each context 256 voices
// (8 MiB) whatever it is asked for, which a menu that plays nothing need not hold.

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace gorge {

class OpenAlAudio final : public AudioBackend {
public:
    enum class Output { Device, Loopback };
    // Null, with the reason in `why`, when that output cannot be opened. `loopbackRate` is the
    // loopback's mixing rate (frames per second); mixing cost grows with it.
    static std::unique_ptr<OpenAlAudio> open(Output output, std::string& why, int loopbackRate = 44100);

    // Keeps what the loopback renders from now on (interleaved 16-bit stereo at loopbackRate()).
    void keepRendered() { keepRendered_ = true; }
    const std::vector<short>& rendered() const { return rendered_; }
    // Has a voice been asked for, so that the context exists?
    bool isContextOpen() const { return context_ != nullptr; }
    int loopbackRate() const { return loopbackRate_; }
    ~OpenAlAudio() override;

    std::string describe() const override;
    Voice createVoice() override;
    void destroyVoice(Voice v) override;
    void start(Voice v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override;
    void stop(Voice v) override;
    void setParams(Voice v, const VoiceParams& p) override;
    VoiceState state(Voice v) const override;
    void setListener(Vector3 position, Vector3 forward, Vector3 up, float masterGain) override;
    void advance(float realSeconds) override;

private:
    OpenAlAudio(ALCdevice* device, std::vector<int> attributes, Output output, int loopbackRate);
    // Makes the context on first use and gives it the listener set so far; false if it cannot.
    bool ensureContext();
    void applyListener();
    unsigned buffer(const std::shared_ptr<const AudioClip>& clip);
    unsigned source(Voice v) const;

    ALCdevice* device_;
    std::vector<int> attributes_;  // the context's, 0-terminated
    ALCcontext* context_ = nullptr;
    bool contextFailed_ = false;
    struct Listener {
        Vector3 position, forward = Vector3::forward(), up = Vector3::up();
        float gain = 1;
    } listener_;
    Output output_;
    std::vector<unsigned> sources_;  // 0 = free slot
    struct Buffer {
        std::shared_ptr<const AudioClip> clip;
        unsigned id = 0;
    };
    std::map<const AudioClip*, Buffer> buffers_;
    std::vector<short> scratch_;  // loopback output, discarded unless kept
    std::vector<short> rendered_;
    bool keepRendered_ = false;
    int loopbackRate_;
    double pendingFrames_ = 0;
};

}  // namespace gorge
