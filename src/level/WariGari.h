#pragma once
// Swings its object back and forth along one world axis ("x", "y" or "z", any letter case) in
// every physics step, by length * cos(phase) per step: it starts at the centre of the swing at its
// peak rate towards +axis. The amplitude, about length / (speed * step), depends on the step rate.
// An unknown axis never moves.

#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class WariGari : public Behaviour {
public:
    float speed = 0;   // phase rate, radians per second
    float length = 0;  // displacement per physics step at the peak
    std::string axis;
    float runningTime = 0;
    Vector3 newPos;

    void FixedUpdate() override;
};

}  // namespace gorge
