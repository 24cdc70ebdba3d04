/*
 * Moves the platform along its swing and tilts it towards the pivot, on top of the carrying done
 * by MovingObject. Each physics step does the carry check first, then advances the phase and
 * places the platform.
 */
#include "level/JinjaMove.h"

#include <cmath>

#include "platform/log.h"
#include "platform/time.h"

namespace gorge {

Vector2 JinjaMove::PathPoint(float phase, float r) {
    // The nested sine and cosine are what gives the flattened swing the stages were built around.
    return {r * std::sin(std::cos(phase)), r * std::cos(std::sin(phase)) - r};
}

void JinjaMove::Start() {
    // This Start replaces the base class's, so Init has to be called here for the carry check to
    // have its player.
    Init();
    if (!transform().parent()) {
        Log::Error("JinjaMove", "'" + name() + "' has no parent to swing under; it stays where it is");
    }
}

void JinjaMove::FixedUpdate() {
    // Comes before the parent test, so a platform without a pivot still carries the bike.
    MovingUpdate();
    Transform* pivot = transform().parent();
    if (!pivot) return;
    runningTime += Time::deltaTime() * speed;
    newPos = PathPoint(runningTime, radius);
    transform().setLocalPosition({newPos.x, newPos.y, 0});
    Vector3 towardsPivot = pivot->position() - transform().position();
    // A zero vector has no direction to face; it occurs when radius is 0.
    if (towardsPivot.sqrMagnitude() > 0) transform().setUp(towardsPivot);
}

GORGE_COMPONENT(JinjaMove) {
    t.Inherit<MovingObject>();
    t.Field("speed", &JinjaMove::speed);
    t.Field("radius", &JinjaMove::radius);
}

}  // namespace gorge
