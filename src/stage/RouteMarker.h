#pragma once
// One point of a stage's route: an empty object on the road's centre line, a child of the scene's
// "route" object, named by its place in riding order ("0", "1", ...). The marker alone is the
// line to follow; this component, when present, says how to ride from here on. Only the
// autopilot reads it; the player never sees it.

#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace gorge {

class RouteMarker final : public Behaviour {
public:
    float speed = 0;          // km/h to aim for from this marker on; 0 keeps the previous aim
    std::string action;       // "" ride, "jump" full throttle and straight, "wait" stop here
    float waitSeconds = 0;    // for "wait": how long to stand when nothing arrives sooner
    // For "wait": the moving thing to watch (a lift, a swinging seat), and when it has arrived: it
    // is heading for `cue` (a world point) and is within `cueDistance` metres of it.
    Ref<GameObject> waitFor;
    Vector3 cue;
    float cueDistance = 0;

    bool isJump() const { return action == "jump"; }
    bool isWait() const { return action == "wait"; }
};

}  // namespace gorge
