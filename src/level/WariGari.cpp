/*
 * Treats a cosine as a velocity: each physics step advances the phase, then adds one offset to the
 * position.
 */
#include "level/WariGari.h"

#include <cmath>

#include "level/AxisName.h"
#include "platform/time.h"

namespace gorge {

void WariGari::FixedUpdate() {
    // Advanced before use, so the first step already has phase speed * deltaTime.
    runningTime += Time::deltaTime() * speed;
    float d = length * std::cos(runningTime);
    std::string lower = LowerAxisName(axis);
    if (lower == "x") newPos = {d, 0, 0};
    else if (lower == "y") newPos = {0, d, 0};
    else if (lower == "z") newPos = {0, 0, d};
    // Added to the current position, so moves made elsewhere are kept.
    transform().setPosition(transform().position() + newPos);
}

GORGE_COMPONENT(WariGari) {
    t.Field("speed", &WariGari::speed);
    t.Field("length", &WariGari::length);
    t.Field("axis", &WariGari::axis);
}

}  // namespace gorge
