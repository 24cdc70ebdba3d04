#include "app/sim/AutopilotPilot.h"

#include <algorithm>
#include <cmath>

namespace gorge::sim {

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr int kRestartHold = 3;          // physics steps the restart stays pressed
constexpr float kFullSteerError = 25;    // degrees off the line that ask for full lock
constexpr float kWheelie = -12;          // pitch (nose up is negative) where the rider leans forward
constexpr float kSlowBend = 20;          // degrees of turn ahead from which the bike slows down
constexpr float kSlowest = 18;           // km/h through the sharpest bend
constexpr float kRearBrakeStop = 8;      // km/h above which a wait brakes with the rear wheel too
constexpr float kStopCreep = 4;          // km/h the bike reaches a wait marker at
constexpr float kStopEase = 5;           // km/h more per metre still to go to it
constexpr float kCueWindow = 0.5f;       // share of a cue's distance in which a start still meets the thing
// The accelerate button's throttle. Above 0.9 the bike's power mode throws the weight back: a
// wheelie on the flat, and up a kicker a climb so steep that the bike loses the speed of its run-up.
constexpr float kFullThrottle = 0.8f;

float flatDistance(Vector3 a, Vector3 b) { return std::hypot(b.x - a.x, b.z - a.z); }
// Degrees the road climbs from `a` to `b` (negative downhill).
float climb(Vector3 a, Vector3 b) { return std::atan2(b.y - a.y, std::max(flatDistance(a, b), 1e-3f)) * kRadToDeg; }
float signedAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

}  // namespace

AutopilotPilot::AutopilotPilot(std::vector<RoutePoint> route, int restarts)
    : route_(std::move(route)), restarts_(restarts) {}

float AutopilotPilot::DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

float AutopilotPilot::YawTowards(Vector3 a, Vector3 b) { return std::atan2(b.x - a.x, b.z - a.z) * kRadToDeg; }

float AutopilotPilot::alongSegment(size_t from, Vector3 at) const {
    Vector3 a = route_[from].position, b = route_[from + 1].position;
    float sx = b.x - a.x, sz = b.z - a.z;
    return ((at.x - a.x) * sx + (at.z - a.z) * sz) / std::max(sx * sx + sz * sz, 1e-6f);
}

void AutopilotPilot::advance(Vector3 at) {
    // A marker counts as passed once the bike is beyond the line through it square to the route,
    // so a bike that rides wide of a marker still moves on.
    while (index_ + 1 < route_.size() && alongSegment(index_, at) >= 1) ++index_;
    // A bike knocked back behind the marker it had passed aims for that one again, not past it.
    while (index_ > 0 && alongSegment(index_ - 1, at) < 1) --index_;
}

Vector3 AutopilotPilot::lookAhead(Vector3 at, float distance) const {
    for (size_t j = index_ + 1; j < route_.size(); ++j)
        if (flatDistance(at, route_[j].position) >= distance) return route_[j].position;
    return route_.back().position;
}

float AutopilotPilot::aimSpeed() const {
    for (size_t j = index_ + 1; j-- > 0;)
        if (route_[j].speed > 0) return route_[j].speed;
    return kCruise;
}

float AutopilotPilot::roadClimb() const {
    // The steeper of this segment and the next: the front wheel is on a kicker before the bike's
    // middle passes the marker at its foot.
    float most = climb(route_[index_].position, route_[index_ + 1].position);
    if (index_ + 2 < route_.size()) most = std::max(most, climb(route_[index_ + 1].position, route_[index_ + 2].position));
    return most;
}

float AutopilotPilot::bendAhead(float distance) const {
    if (index_ + 1 >= route_.size()) return 0;
    float start = YawTowards(route_[index_].position, route_[index_ + 1].position);
    float travelled = 0, most = 0;
    for (size_t j = index_ + 1; j + 1 < route_.size() && travelled < distance; ++j) {
        travelled += flatDistance(route_[j].position, route_[j + 1].position);
        most = std::max(most, std::abs(DeltaAngle(start, YawTowards(route_[j].position, route_[j + 1].position))));
    }
    return most;
}

