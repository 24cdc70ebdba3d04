/*
 * Forwards backend calls to a device that createVoice opens through backend(). Until then they
 * change nothing, apart from setListener, which remembers its values. OpenAL is tried once; if it
 * fails, NullAudio takes its place for good, so a caller gets a working backend either way.
 */
#include "engine/audio/DeviceOnFirstVoice.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/OpenAlAudio.h"
#include "platform/log.h"

namespace gorge {

AudioBackend& DeviceOnFirstVoice::backend() {
    if (device_) return *device_;
    std::string why;
    if ((device_ = OpenAlAudio::open(OpenAlAudio::Output::Device, why))) {
        AudioSystem::ReportOnce(LogLevel::Info, "sound on " + device_->describe());
    } else {
        AudioSystem::ReportOnce(LogLevel::Warning, why + "; the game runs without sound");
        device_ = std::make_unique<NullAudio>();
    }
    // The listener may have been set many times before the first voice. Without this replay, a
    // sound started now would be heard from the device's default position until the next
    // setListener.
    device_->setListener(listener_.position, listener_.forward, listener_.up, listener_.gain);
    return *device_;
}

std::string DeviceOnFirstVoice::describe() const {
    return device_ ? device_->describe() : "OpenAL device (not opened yet)";
}

// No voice exists before the device: until then, there is nothing to change.
void DeviceOnFirstVoice::destroyVoice(Voice v) {
    if (device_) device_->destroyVoice(v);
}

void DeviceOnFirstVoice::start(Voice v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) {
    if (device_) device_->start(v, clip, p);
}

void DeviceOnFirstVoice::stop(Voice v) {
    if (device_) device_->stop(v);
}

void DeviceOnFirstVoice::setParams(Voice v, const VoiceParams& p) {
    if (device_) device_->setParams(v, p);
}

// Asking about a voice must not cost the opening, so an unopened device answers with a default
// state.
VoiceState DeviceOnFirstVoice::state(Voice v) const { return device_ ? device_->state(v) : VoiceState{}; }

void DeviceOnFirstVoice::setListener(Vector3 position, Vector3 forward, Vector3 up, float masterGain) {
    listener_ = {position, forward, up, masterGain};
    if (device_) device_->setListener(position, forward, up, masterGain);
}

void DeviceOnFirstVoice::advance(float realSeconds) {
    if (device_) device_->advance(realSeconds);
}

}  // namespace gorge
