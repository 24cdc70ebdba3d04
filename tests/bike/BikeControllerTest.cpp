// Rules of the bike controller, each checked on the real prefab after one or a few physics steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bike/BikeWorld.h"
#include "platform/gui.h"
#include "support/VectorExpect.h"

namespace gorge::test {
namespace {

constexpr float kTol = 1e-4f;

// ---------------------------------------------------------------------------------------------
// Start-up

class BikeStartUp : public HeadlessWorld {};

TEST_F(BikeStartUp, ScalesTheTorquesKeepsTheInertiaAndStartsWithASoftFork) {
    Time::setTimeScale(0);  // as if entered from a paused popup
    loadSceneText(kBikeOnFlatGround, "bike_start");
    BikeController& bike = *GameObject::Find("rigid_bike")->GetComponent<BikeController>();
    Rigidbody& body = *bike.GetComponent<Rigidbody>();
    WheelCollider& front = *bike.coll_frontWheel;
    WheelCollider& rear = *bike.coll_rearWheel;
    front.suspensionSpring.spring = 12000.9f;
    rear.suspensionSpring.spring = 11000.6f;
    const Vector3 inertia = body.inertiaTensor();

    runFrames(1);  // start-up; the frame's time was already scaled to 0, so no step yet
    ASSERT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(bike.m_body.getOrNull(), &body);
    EXPECT_EQ(bike.outsideControls.getOrNull(), GameObject::Find("gameScenario")->GetComponent<controlHub>().getOrNull());
    EXPECT_FLOAT_EQ(bike.EngineTorque, 20 * 20);
    EXPECT_FLOAT_EQ(bike.frontBrakePower, 80 * 30);
    EXPECT_EQ(bike.normalFrontSuspSpring, 12000);  // truncated, not rounded
    EXPECT_EQ(bike.normalRearSuspSpring, 11000);
    EXPECT_NEAR(bike.baseDistance, 0.82f - -0.5f, 1e-5f);
    EXPECT_EQ(body.interpolation, RigidbodyInterpolation::Interpolate);
    expectNear(body.centerOfMass(), bike.CoM->localPosition());
    expectNear(body.inertiaTensor(), inertia);

    // The fork starts as if a brake had just been released; the untouched record reads standstill.
    runFrames(1);
    EXPECT_EQ(front.suspensionSpring.spring, 500);
    EXPECT_FALSE(bike.forgeBlocked);
    const controlHub& hub = *bike.outsideControls;
    EXPECT_EQ(hub.refBikeSpeed, 0);
    EXPECT_EQ(hub.refBikeMotorSpeed, 0);
}

// ---------------------------------------------------------------------------------------------
// Throttle and the power-mode threshold

struct ThrottleCase {
    float vertical;
    float torqueFactor;  // of EngineTorque
    bool powerMode;
};

class Throttle : public BikeWorld, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(Throttle, PowerModeNeedsMoreThanNinetyPercent) {
    const ThrottleCase c = GetParam();
    setSpeed(0);
    hub().Vertical = c.vertical;
    step();
    const float bd = bike().baseDistance;
    EXPECT_FLOAT_EQ(rear().motorTorque, c.torqueFactor * bike().EngineTorque);
    if (c.powerMode) {
        EXPECT_FLOAT_EQ(body().angularDrag, 20);
        expectNear(body().centerOfMass(), {0, bd / 2.8f - 1, bd / 1.4f - 2});
    } else {
        EXPECT_LT(body().angularDrag, 8);
        expectNear(body().centerOfMass(), {0, bike().normalCoM, 0});
    }
    EXPECT_FALSE(hub().reverse);
}

// The reverse-riding setting: throttle then holds the speed against a weaker push, with no
// power mode, and leaves the record's reverse flag alone.
class ReverseRiding : public BikeWorld, public ::testing::WithParamInterface<float> {};

TEST_P(ReverseRiding, ThrottleSetsASpeedDependentTorque) {
    const float vertical = GetParam();
    bike().isReverseOn = true;
    hub().reverse = true;
    setSpeed(10);
    hub().Vertical = vertical;
    step();
    EXPECT_FLOAT_EQ(rear().motorTorque, 50 * 10 - vertical * bike().EngineTorque / 10);
    EXPECT_LT(body().angularDrag, 8);
    expectNear(body().centerOfMass(), {0, bike().normalCoM, 0});
    EXPECT_TRUE(hub().reverse);
}

INSTANTIATE_TEST_SUITE_P(Bike, ReverseRiding, ::testing::Values(0.5f, 1.0f));

// How far power mode drops the centre of mass: the speed term, up to 0.5 m once speed and roll
// together pass 0.5.
struct PowerDropCase {
    float kmh;
    float roll;  // degrees, as the bike reads it
    float drop;
};

class PowerDrop : public BikeWorld, public ::testing::WithParamInterface<PowerDropCase> {};

TEST_P(PowerDrop, GrowsWithSpeedAndJumpsToItsCapWhenTheBikeLeans) {
    const PowerDropCase c = GetParam();
    BikeController& b = bike();
    b.crashAngle01 = b.crashAngle02 = b.crashAngle03 = b.crashAngle04 = 400;  // no crash at any lean
    liftIntoAir();
    bikeTransform().setRotation(Quaternion::Euler(0, 0, c.roll));
    setSpeed(c.kmh);
    hub().Vertical = 1;
    step();
    const float bd = bike().baseDistance;
    EXPECT_NEAR(body().centerOfMass().y, bd / 2.8f - 1 - c.drop, kTol);
}

INSTANTIATE_TEST_SUITE_P(Bike, PowerDrop,
                         ::testing::Values(PowerDropCase{60, 0, 0.2f}, PowerDropCase{60, 5, 0.2f},
                                           PowerDropCase{60, 10, 0.5f}, PowerDropCase{60, 350, 0.5f},
                                           PowerDropCase{60, 80, 0.2f}, PowerDropCase{180, 0, 0.5f}));

INSTANTIATE_TEST_SUITE_P(Bike, Throttle,
                         ::testing::Values(ThrottleCase{0.9f, 0.9f, false}, ThrottleCase{0.91f, 1.2f, true},
                                           ThrottleCase{1.0f, 1.2f, true}));

// ---------------------------------------------------------------------------------------------
// Steering limit by speed

struct SteerCase {
    float kmh;
    float angle;
};

class Steering : public BikeWorld, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, NarrowsWithSpeed) {
    setSpeed(GetParam().kmh);
    hub().Horizontal = 1;
    step();
    EXPECT_NEAR(front().steerAngle, GetParam().angle, 1e-3f);
    Quaternion expected = front().transform().rotation() * Quaternion::AngleAxis(front().steerAngle, Vector3::up());
    EXPECT_LT(Quaternion::Angle(bike().steeringWheel->rotation(), expected), 0.5f);

