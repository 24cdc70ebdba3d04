#pragma once
// Rocks its object back and forth about one of its own axes ("x", "y" or "z", any letter case),
// four phases of just over a second each: slowing from `speed` degrees per physics step to rest,
// speeding up the other way, slowing again, speeding back. The swing per phase is about
// speed * (steps per second) / 2 degrees. Does not carry the bike.

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class JinjaMove2 : public Behaviour {
public:
    float timer = 0;     // seconds in the current phase
    float speed = 0.7f;  // peak degrees per physics step
    int phase = 0;       // 0..3
    std::string axis;    // scenes set it; anything but x, y or z rocks nothing

    void FixedUpdate() override;

    // This step's rotation in degrees for a phase, the phase's timer and the peak rate.
    static float StepAngle(int phase, float timer, float speed);
};

}  // namespace gorge
