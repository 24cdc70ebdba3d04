#include "stage/WindSway.h"

#include <cmath>

#include "platform/reflect.h"
#include "platform/time.h"

namespace gorge {

void WindSway::Start() { rest_ = transform().localRotation(); }

float WindSway::AngleAt(float t) const {
    const float w = 2 * kPi * frequency;
    // A gust is a slow swell that widens the sway for a few seconds at a time.
    float swell = 0.5f + 0.5f * std::sin(0.23f * w * (t + phase) + 1.7f);
    return amplitude * (1 + gust * swell * swell) * std::sin(w * (t + phase)) +
           0.25f * amplitude * std::sin(2.7f * w * (t + phase) + 0.4f);
}

void WindSway::Update() {
    transform().setLocalRotation(rest_ * Quaternion::AngleAxis(AngleAt(Time::time()), axis));
}

GORGE_COMPONENT(WindSway) {
    t.Field("axis", &WindSway::axis);
    t.Field("amplitude", &WindSway::amplitude);
    t.Field("frequency", &WindSway::frequency);
    t.Field("phase", &WindSway::phase);
    t.Field("gust", &WindSway::gust);
}

}  // namespace gorge
