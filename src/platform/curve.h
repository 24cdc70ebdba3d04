#pragma once
// Keyframed curve: cubic Hermite between keys, the end values held beyond the first and last key.

#include <vector>

namespace gorge {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    void setKeys(std::vector<Keyframe> keys);
    void AddKey(Keyframe k);
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace gorge
