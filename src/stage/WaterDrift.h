#pragma once
// The gentle motion of a water surface: the object drifts around its place on a slow loop and
// rises and falls a little. A ripple layer laid over the water with a different drift makes the
// surface shimmer without moving a single vertex.

#include "platform/math.h"
#include "platform/object.h"

namespace gorge {

class WaterDrift final : public Behaviour {
public:
    Vector2 drift{0.4f, 0.25f};   // metres of travel along x and z
    float bob = 0.03f;            // metres up and down
    float period = 7.0f;          // seconds per loop

    void Start() override;
    void Update() override;

    // Offset from the resting place at game time `t`.
    Vector3 OffsetAt(float t) const;

private:
    Vector3 rest_;
};

}  // namespace gorge