bool AutopilotPilot::waitIsOver(const RoutePoint& here, float speed, std::optional<Vector3> watched, float dt) {
    if (speed <= 1) waitedFor_ += dt;
    bool cued = false;
    if (here.watches && watched) {
        // Heading for the cue, not leaving it: a lift passes the same height going up and down.
        // Nearer than the window, it is too late to meet it: wait for its next pass.
        float d = (*watched - here.cue).magnitude();
        cued = d <= here.cueDistance && d >= here.cueDistance * (1 - kCueWindow) && d < cueWas_;
        cueWas_ = d;
    }
    // Off from (nearly) a stand, so the ride to the moving thing takes the time its cue allows for.
    return (cued && speed <= kStopCreep + 1) || waitedFor_ >= here.waitSeconds;
}

PilotCommands AutopilotPilot::Step(const BikeView& bike, float dt, std::optional<Vector3> watched) {
    PilotCommands c;
    if (restartSteps_ > 0) {
        --restartSteps_;
        c.restart = true;
        return c;
    }
    if (bike.crashed) {
        // Let go of everything, as a player does while the rider tumbles, then restart from here.
        crashedFor_ += dt;
        if (crashedFor_ < kRestartDelay) return c;
        crashedFor_ = 0;
        restartSteps_ = kRestartHold - 1;
        ++restarts_;
        c.restart = true;
        return c;
    }
    crashedFor_ = 0;
    if (route_.empty()) return c;
    advance(bike.position);
    const RoutePoint& here = route_[index_];
    if (index_ + 1 >= route_.size()) {
        // Past the last marker: the goal is behind, stop.
        c.vertical = bike.speed > 1 ? -1 : 0;
        c.rearBrake = true;
        return c;
    }
    if (here.action == RoutePoint::Action::Wait && waitedAt_ != index_) {
        // Stand on the front brake, which holds the bike upright at a stop; a rear brake held at
        // a stop lets the rear wheel slide out and the bike topple.
        c.vertical = -1;
        c.rearBrake = bike.speed > kRearBrakeStop;
        if (waitIsOver(here, bike.speed, watched, dt)) {
            waitedAt_ = index_;
            waitedFor_ = 0;
            cueWas_ = std::numeric_limits<float>::quiet_NaN();
        }
        return c;
    }
    if (here.action == RoutePoint::Action::Jump) {
        // Flat out and straight from the run-up's last marker on; the nose is still minded below.
        c.vertical = kFullThrottle;
    } else {
        float reach = std::max(4.0f, bike.speed / 3.6f * 0.5f + 3);
        float error = DeltaAngle(bike.yaw, YawTowards(bike.position, lookAhead(bike.position, reach)));
        c.horizontal = std::clamp(error / kFullSteerError, -1.0f, 1.0f);

        float aim = aimSpeed();
        float bend = bendAhead(20);
        if (bend > kSlowBend) aim = std::min(aim, std::max(kSlowest, kCruise - (bend - kSlowBend) * 0.5f));
        // Ease down towards a wait, so the bike stands on its spot and not a bike length past it.
        if (const RoutePoint& next = route_[index_ + 1]; next.action == RoutePoint::Action::Wait)
            aim = std::min(aim, kStopCreep + kStopEase * flatDistance(bike.position, next.position));
        c.vertical = std::clamp((aim - bike.speed) / 6, -1.0f, kFullThrottle);
        c.rearBrake = bike.speed > aim + 8;
    }

    // Nose up against the road, not the horizon: on a kicker the bike is meant to point up.
    const float pitch = signedAngle(bike.pitch) + roadClimb();
    const bool airborne = !bike.frontGrounded && !bike.rearGrounded;
    if (airborne) {
        // Level the bike for the landing: lean against the nose's swing.
        c.verticalMassShift = std::clamp(-pitch / 20, -1.0f, 1.0f);
    } else if (pitch < kWheelie) {
        // Front wheel climbing: ease off and lean over the bars before it loops.
        c.verticalMassShift = 1;
        c.vertical = std::min(c.vertical, 0.3f);
    }
    return c;
}

}  // namespace gorge::sim
