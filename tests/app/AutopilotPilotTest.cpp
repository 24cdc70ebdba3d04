// The autopilot's decisions on made-up bike states: which way it steers, when it throttles, brakes,
// leans and restarts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/sim/AutopilotPilot.h"

namespace {

using gorge::Vector3;
using gorge::sim::AutopilotPilot;
using gorge::sim::BikeView;
using gorge::sim::PilotCommands;
using gorge::sim::RoutePoint;
using Action = RoutePoint::Action;

constexpr float kStep = 0.02f;

// Markers every 6 m along +z, the first one `first` carrying the given speed and action.
std::vector<RoutePoint> straight(int count, float speed = 0, Action first = Action::Ride, float waitSeconds = 0) {
    std::vector<RoutePoint> r;
    for (int i = 0; i < count; ++i) r.push_back({{0, 0, 6.0f * static_cast<float>(i)}});
    r[0].speed = speed;
    r[0].action = first;
    r[0].waitSeconds = waitSeconds;
    return r;
}

// Straight for 12 m, then turning by `degrees` at every marker.
std::vector<RoutePoint> bend(float degrees) {
    std::vector<RoutePoint> r = straight(3);
    float yaw = 0;
    Vector3 at = r.back().position;
    for (int i = 0; i < 8; ++i) {
        yaw += degrees;
        at += Vector3{std::sin(yaw / 57.3f), 0, std::cos(yaw / 57.3f)} * 3;
        r.push_back({at});
    }
    return r;
}

// Straight, with a wait at the third marker (12 m).
std::vector<RoutePoint> waitAhead() {
    std::vector<RoutePoint> r = straight(6, 30);
    r[2].action = Action::Wait;
    r[2].waitSeconds = 1;
    return r;
}

// Markers every 6 m along +z up a road that climbs by `degrees`, as on a kicker ridden flat out.
std::vector<RoutePoint> climbing(float degrees) {
    std::vector<RoutePoint> r = straight(6, 90);
    for (RoutePoint& p : r) p.position.y = p.position.z * std::tan(degrees / 57.3f);
    return r;
}

BikeView riding(float yaw, float speed, Vector3 at = {0, 0, 1}) {
    BikeView b;
    b.position = at;
    b.yaw = yaw;
    b.speed = speed;
    return b;
}

struct Decision {
    std::string name;
    std::vector<RoutePoint> route;
    BikeView bike;
    int steer;         // -1 left, 0 straight, +1 right
    int throttle;      // -1 brake, 0 off, +1 throttle
    int lean;          // -1 back, 0 none, +1 forward
    bool rearBrake;
};

class PilotDecides : public ::testing::TestWithParam<Decision> {};

int sign(float v) { return v > 0.01f ? 1 : (v < -0.01f ? -1 : 0); }

TEST_P(PilotDecides, TheCommandsAPlayerWouldHold) {
    const Decision& d = GetParam();
    AutopilotPilot pilot(d.route);
    PilotCommands c = pilot.Step(d.bike, kStep);
    EXPECT_EQ(sign(c.horizontal), d.steer) << c.horizontal;
    EXPECT_EQ(sign(c.vertical), d.throttle) << c.vertical;
    EXPECT_EQ(sign(c.verticalMassShift), d.lean) << c.verticalMassShift;
    EXPECT_EQ(c.rearBrake, d.rearBrake);
    EXPECT_FALSE(c.restart);
    // Above 0.9 the bike's power mode throws the weight back: a wheelie on the flat, a loop on a kicker.
    EXPECT_LE(c.vertical, 0.9f);
}

BikeView wheelie() {
    BikeView b = riding(0, 30);
    b.pitch = 340;  // nose 20 degrees up
    return b;
}
BikeView airborneNoseUp() {
    BikeView b = riding(0, 30);
    b.pitch = 350;
    b.frontGrounded = b.rearGrounded = false;
    return b;
}
BikeView upAKicker(float pitch) {
    BikeView b = riding(0, 50);
    b.pitch = pitch;
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PilotDecides,
    ::testing::Values(
        Decision{"OnTheLineSpeedsUpStraight", straight(6), riding(0, 10), 0, 1, 0, false},
        Decision{"HeadingRightOfTheLineSteersLeft", straight(6), riding(30, 30), -1, 1, 0, false},
        Decision{"HeadingLeftAcrossTheWrapSteersRight", straight(6), riding(350, 30), 1, 1, 0, false},
        Decision{"RightOfTheLineSteersBackLeft", straight(6), riding(0, 30, {3, 0, 1}), -1, 1, 0, false},
        Decision{"ARightBendAheadSteersRight", bend(4), riding(0, 20, {0, 0, 11}), 1, 1, 0, false},
        Decision{"ASharpBendAheadBrakesHard", bend(15), riding(0, 34, {0, 0, 6}), 1, -1, 0, true},
        Decision{"AboveTheMarkersSpeedBrakes", straight(6, 20), riding(0, 24), 0, -1, 0, false},
        Decision{"FarAboveTheMarkersSpeedAlsoRearBrakes", straight(6, 20), riding(0, 35), 0, -1, 0, true},
        Decision{"AJumpIsFlatOutStraightAndUnleant", straight(6, 0, Action::Jump), riding(20, 30), 0, 1, 0, false},
        Decision{"AWheelieLeansForwardAndEasesOff", straight(6), wheelie(), 0, 1, 1, false},
        Decision{"InTheAirNoseUpLeansForward", straight(6), airborneNoseUp(), 0, 1, 1, false},
        Decision{"UpAKickerIsNoWheelieAndKeepsTheThrottle", climbing(13), upAKicker(347), 0, 1, 0, false},
        Decision{"UpAKickerWithTheNoseHigherStillLeansForward", climbing(13), upAKicker(330), 0, 1, 1, false},
        Decision{"OverAGapNoseUpLevelsTheBikeAtFullThrottle", straight(6, 0, Action::Jump), airborneNoseUp(), 0, 1, 1, false},
        Decision{"PastTheLastMarkerStops", straight(3), riding(0, 20, {0, 0, 14}), 0, -1, 0, true},
        Decision{"ComingUpToAWaitEasesDown", waitAhead(), riding(0, 25, {0, 0, 9}), 0, -1, 0, false}),
    [](const auto& info) { return info.param.name; });

TEST(Pilot, MovesOnPastAMarkerRiddenWideOf) {
    AutopilotPilot pilot(straight(6));
    pilot.Step(riding(0, 30, {4, 0, 13}), kStep);
    EXPECT_EQ(pilot.marker(), 2u);
}

TEST(Pilot, AimsAgainForTheMarkersItWasKnockedBackBehind) {
    AutopilotPilot pilot(straight(8));
    pilot.Step(riding(0, 30, {0, 0, 31}), kStep);
    EXPECT_EQ(pilot.marker(), 5u);
    pilot.Step(riding(0, 5, {0, 0, 8}), kStep);
    EXPECT_EQ(pilot.marker(), 1u);
}

TEST(Pilot, ACrashIsLeftForASecondThenRestartedForAFewSteps) {
    AutopilotPilot pilot(straight(6));
    BikeView down = riding(0, 0);
    down.crashed = true;
    int released = 0;
    while (!pilot.Step(down, kStep).restart) {
        ++released;
        ASSERT_LT(released, 100);
    }
    EXPECT_NEAR(released * kStep, AutopilotPilot::kRestartDelay, kStep * 1.5f);
    EXPECT_EQ(pilot.restarts(), 1);
    // The restart stays pressed while the bike comes up, then the pilot rides again.
    BikeView up = riding(0, 0);
    EXPECT_TRUE(pilot.Step(up, kStep).restart);
    EXPECT_TRUE(pilot.Step(up, kStep).restart);
    PilotCommands next = pilot.Step(up, kStep);
    EXPECT_FALSE(next.restart);
    EXPECT_GT(next.vertical, 0);
    EXPECT_EQ(pilot.restarts(), 1);
}

TEST(Pilot, AWaitMarkerStopsTheBikeForItsSecondsThenRidesOn) {
    AutopilotPilot pilot(straight(6, 0, Action::Wait, 1.0f));
    PilotCommands braking = pilot.Step(riding(0, 20), kStep);
    EXPECT_LT(braking.vertical, 0);  // brakes to a stand first, with both wheels at speed
    EXPECT_TRUE(braking.rearBrake);
    int stood = 0;
    PilotCommands c;
    while ((c = pilot.Step(riding(0, 0), kStep)).vertical < 0) {
        // A rear brake held at a stop lets the rear wheel slide out and the bike topple.
        EXPECT_FALSE(c.rearBrake);
        ++stood;
        ASSERT_LT(stood, 200);
    }
    EXPECT_NEAR(stood * kStep, 1.0f, kStep * 1.5f);
    EXPECT_GT(c.vertical, 0);
}

// A wait that watches a moving thing (a lift, a swinging seat) with its cue 20 m up the road.
struct WatchedWait {
    std::string name;
    Vector3 was, now;  // where the thing was a step ago and is now
    float speed;       // km/h of the bike
    bool goes;
};

class PilotWaitsFor : public ::testing::TestWithParam<WatchedWait> {};

TEST_P(PilotWaitsFor, GoesWhenTheThingComesWithinItsCue) {
    const WatchedWait& w = GetParam();
    std::vector<RoutePoint> route = straight(6, 0, Action::Wait, 10);
    route[0].watches = true;
    route[0].cue = {0, 0, 20};
    route[0].cueDistance = 2;
    AutopilotPilot pilot(route);
    pilot.Step(riding(0, w.speed), kStep, w.was);
    pilot.Step(riding(0, w.speed), kStep, w.now);
    // The wait ends in the step that sees the cue; the ride goes on from the next.
    PilotCommands c = pilot.Step(riding(0, w.speed), kStep, w.now);
    EXPECT_EQ(c.vertical > 0, w.goes) << c.vertical;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PilotWaitsFor,
    ::testing::Values(WatchedWait{"ComingDownWithinTheCue", {0, 1.9f, 20}, {0, 1.8f, 20}, 0, true},
                      WatchedWait{"GoingUpWithinTheCue", {0, 1.8f, 20}, {0, 1.9f, 20}, 0, false},
                      WatchedWait{"ComingButStillFarOff", {0, 2.6f, 20}, {0, 2.5f, 20}, 0, false},
                      WatchedWait{"ComingButTooNearToMeet", {0, 0.7f, 20}, {0, 0.6f, 20}, 0, false},
                      WatchedWait{"SwingingInFromTheSide", {1.95f, 0, 20}, {1.9f, 0, 20}, 0, true},
                      WatchedWait{"CuedWhileCreepingIn", {0, 1.9f, 20}, {0, 1.8f, 20}, 4, true},
                      WatchedWait{"CuedWhileStillRollingFast", {0, 1.9f, 20}, {0, 1.8f, 20}, 15, false}),
    [](const auto& info) { return info.param.name; });

TEST(Pilot, AWatchedWaitStillEndsAfterItsSeconds) {
    std::vector<RoutePoint> route = straight(6, 0, Action::Wait, 1.0f);
    route[0].watches = true;
    route[0].cue = {0, 0, 20};
    route[0].cueDistance = 2;
    AutopilotPilot pilot(route);
    int stood = 0;
    while (pilot.Step(riding(0, 0), kStep, Vector3{0, 50, 20}).vertical < 0) {
        ++stood;
        ASSERT_LT(stood, 200);
    }
    EXPECT_NEAR(stood * kStep, 1.0f, kStep * 1.5f);
}

TEST(Pilot, DeltaAngleTakesTheShortWayRound) {
    EXPECT_FLOAT_EQ(AutopilotPilot::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(AutopilotPilot::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(AutopilotPilot::YawTowards({0, 0, 0}, {1, 0, 0}), 90);
}

}  // namespace
