/*
 * Turns a component's calls and lifecycle events into requests to the current AudioSystem, which
 * holds the voices; without a system they have no effect. Starting a sound needs an active object
 * and an enabled component, while stopping and releasing are not gated.
 */
#include "engine/audio/AudioSystem.h"
#include "platform/audio.h"

namespace gorge {

namespace {
AudioSystem* audio() { return AudioSystem::instance(); }
}  // namespace

void AudioSource::Play() {
    if (!gameObject().activeInHierarchy() || !enabled()) return;  // a disabled source stays silent
    if (auto* a = audio()) a->play(*this);
}

void AudioSource::Stop() {
    if (auto* a = audio()) a->stop(*this);
}

void AudioSource::PlayOneShot(const AssetPath& oneShotClip, float volumeScale) {
    if (!gameObject().activeInHierarchy() || !enabled()) return;
    if (auto* a = audio()) a->playOneShot(*this, oneShotClip, volumeScale);
}

bool AudioSource::isPlaying() const {
    auto* a = audio();
    return a && a->isPlaying(*this);
}

// A source that is enabled again starts its clip from the beginning, since OnDisable stopped it.
void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (auto* a = audio()) a->release(*this);
}

// Covers a source whose OnDestroy did not run: AudioSystem keys its voices by this address and
// dereferences it in lateUpdate. A second release finds no entry and returns.
AudioSource::~AudioSource() {
    if (auto* a = audio()) a->release(*this);
}

GORGE_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("volume", &AudioSource::volume);
    t.Field("mute", &AudioSource::mute);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("PlayOneShot", &AudioSource::PlayOneShotPath);
}

}  // namespace gorge
