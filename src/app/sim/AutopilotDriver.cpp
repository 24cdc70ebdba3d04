/*
 * Start looks up the control record and the bike, then replaces the pilot with a new one built
 * from the scene's markers, carrying over only the restart count. FixedUpdate packs the bike's
 * state into a BikeView, passes it to Step and copies the returned commands to the control record.
 * watched_ runs parallel to the route, so the pilot's marker index also finds the object to watch.
 */
#include "app/sim/AutopilotDriver.h"

#include <string>

#include "platform/time.h"
#include "stage/RouteMarker.h"

namespace gorge::sim {

std::vector<RoutePoint> AutopilotDriver::readRoute() {
    std::vector<RoutePoint> route;
    watched_.clear();
    for (int i = 0;; ++i) {
        Ref<GameObject> m = GameObject::Find("route/" + std::to_string(i));
        // The first missing number ends the route: with "0", "1" and "3" in the scene, only two
        // markers are read.
        if (!m) break;
        RoutePoint p;
        p.position = m->transform().position();
        Ref<GameObject> watched;
        if (Ref<RouteMarker> r = m->GetComponent<RouteMarker>()) {
            p.speed = r->speed;
            p.waitSeconds = r->waitSeconds;
            if (r->isJump()) p.action = RoutePoint::Action::Jump;
            if (r->isWait()) p.action = RoutePoint::Action::Wait;
            watched = r->waitFor;
            p.watches = static_cast<bool>(watched);
            p.cue = r->cue;
            p.cueDistance = r->cueDistance;
        }
        route.push_back(p);
        // Added even when empty, or later entries would belong to the wrong markers.
        watched_.push_back(watched);
    }
    return route;
}

void AutopilotDriver::Start() {
    outsideControls = GetComponent<controlHub>();
    if (Ref<GameObject> b = GameObject::Find("rigid_bike")) bike_ = b->GetComponent<BikeController>();
    if (pilot) *pilot = AutopilotPilot(readRoute(), pilot->restarts());
}

void AutopilotDriver::FixedUpdate() {
    if (!pilot || !outsideControls || !bike_) return;
    const Transform& t = bike_->transform();
    Vector3 angles = t.localEulerAngles();
    BikeView view;
    view.position = t.position();
    view.pitch = angles.x;
    view.yaw = angles.y;
    view.roll = angles.z;
    view.speed = bike_->bikeSpeed;
    // A wheel without a collider counts as off the ground.
    view.frontGrounded = bike_->coll_frontWheel && bike_->coll_frontWheel->isGrounded();
    view.rearGrounded = bike_->coll_rearWheel && bike_->coll_rearWheel->isGrounded();
    view.crashed = bike_->crashed;
    std::optional<Vector3> watched;
    // Looked up in every step because the object can move; without one the pilot gets no position
    // and its wait ends by time alone.
    if (size_t i = pilot->marker(); i < watched_.size() && watched_[i]) watched = watched_[i]->transform().position();
    PilotCommands c = pilot->Step(view, Time::fixedDeltaTime(), watched);
    controlHub& hub = *outsideControls;
    hub.Vertical = c.vertical;
    hub.Horizontal = c.horizontal;
    hub.VerticalMassShift = c.verticalMassShift;
    hub.rearBrakeOn = c.rearBrake;
    hub.restartBike = c.restart;
}

}  // namespace gorge::sim
