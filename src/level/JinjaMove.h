#pragma once
// A swinging platform that carries the bike: it hangs under its parent (the pivot), swings along a
// pendulum-like curve in the pivot's x/y plane and always faces the pivot. The carry check runs in
// every physics step as well as after every frame.
//
// Path: (radius * sin(cos p), radius * cos(sin p) - radius, 0) for phase p = speed * time: from
// (0.84 r, 0) through (0, -0.46 r) to (-0.84 r, 0) and back, one swing in 2 pi / speed seconds.

#include "level/MovingObject.h"
#include "platform/math.h"

namespace gorge {

class JinjaMove : public MovingObject {
public:
    float speed = 0;   // phase rate, radians per second
    float radius = 0;  // world units
    float runningTime = 0;
    Vector2 newPos;

    void Start() override;
    void FixedUpdate() override;

    // The local position on the path at a phase (radians).
    static Vector2 PathPoint(float phase, float radius);
};

}  // namespace gorge
