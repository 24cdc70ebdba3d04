#include "app/sim/AutopilotDriver.h"

#include <string>

#include "platform/time.h"
#include "stage/RouteMarker.h"

namespace gorge::sim {

std::vector<RoutePoint> AutopilotDriver::ReadRoute() {
    std::vector<RoutePoint> route;
    for (int i = 0;; ++i) {
        Ref<GameObject> m = GameObject::Find("route/" + std::to_string(i));
        if (!m) break;
        RoutePoint p;
        p.position = m->transform().position();
        if (Ref<RouteMarker> r = m->GetComponent<RouteMarker>()) {
            p.speed = r->speed;
            p.waitSeconds = r->waitSeconds;
            if (r->isJump()) p.action = RoutePoint::Action::Jump;
            if (r->isWait()) p.action = RoutePoint::Action::Wait;
        }
        route.push_back(p);
    }
    return route;
}

void AutopilotDriver::Start() {
    outsideControls = GetComponent<controlHub>();
    if (Ref<GameObject> b = GameObject::Find("rigid_bike")) bike_ = b->GetComponent<BikeController>();
    if (pilot) *pilot = AutopilotPilot(ReadRoute(), pilot->restarts());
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
    view.frontGrounded = bike_->coll_frontWheel && bike_->coll_frontWheel->isGrounded();
    view.rearGrounded = bike_->coll_rearWheel && bike_->coll_rearWheel->isGrounded();
    view.crashed = bike_->crashed;
    PilotCommands c = pilot->Step(view, Time::fixedDeltaTime());
    controlHub& hub = *outsideControls;
    hub.Vertical = c.vertical;
    hub.Horizontal = c.horizontal;
    hub.VerticalMassShift = c.verticalMassShift;
    hub.rearBrakeOn = c.rearBrake;
    hub.restartBike = c.restart;
}

}  // namespace gorge::sim
