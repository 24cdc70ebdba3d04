/*
 * Loads the stored volume into the slider at start; saveVolume() takes the slider's value and
 * writes it back to storage.
 */
#include "sound/VolumeSlider.h"

#include "sound/StoredVolume.h"

namespace gorge {

GORGE_COMPONENT(VolumeSlider) {
    t.Field("volume", &VolumeSlider::volume);
    t.Method("saveVolume", &VolumeSlider::saveVolume);
}

void VolumeSlider::Start() {
    volumefloat = StoredVolume::load();
    volume->setValue(volumefloat);
}

void VolumeSlider::saveVolume() {
    volumefloat = volume->value;
    StoredVolume::save(volumefloat);
}

}  // namespace gorge
