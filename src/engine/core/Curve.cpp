/*
 * Evaluates a curve through keys sorted by time, holding the first and last values outside their
 * range. Both the constructor and AddKey go through setKeys, which keeps the order that the binary
 * search in Evaluate needs.
 */
#include <algorithm>

#include "platform/curve.h"

namespace gorge {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { setKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) { return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}}); }

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    // Stable, so keys with equal times keep the order they were given in.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

void AnimationCurve::AddKey(Keyframe k) {
    keys_.push_back(k);
    setKeys(std::move(keys_));
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (!(t > keys_.front().time)) return keys_.front().value;  // also NaN, which no key bounds
    if (t >= keys_.back().time) return keys_.back().value;
    // The returns above leave t between the first and last key, so `it` has a key before it and is
    // never the end.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float u = (t - a.time) / dt;
    float u2 = u * u, u3 = u2 * u;
    // Cubic Hermite with tangents in value per unit time.
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // Tangents are scaled by dt because u runs from 0 to 1. Keys (0, 0) and (2, 4) with slope 2
    // give 0.5 + 2 - 0.5 = 2 at t = 1.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace gorge
