/*
 * Keeps one process-wide master volume and enters a listener in the AudioSystem while it is
 * enabled.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "platform/audio.h"

namespace gorge {

namespace {
float masterVolume = 1;
}

float AudioListener::volume() { return masterVolume; }
// A NaN or infinity keeps the old volume; 1.5 becomes 1.
void AudioListener::setVolume(float v) { masterVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : masterVolume; }

void AudioListener::OnEnable() {
    if (auto* a = AudioSystem::instance()) a->addListener(*this);
}

void AudioListener::OnDisable() {
    if (auto* a = AudioSystem::instance()) a->removeListener(*this);
}

GORGE_COMPONENT(AudioListener) {}

}  // namespace gorge
