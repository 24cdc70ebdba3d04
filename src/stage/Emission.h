#pragma once
// Switching a particle system's emission on and off, as the goal and the water do. Switching on
// an emitter that already emits leaves it alone, so a lit firework does not burst again.

#include "platform/particles.h"

namespace gorge::Emission {

inline void Set(ParticleSystem& system, bool on) {
    if (!on) system.Stop();
    else if (!system.isEmitting()) system.Play();
}

}  // namespace gorge::Emission
