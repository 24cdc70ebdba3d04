#pragma once
// Shuttles its object, once per rendered frame, by a displacement that grows along the running
// parameter and wobbles sideways by a sine: one way while `toggle` is true, back the other way
// after. Axis names ("x", "y", "zx", "zy", "tornado") match in any letter case; an unknown one
// keeps the last displacement (none at first). The step is per frame, so the travel depends on
// the frame rate.

#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class SineMove : public Behaviour {
public:
    float speed = 0;   // running parameter per second
    float radius = 0;  // amplitude of the sine part
    float length = 0;  // the running parameter's range
    std::string axis;
    float runningTime = 0;
    bool toggle = true;
    float graph_x = 0;
    Vector3 newPos;

    void Update() override;
};

}  // namespace gorge
