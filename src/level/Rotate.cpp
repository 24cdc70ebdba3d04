/*
 * Turns the object by speed times the step time, so 90 degrees per second over a 0.02 second step
 * gives 1.8 degrees.
 */
#include "level/Rotate.h"

#include "platform/time.h"

namespace gorge {

void Rotate::FixedUpdate() {
    float a = speed * Time::deltaTime();
    if (axis == "y") transform().Rotate({0, a, 0});
    if (axis == "x") transform().Rotate({a, 0, 0});
    if (axis == "z") transform().Rotate({0, 0, a});
}

GORGE_COMPONENT(Rotate) {
    t.Field("speed", &Rotate::speed);
    t.Field("axis", &Rotate::axis);
}

}  // namespace gorge
