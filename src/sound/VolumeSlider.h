#pragma once
// Shows the stored master volume on a UI slider and stores it again when asked.
//
// Scene author: set `volume` to a slider with the range 0..1 and bind `saveVolume` to it (its
// onValueChanged, or a button beside it). A saved volume reaches the sounds when the next stage
// starts.

#include "platform/engine.h"
#include "platform/ui.h"

namespace gorge {

class VolumeSlider : public Behaviour {
public:
    // The volume as the slider last showed or saved it; survives scene loads.
    static inline float volumefloat = 0.5f;

    Ref<Slider> volume;

    void Start() override;
    void saveVolume();
};

}  // namespace gorge
