#pragma once
// The autopilot's driving decisions, kept apart from the scene so that each one can be tested on
// made-up states: given what the bike shows this physics step and the route ahead, which commands
// a player would hold now. It never moves the bike itself.

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace gorge::sim {

struct RoutePoint {
    enum class Action { Ride, Jump, Wait };
    Vector3 position;
    float speed = 0;  // km/h to aim for from here on; 0 keeps the aim
    Action action = Action::Ride;
    float waitSeconds = 0;
    // For Wait, when the marker watches a moving thing: it has arrived once it heads for `cue`
    // and is within `cueDistance` metres of it.
    bool watches = false;
    Vector3 cue{0, 0, 0};
    float cueDistance = 0;
};

// What the bike shows: angles are local Euler degrees as the engine reads them (0..360).
struct BikeView {
    Vector3 position;
    float yaw = 0, pitch = 0, roll = 0;
    float speed = 0;  // km/h
    bool frontGrounded = true, rearGrounded = true;
    bool crashed = false;
};

// The commands a player has: throttle or brake, steering, the rider's fore-and-aft lean, the rear
// brake and the restart.
struct PilotCommands {
    float vertical = 0;
    float horizontal = 0;
    float verticalMassShift = 0;
    bool rearBrake = false;
    bool restart = false;
};

class AutopilotPilot {
public:
    static constexpr float kCruise = 38;          // km/h when no marker says otherwise
    static constexpr float kRestartDelay = 1.0f;  // seconds lying down before asking to restart

    explicit AutopilotPilot(std::vector<RoutePoint> route = {}, int restarts = 0);

    // `watched`: where the thing that the marker last passed watches is now, if it watches one.
    PilotCommands Step(const BikeView& bike, float dt, std::optional<Vector3> watched = std::nullopt);
    size_t marker() const { return index_; }
    int restarts() const { return restarts_; }
    const std::vector<RoutePoint>& route() const { return route_; }

    // Signed degrees from `from` to `to`, in -180..180.
    static float DeltaAngle(float from, float to);
    // The yaw in degrees that faces from `a` towards `b` (0 = +z, 90 = +x).
    static float YawTowards(Vector3 a, Vector3 b);

private:
    void advance(Vector3 at);
    float alongSegment(size_t from, Vector3 at) const;  // 0 at marker `from`, 1 at the next
    Vector3 lookAhead(Vector3 at, float distance) const;
    float aimSpeed() const;
    float bendAhead(float distance) const;  // the largest turn of the route in the next metres
    float roadClimb() const;                // degrees the road climbs under the bike
    bool waitIsOver(const RoutePoint& here, float speed, std::optional<Vector3> watched, float dt);

    std::vector<RoutePoint> route_;
    size_t index_ = 0;        // the marker last passed
    float crashedFor_ = 0;
    float waitedFor_ = 0;
    size_t waitedAt_ = static_cast<size_t>(-1);  // the wait marker already served
    // The watched thing's distance to its cue a step ago; none yet at a new wait, so no heading.
    float cueWas_ = std::numeric_limits<float>::quiet_NaN();
    int restartSteps_ = 0;
    int restarts_ = 0;
};

}  // namespace gorge::sim
