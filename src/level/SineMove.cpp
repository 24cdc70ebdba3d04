/*
 * Adds a displacement to the object's position each frame, computed from a parameter that runs up
 * and then down again.
 */
#include "level/SineMove.h"

#include <cmath>

#include "level/AxisName.h"
#include "platform/time.h"

namespace gorge {

void SineMove::Update() {
    if (runningTime >= length) {
        // Subtracting length, rather than zeroing, carries the overshoot into the next leg.
        runningTime -= length;
        toggle = !toggle;
    }
    runningTime += speed * Time::deltaTime();
    // With length 10 and runningTime 3 this gives 3 on the first leg and 7 on the way back. The
    // way back thus goes through the displacements in reverse order, and the opposite sign below
    // undoes them.
    graph_x = toggle ? runningTime : length - runningTime;
    float s = radius * std::sin(graph_x);
    float c = radius * std::cos(graph_x);
    std::string lower = LowerAxisName(axis);
    if (lower == "x") newPos = {graph_x, 0, s};
    else if (lower == "y") newPos = {s, graph_x, 0};
    else if (lower == "zx") newPos = {s, 0, graph_x};
    else if (lower == "zy") newPos = {0, s, graph_x};
    else if (lower == "tornado") newPos = {s, c, graph_x};
    Vector3 p = transform().position();
    transform().setPosition(toggle ? p - newPos : p + newPos);
}

GORGE_COMPONENT(SineMove) {
    t.Field("speed", &SineMove::speed);
    t.Field("radius", &SineMove::radius);
    t.Field("length", &SineMove::length);
    t.Field("axis", &SineMove::axis);
    t.Field("runningTime", &SineMove::runningTime);
    t.Field("toggle", &SineMove::toggle);
}

}  // namespace gorge