    hub().Horizontal = 0;
    step();
    EXPECT_EQ(front().steerAngle, 0);
}

INSTANTIATE_TEST_SUITE_P(Bike, Steering,
                         ::testing::Values(SteerCase{0, 20}, SteerCase{50, 10.5f}, SteerCase{100, 1}, SteerCase{150, 1}));

// ---------------------------------------------------------------------------------------------
// Where the centre of mass goes: power mode, front braking, ESP and the standing test

struct BalanceCase {
    std::string name;
    float vertical;
    float kmh;
    bool esp;
    bool rearBrake;
    float dy;  // expected applied centre of mass, relative to the riding height
    float dz;
};

class Balance : public BikeWorld, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(Balance, MovesTheCentreOfMassUnlessEspIsOn) {
    const BalanceCase c = GetParam();
    setSpeed(c.kmh);
    hub().Vertical = c.vertical;
    hub().ESPMode = c.esp;
    hub().rearBrakeOn = c.rearBrake;
    step();
    const float brakeRise = bike().frontBrakePower / 200000;
    float dy = c.dy, dz = c.dz;
    if (dy == 1) dy = brakeRise;                      // marks the front brake increment
    if (dy == 2) dy = brakeRise - 0.0025f;            // ... with the rear brake held
    expectNear(body().centerOfMass(), {0, bike().normalCoM + dy, dz});
    expectNear(bike().CoM->localPosition(), {0, bike().normalCoM + dy, 0});  // lean released
    if (c.vertical < 0) {
        EXPECT_FLOAT_EQ(front().brakeTorque, -c.vertical * bike().frontBrakePower);
    }
    EXPECT_EQ(bike().ESP, c.esp);
}

INSTANTIATE_TEST_SUITE_P(
    Bike, Balance,
    ::testing::Values(BalanceCase{"EspPowerMode", 1, 0, true, false, 0, 0},
                      BalanceCase{"EspFrontBrake", -1, 20, true, false, 0, 0},
                      BalanceCase{"FrontBrakeMoving", -1, 20, false, false, 1, 0.05f},
                      BalanceCase{"FrontAndRearBrake", -1, 20, false, true, 2, 0.05f},
                      BalanceCase{"BrakeAt1_1", -1, 1.1f, false, false, 1, 0.05f},
                      BalanceCase{"BrakeAt1_0IsStanding", -1, 1.0f, false, false, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(BikeWorld, FrontBrakingRaisesTheMarkerStepByStepUpToItsCeiling) {
    hub().Vertical = -1;
    float previous = bike().normalCoM;
    for (int i = 0; i < 80; ++i) {
        setSpeed(30);
        step();
        float y = body().centerOfMass().y;
        EXPECT_LE(y, -0.1f + kTol);
        EXPECT_GE(y, previous - kTol);
        previous = y;
    }
    EXPECT_NEAR(previous, -0.1f, kTol);
    EXPECT_NEAR(body().centerOfMass().z, 0.05f, kTol);
}

// ---------------------------------------------------------------------------------------------
// Front wheel in the air

TEST_F(BikeWorld, FrontBrakeWithTheFrontWheelInTheAirBrakesNothing) {
    liftIntoAir();
    hub().Vertical = 1;
    step();
    hub().Vertical = -1;
    liftIntoAir();
    step();
    EXPECT_TRUE(bike().isFrontWheelInAir);
    // The brake section was skipped, not undone by the coasting rule: the fork restored instead.
    EXPECT_FALSE(bike().forgeBlocked);
    EXPECT_EQ(front().suspensionSpring.spring, bike().normalFrontSuspSpring);
    EXPECT_EQ(front().brakeTorque, 0);
    EXPECT_EQ(front().motorTorque, 0);
    EXPECT_EQ(rear().brakeTorque, 0);
    EXPECT_EQ(rear().motorTorque, 0);
    expectNear(body().centerOfMass(), {0, bike().normalCoM, 0});

    // A wheel whose ray misses hangs at full travel below its centre.
    Transform& node = front().transform();
    Vector3 hung = node.TransformPoint(front().center) - node.up() * front().suspensionDistance;
    expectNear(bike().meshFrontWheel->transform().position(), hung, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Wheel, swing-arm and fork visuals

TEST_F(BikeWorld, PlacesAndSpinsTheWheelsAndMovesTheSwingArmAndFork) {
    for (int i = 0; i < 10; ++i) {  // rolling, so that the wheels spin
        setSpeed(20);
        step();
    }
    hub().Horizontal = 1;
    setSpeed(20);
    step();  // leaves a steer angle for the next step's visuals
    hub().Horizontal = 0;
    setSpeed(20);

    // What the next step must do, from the pose and the wheel as they are before it.
    Transform& rearNode = rear().transform();
    RaycastHit ground;
    const Vector3 rearCentre = rearNode.TransformPoint(rear().center);
    ASSERT_TRUE(Physics::Raycast(rearCentre, -rearNode.up(), ground, rear().suspensionDistance + rear().radius));
    const Vector3 rearPlace = rearNode.InverseTransformPoint(ground.point + rearNode.up() * rear().radius);
    Transform& frontMesh = bike().meshFrontWheel->transform();
    const Vector3 e = frontMesh.localEulerAngles();
    const float steer = front().steerAngle;  // the visuals run before this step's steering
    ASSERT_GT(steer, 10);
    const float spin = front().rpm() / 60 * 360 * kStep;
    step();

    expectNear(bike().meshRearWheel->transform().localPosition(), rearPlace, 1e-4f);
    const float rearY = bike().meshRearWheel->transform().localPosition().y;
    EXPECT_LT(Quaternion::Angle(bike().rearPendulumn->localRotation(), Quaternion::Euler(rearY * 100 - 8, 0, 0)), 0.01f);
    const Vector3 fork = bike().suspensionFront_down->localPosition();
    EXPECT_NEAR(fork.y, frontMesh.localPosition().y - 0.15f, 1e-5f);
    // The wheel sits on its collider's axis, then slides along the raked fork.
    EXPECT_NEAR(frontMesh.localPosition().z, -(fork.y + 0.4f) / 5, 1e-5f);
    const Quaternion turned = Quaternion::Euler(e.x, steer - e.z, e.z) * Quaternion::Euler(spin, 0, 0);
    EXPECT_LT(Quaternion::Angle(frontMesh.localRotation(), turned), 0.01f);
    EXPECT_GT(std::fabs(spin), 5);  // it really turned
}

// ---------------------------------------------------------------------------------------------
// Rear brake: the sideways grip ramp

struct RearBrakeCase {
    float kmh;
    float increment;  // of stiffPowerGain per held step
    float cap;
};

class RearBrake : public BikeWorld, public ::testing::WithParamInterface<RearBrakeCase> {};

TEST_P(RearBrake, LetsTheRearSlideMoreEachStepAndReleasesFaster) {
    const RearBrakeCase c = GetParam();
    hub().rearBrakeOn = true;
    float gain = 0;
    for (int i = 1; i <= 40; ++i) {
        setSpeed(c.kmh);
        step();
        // The front's grip is set from the gain before this step's rise.
        ASSERT_NEAR(front().sidewaysFriction.stiffness, 1 - 0.5f * gain, 1e-4f) << "step " << i;
        gain = std::min(gain + c.increment, c.cap);
        ASSERT_NEAR(bike().stiffPowerGain, gain, 1e-4f) << "step " << i;
        ASSERT_NEAR(rear().sidewaysFriction.stiffness, 1 - gain, 1e-4f);
    }
    EXPECT_NEAR(gain, c.cap, 1e-4f);
    EXPECT_FLOAT_EQ(rear().brakeTorque, 0.5f * bike().frontBrakePower);

    hub().rearBrakeOn = false;
    for (int i = 1; i <= 20; ++i) {
        setSpeed(c.kmh);
        step();
        float expected = std::max(c.cap - 0.05f * i, 0.0f);
        ASSERT_NEAR(bike().stiffPowerGain, expected, 1e-4f) << "released step " << i;
        ASSERT_NEAR(rear().sidewaysFriction.stiffness, 1 - expected, 1e-4f);
        ASSERT_NEAR(front().sidewaysFriction.stiffness, 1 - expected, 1e-4f);
    }
    EXPECT_EQ(rear().brakeTorque, 0);
}

// Standing, the rear stiffness ends at 0.1; at speed the slide builds slower and stops lower.
INSTANTIATE_TEST_SUITE_P(Bike, RearBrake,
                         ::testing::Values(RearBrakeCase{0, 0.025f, 0.9f},
                                           RearBrakeCase{30, 0.025f - 30.0f / 10000, 0.9f - 30.0f / 300}));

// ---------------------------------------------------------------------------------------------
// The rider's lean

struct LeanCase {
    float fore, side;  // VerticalMassShift, HorizontalMassShift
    float mz, mx;      // where the centre of mass goes
};

class Lean : public BikeWorld, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(Lean, MovesTheCentreOfMassAndAReleaseFollowsAtTheNextApply) {
    const LeanCase c = GetParam();
    hub().VerticalMassShift = c.fore;
    hub().HorizontalMassShift = c.side;
    step();
    expectNear(body().centerOfMass(), {c.mx, bike().normalCoM, c.mz});
    EXPECT_NEAR(bike().tmpMassShift, c.mz, kTol);

    // Released: the marker goes back at once, the body at the coasting rule's next apply.
    hub().VerticalMassShift = 0;
    hub().HorizontalMassShift = 0;
    step();
    expectNear(bike().CoM->localPosition(), {0, bike().normalCoM, 0});
    EXPECT_EQ(bike().tmpMassShift, 0);
    EXPECT_NEAR(body().centerOfMass().z, c.mz, kTol);
    step();
    expectNear(body().centerOfMass(), {0, bike().normalCoM, 0});
}

INSTANTIATE_TEST_SUITE_P(Bike, Lean,
                         ::testing::Values(LeanCase{1, 0, 0.08f, 0}, LeanCase{-1, 0, -0.08f, 0},
                                           LeanCase{0, -1, 0, -0.025f}, LeanCase{0, 1, 0, 0.025f},
                                           LeanCase{0.5f, -0.4f, 0.04f, -0.01f}));

// ---------------------------------------------------------------------------------------------
// Reverse, and the feedback

TEST_F(BikeWorld, ReverseDrivesBackwardsWithTheFrontBrakeOffAndReportsNoMotor) {
    hub().reverse = true;
    hub().Vertical = -0.2f;
    setSpeed(0);
    step();
    EXPECT_FLOAT_EQ(rear().motorTorque, -0.2f * bike().EngineTorque);
    EXPECT_EQ(front().brakeTorque, 0);
    EXPECT_EQ(hub().refBikeMotorSpeed, 0);
    EXPECT_TRUE(hub().reverse);

    hub().Vertical = 0.5f;
    step();
    EXPECT_FALSE(hub().reverse);
    EXPECT_FLOAT_EQ(hub().refBikeMotorSpeed, 0.5f * bike().EngineTorque);
}

// ---------------------------------------------------------------------------------------------
// Engine revolutions and gears

TEST_F(BikeWorld, AboveTheRedlineTheEngineReadsMaxRpmAndShiftsUpAtOnce) {
    liftIntoAir();
    hub().Vertical = 0.5f;
    // A driven wheel in the air spins up freely.
    for (int i = 0; i < 200 && rear().rpm() * bike().GearRatio[0] <= bike().EngineRedline; ++i) {
        liftIntoAir();
        step();
    }
    const float rpm = rear().rpm();
    ASSERT_GT(rpm * bike().GearRatio[0], bike().EngineRedline);

    bike().CurrentGear = 0;
    liftIntoAir();
    step();
    EXPECT_EQ(bike().EngineRPM, bike().MaxEngineRPM);
    int expected = 0;
    for (int i = 0; i < static_cast<int>(bike().GearRatio.size()); ++i)
        if (rpm * bike().GearRatio[i] < bike().MaxEngineRPM) {
            expected = i;
            break;
        }
    EXPECT_EQ(bike().CurrentGear, expected);
}

struct ShiftCase {
    std::string name;
    float engineRpm;  // as step 1 left it
    int from, to;
};

class Shift : public BikeWorld, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(Shift, PicksTheLowestGearUnderTheLimitOrTheHighestAboveTheFloor) {
    const ShiftCase c = GetParam();
    liftIntoAir();
    hub().Vertical = 0.3f;
    step(10);  // a driven wheel in the air spins up
    const float wheelRpm = rear().rpm();
    ASSERT_GT(wheelRpm, 10);
    BikeController& b = bike();
    // Gears that turn this wheel speed into 12000, 6000, 3000 and 1500 engine rpm.
    b.GearRatio = {12000 / wheelRpm, 6000 / wheelRpm, 3000 / wheelRpm, 1500 / wheelRpm};
    b.MaxEngineRPM = 8000;
    b.MinEngineRPM = 2000;
    b.CurrentGear = c.from;
    b.EngineRPM = c.engineRpm;
    b.ShiftGears();
    EXPECT_EQ(b.CurrentGear, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Bike, Shift,
    ::testing::Values(ShiftCase{"UpFromFirstSkipsToSecond", 8000, 0, 1}, ShiftCase{"UpCanGoDown", 9000, 3, 1},
                      ShiftCase{"DownFromTopSkipsToThird", 2000, 3, 2}, ShiftCase{"DownCanGoUp", 1000, 0, 2},
                      ShiftCase{"BetweenTheLimitsStays", 5000, 3, 3}),
    [](const auto& info) { return info.param.name; });

TEST_F(BikeWorld, ShiftGearsKeepsTheGearWhenNoneQualifies) {
    BikeController& b = bike();
    b.GearRatio = {40, 20, 10};
    b.MaxEngineRPM = 8000;
    b.MinEngineRPM = 2000;
    // The wheel stands still, so every gear gives 0 rpm: none lifts it above the floor.
    b.CurrentGear = 1;
    b.EngineRPM = 1000;
    b.ShiftGears();
    EXPECT_EQ(b.CurrentGear, 1);
}

// ---------------------------------------------------------------------------------------------
// The crashed state: only the lean rules still act

struct CrashedCase {
    std::string name;
    float vertical, horizontal;
    bool rearBrake, reverse;
};

class Crashed : public BikeWorld, public ::testing::WithParamInterface<CrashedCase> {};

TEST_P(Crashed, IgnoresTheDrivingCommands) {
    const CrashedCase c = GetParam();
    bike().crashed = true;  // standing upright, so the crash test itself does not fire
    body().drag = 0.1f;
    body().angularDrag = 0.01f;
    hub().Vertical = c.vertical;
    hub().Horizontal = c.horizontal;
    hub().rearBrakeOn = c.rearBrake;
    hub().reverse = c.reverse;
    setSpeed(20);
    step();
    EXPECT_TRUE(bike().crashed);
    EXPECT_EQ(rear().motorTorque, 0);
    EXPECT_EQ(rear().brakeTorque, 0);
    EXPECT_EQ(front().brakeTorque, 0);
    EXPECT_EQ(front().steerAngle, 0);
    EXPECT_FLOAT_EQ(body().drag, 0.1f);  // the crash's drag stays
    EXPECT_FLOAT_EQ(body().angularDrag, 0.01f);
    EXPECT_FALSE(bike().forgeBlocked);
    EXPECT_EQ(hub().reverse, c.reverse);  // only forward throttle while riding clears it
}

INSTANTIATE_TEST_SUITE_P(Bike, Crashed,
                         ::testing::Values(CrashedCase{"PowerMode", 1, 0, false, true},
                                           CrashedCase{"FrontBrake", -1, 0, false, false},
                                           CrashedCase{"RearBrake", 0, 0, true, false},
                                           CrashedCase{"Steering", 0, 1, false, false},
                                           CrashedCase{"Reverse", -0.5f, 0, false, true}),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Restart

struct RestartCase {
    bool full;
};

class Restart : public BikeWorld, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, StandsTheBikeUpAtItsPlaceOrAtTheStart) {
    const Vector3 where{5, 1.5f, 3};
    bikeTransform().SetPositionAndRotation(where, Quaternion::Euler(20, 35, 80));
    body().setVelocity({3, 0, 4});
    body().setAngularVelocity({1, 2, 3});
    hub().Vertical = 0.8f;
    step();
    ASSERT_TRUE(bike().crashed);

    hub().restartBike = true;
    hub().fullRestartBike = GetParam().full;
    step();
    EXPECT_FALSE(bike().crashed);
    EXPECT_EQ(hub().refBikeMotorSpeed, 0);
    EXPECT_EQ(rear().motorTorque, 0);
    expectNear(body().centerOfMass(), {0, bike().normalCoM, 0});
    // After the step gravity has had one step on a motionless body: a few millimetres.
    Vector3 expectedPos = GetParam().full ? Vector3{0, 1.1f, -11} : where + Vector3{0, 0.1f, 0};
    expectNear(body().position(), expectedPos, 0.01f);
    Vector3 e = body().rotation().eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0), 0, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0), 0, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, GetParam().full ? 0 : 35), 0, 0.5f);
    EXPECT_LT(body().angularVelocity().magnitude(), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Bike, Restart, ::testing::Values(RestartCase{false}, RestartCase{true}));

TEST_F(BikeWorld, ARestartedBikeCrashesAgainInTheSameStepWhenAWindowHoldsUpright) {
    bike().crashAngle01 = 0;
    bike().crashAngle02 = 10;
    hub().restartBike = true;
    step();
    EXPECT_TRUE(bike().crashed);
    expectNear(body().centerOfMass(), {0, bike().CoMWhenCrahsed, 0});
}

TEST_F(BikeWorld, FullRestartAloneChangesNothing) {
    Vector3 before = body().position();
    hub().fullRestartBike = true;
    step();
    EXPECT_LT((body().position() - before).magnitude(), 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Crash windows are inclusive at both ends

struct CrashCase {
    std::string name;
    Vector3 euler;  // pose to test (pitch, yaw, roll)
    int axis;       // 0 = pitch window, 2 = roll window
    int edge;       // which bound the read-back angle is put on: 0 = low, 1 = high
    float nudge;    // move that bound by this much past the angle (0 = exactly on it)
    bool crashes;
};

class CrashWindow : public BikeWorld, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashWindow, IncludesBothEnds) {
    const CrashCase c = GetParam();
    liftIntoAir();
    bikeTransform().setRotation(Quaternion::Euler(c.euler));
    // Put the bound exactly on the angle as the bike reads it back.
    const float angle = bikeTransform().localEulerAngles()[c.axis];
    BikeController& b = bike();
    b.crashAngle01 = 150, b.crashAngle02 = 210;  // windows no other angle of the pose reaches
    b.crashAngle03 = 100, b.crashAngle04 = 100;
    float& low = c.axis == 2 ? b.crashAngle01 : b.crashAngle03;
    float& high = c.axis == 2 ? b.crashAngle02 : b.crashAngle04;
    if (c.edge == 0) {
        low = angle + c.nudge;
        high = angle + 30;
    } else {
        low = angle - 30;
        high = angle - c.nudge;
    }
    hub().Vertical = 1;
    step();
    EXPECT_EQ(b.crashed, c.crashes);
    if (c.crashes) {
        EXPECT_FLOAT_EQ(body().drag, 0.1f);
        EXPECT_FLOAT_EQ(body().angularDrag, 0.01f);
        expectNear(body().centerOfMass(), {0, b.CoMWhenCrahsed, 0});
        EXPECT_EQ(rear().motorTorque, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bike, CrashWindow,
    ::testing::Values(CrashCase{"RollOnLowBound", {0, 0, 70}, 2, 0, 0, true},
                      CrashCase{"RollJustBelowLowBound", {0, 0, 70}, 2, 0, 0.01f, false},
                      CrashCase{"RollOnHighBound", {0, 0, 290}, 2, 1, 0, true},
                      CrashCase{"RollJustAboveHighBound", {0, 0, 290}, 2, 1, 0.01f, false},
                      CrashCase{"PitchOnLowBound", {75, 0, 0}, 0, 0, 0, true},
                      CrashCase{"PitchOnHighBound", {285, 0, 0}, 0, 1, 0, true},
                      CrashCase{"PitchJustAboveHighBound", {285, 0, 0}, 0, 1, 0.01f, false}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Suspension restoration

TEST_F(BikeWorld, AReleasedFrontBrakeLeavesTheForkSoftAndStiffensItBy500AStep) {
    front().suspensionSpring.spring = 1200;
    bike().normalFrontSuspSpring = 1200;
    hub().Vertical = -1;
    setSpeed(0);
    step(3);
    EXPECT_TRUE(bike().forgeBlocked);
    EXPECT_EQ(front().suspensionSpring.spring, 1200);  // braking leaves the spring alone

    hub().Vertical = 0;
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        step();
        seen.push_back(front().suspensionSpring.spring);
    }
    EXPECT_EQ(seen, (std::vector<float>{500, 1000, 1500, 1500, 1500}));
    EXPECT_FALSE(bike().forgeBlocked);
}

TEST_F(BikeWorld, AStiffenedRearSpringRelaxesToItsConfiguredStrengthIn40Steps) {
    const float normal = static_cast<float>(bike().normalRearSuspSpring);
    rear().suspensionSpring.spring = normal + 20000;
    step(39);
    EXPECT_EQ(rear().suspensionSpring.spring, normal + 500);
    step();
    EXPECT_EQ(rear().suspensionSpring.spring, normal);
    step();
    EXPECT_EQ(rear().suspensionSpring.spring, normal);
}

TEST_F(BikeWorld, PowerModeWithTheNoseUpStiffensTheRearSpringUpToACeiling) {
    const float normal = static_cast<float>(bike().normalRearSuspSpring);
    struct Row {
        float pitch;
        float expected;
    };
    for (Row r : {Row{350, normal + 10 * 500}, Row{300, normal + 20000}}) {
        SCOPED_TRACE(r.pitch);
        rear().suspensionSpring.spring = normal;
        liftIntoAir();
        bikeTransform().setRotation(Quaternion::Euler(r.pitch, 0, 0));
        const float read = bikeTransform().localEulerAngles().x;
        hub().Vertical = 1;
        step();
        EXPECT_NEAR(rear().suspensionSpring.spring, std::min((360 - read) * 500 + normal, normal + 20000), 1);
        EXPECT_NEAR(rear().suspensionSpring.spring, r.expected, 10);
    }
}

// ---------------------------------------------------------------------------------------------
// Dust

struct DustCase {
    float kmh;
    bool inAir;
    bool groundInMask;
    bool on;
};

class Dust : public BikeWorld, public ::testing::WithParamInterface<DustCase> {};

TEST_P(Dust, ShowsAboveFiveKmhOverGround) {
    const DustCase c = GetParam();
    if (c.inAir) liftIntoAir();
    if (!c.groundInMask) bike().terrain_layermask = LayerMask{1 << 8};  // the ground is on layer 0
    // Start from the opposite state, so that each case has to switch the emitter.
    if (c.on) bike().backdust->Stop(); else bike().backdust->Play();
    setSpeed(c.kmh);
    step();
    EXPECT_EQ(bike().backdust->isEmitting(), c.on);
}

INSTANTIATE_TEST_SUITE_P(Bike, Dust,
                         ::testing::Values(DustCase{5.0f, false, true, false}, DustCase{5.1f, false, true, true},
                                           DustCase{5.1f, true, true, false}, DustCase{5.1f, false, false, false}));

// ---------------------------------------------------------------------------------------------
// Speed label

TEST_F(BikeWorld, DrawsTheSpeedInBlackAtTheTopLeft) {
    setSpeed(37.5f);
    step();
    ASSERT_EQ(bike().bikeSpeed, 37.5f);
    const auto& drawn = GUI::recorded();
    auto label = std::find_if(drawn.begin(), drawn.end(), [](const GuiDrawCall& c) { return c.text == "38 km/h"; });
    ASSERT_NE(label, drawn.end());
    EXPECT_EQ(label->kind, GuiDrawCall::Kind::Label);
    EXPECT_EQ(label->rect, (Rect{10, 10, 160, 80}));
    EXPECT_EQ(label->style.fontSize, 22);
    EXPECT_EQ(label->style.textColor, Color::black());
}

TEST(SpeedLabel, ShowsWholeKmhWithHalvesRoundedAwayFromZero) {
    struct Row {
        float kmh;
        const char* text;
    };
    for (Row r : {Row{0, "0 km/h"}, Row{37.5f, "38 km/h"}, Row{37.4f, "37 km/h"}, Row{2.5f, "3 km/h"},
                  Row{0.4f, "0 km/h"}, Row{123.6f, "124 km/h"}})
        EXPECT_EQ(BikeController::SpeedLabel(r.kmh), r.text) << r.kmh;
}

}  // namespace
}  // namespace gorge::test
