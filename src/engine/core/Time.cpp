/*
 * Answers clock queries from one shared TimeState. deltaTime and time switch to the fixed clock
 * while inFixedStep is set, so the same code reads fitting values in both kinds of step. The
 * setters ignore values that are out of range or not finite and keep the old one.
 */
#include <cmath>

#include "engine/core/TimeState.h"
#include "platform/time.h"

namespace gorge {

TimeState& TimeState::get() {
    static TimeState state;
    return state;
}

void TimeState::reset() { *this = TimeState{}; }

namespace Time {
float deltaTime() {
    auto& t = TimeState::get();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float time() {
    auto& t = TimeState::get();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float fixedDeltaTime() { return TimeState::get().fixedDeltaTime; }
void setFixedDeltaTime(float s) {
    if (std::isfinite(s) && s > 0.0001f) TimeState::get().fixedDeltaTime = s;
}
float fixedTime() { return static_cast<float>(TimeState::get().fixedTime); }
float maximumDeltaTime() { return TimeState::get().maximumDeltaTime; }
void setMaximumDeltaTime(float s) {
    if (std::isfinite(s) && s > 0) TimeState::get().maximumDeltaTime = s;
}
float timeScale() { return TimeState::get().timeScale; }
void setTimeScale(float s) {
    // Unlike the two setters above, this one accepts zero.
    if (std::isfinite(s) && s >= 0) TimeState::get().timeScale = s;
}
float unscaledTime() { return static_cast<float>(TimeState::get().unscaledTime); }
float unscaledDeltaTime() { return TimeState::get().unscaledDeltaTime; }
int frameCount() { return TimeState::get().frameCount; }
bool inFixedTimeStep() { return TimeState::get().inFixedStep; }
// Tells how far the clock has moved from the last fixed step towards the next, clamped to 0 to 1.
// With a step of 0.02, fixedTime 1.00 and time 1.005 the result is 0.25.
float fixedStepFraction() {
    auto& t = TimeState::get();
    if (t.fixedDeltaTime <= 0) return 1;
    float f = static_cast<float>((t.time - t.fixedTime) / t.fixedDeltaTime);
    return f < 0 ? 0 : (f > 1 ? 1 : f);
}
}  // namespace Time

}  // namespace gorge
