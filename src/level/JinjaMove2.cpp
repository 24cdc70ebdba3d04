/*
 * Rocks an object by adding a small turn in each physics step; a timer picks the phase and
 * StepAngle gives the size and sign of the turn.
 */
#include "level/JinjaMove2.h"

#include "level/AxisName.h"
#include "platform/time.h"

namespace gorge {

// The phases join without a jump: with s = 0.7 the rate goes 0.7 to 0, 0 to -0.7, -0.7 to 0, then
// 0 to 0.7.
float JinjaMove2::StepAngle(int phase, float t, float s) {
    switch (phase) {
        case 0: return s * (1 - t);
        case 1: return -(s * t);
        case 2: return -(s * (1 - t));
        default: return s * t;
    }
}

void JinjaMove2::FixedUpdate() {
    timer += Time::deltaTime();
    if (timer > 1.0f) {
        // Resetting before StepAngle is called keeps its t within 0 to 1.
        timer = 0;
        phase = (phase + 1) % 4;
    }
    float a = StepAngle(phase, timer, speed);
    std::string lower = LowerAxisName(axis);
    if (lower == "z") transform().Rotate({0, 0, a});
    else if (lower == "y") transform().Rotate({0, a, 0});
    else if (lower == "x") transform().Rotate({a, 0, 0});
}

GORGE_COMPONENT(JinjaMove2) {
    t.Field("speed", &JinjaMove2::speed);
    t.Field("axis", &JinjaMove2::axis);
    t.Field("timer", &JinjaMove2::timer);
    t.Field("phase", &JinjaMove2::phase);
}

}  // namespace gorge
