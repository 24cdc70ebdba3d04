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

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (auto* a = audio()) a->release(*this);
}

AudioSource::~AudioSource() {
    if (auto* a = audio()) a->release(*this);
}

GORGE_COMPONENT(AudioSource) {
    t.field("clip", &AudioSource::clip);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("pitch", &AudioSource::pitch);
    t.field("volume", &AudioSource::volume);
    t.field("mute", &AudioSource::mute);
    t.field("spatialBlend", &AudioSource::spatialBlend);
    t.method("Play", &AudioSource::Play);
    t.method("Stop", &AudioSource::Stop);
    t.method("PlayOneShot", &AudioSource::PlayOneShotPath);
}

}  // namespace gorge
