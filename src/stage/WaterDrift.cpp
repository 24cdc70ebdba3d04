/*
 * Places the object at its starting position plus an offset that depends only on game time, so
 * errors never build up.
 */
#include "stage/WaterDrift.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect.h"
#include "platform/time.h"

namespace gorge {

void WaterDrift::Start() { rest_ = transform().localPosition(); }

Vector3 WaterDrift::OffsetAt(float t) const {
    // The floor of 0.1 keeps a period of 0 from dividing by zero.
    const float w = 2 * kPi / std::max(0.1f, period);
    return {drift.x * std::sin(w * t), bob * std::sin(2 * w * t + 0.8f), drift.y * std::cos(w * t * 0.8f)};
}

void WaterDrift::Update() { transform().setLocalPosition(rest_ + OffsetAt(Time::time())); }

GORGE_COMPONENT(WaterDrift) {
    t.Field("drift", &WaterDrift::drift);
    t.Field("bob", &WaterDrift::bob);
    t.Field("period", &WaterDrift::period);
}

}  // namespace gorge
