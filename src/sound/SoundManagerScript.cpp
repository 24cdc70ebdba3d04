/*
 * Loads the stored volume and makes the sound sources at start, then plays each effect on a source
 * of its own, so that one does not cut off the other. Start() must run before either play method,
 * since it makes the sources they use.
 */
#include "sound/SoundManagerScript.h"

#include "sound/StoredVolume.h"
#include "sound/VolumeSlider.h"

namespace gorge {

GORGE_COMPONENT(SoundManagerScript) {
    t.Field("waterBurst", &SoundManagerScript::waterBurst);
    t.Field("fireCracker", &SoundManagerScript::fireCracker);
    t.Field("waterBurstSound", &SoundManagerScript::waterBurstSound);
    t.Field("fireCrackerSound", &SoundManagerScript::fireCrackerSound);
    t.Method("playWaterBurst", &SoundManagerScript::playWaterBurst);
    t.Method("playFireCracker", &SoundManagerScript::playFireCracker);
}

void SoundManagerScript::Start() {
    currVolume = StoredVolume::load();
    VolumeSlider::volumefloat = currVolume;
    waterBurstSound = makeSource();
    fireCrackerSound = makeSource();
    // Set last, so that a manager reached through `instance` already has its sources.
    instance = Ref<SoundManagerScript>(this);
}

SoundManagerScript& SoundManagerScript::Current() {
    if (!instance) throw NullReferenceError("the stage has no started SoundManagerScript");
    return *instance;
}

Ref<AudioSource> SoundManagerScript::makeSource() {
    auto& source = gameObject().AddComponent<AudioSource>();
    source.loop = false;
    source.playOnAwake = false;
    return Ref<AudioSource>(source);
}

void SoundManagerScript::play(AudioSource& source, const AssetPath& clip) {
    source.clip = clip;
    source.pitch = 1.0f;
    // Copied at each play, so a changed volume is picked up by the next effect.
    source.volume = currVolume;
    source.Play();
}

void SoundManagerScript::playWaterBurst() { play(*waterBurstSound, waterBurst); }

void SoundManagerScript::playFireCracker() { play(*fireCrackerSound, fireCracker); }

}  // namespace gorge
