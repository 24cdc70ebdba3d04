// The bike controller's constants and guards, one table per rule: each case sits where changing
// one number or one comparison of the rule changes the outcome.

#include <gtest/gtest.h>

#include <string>

#include "bike/BikeWorld.h"
#include "support/VectorExpect.h"

namespace gorge::test {
namespace {

constexpr float kTol = 1e-4f;

// Puts the centre-of-mass marker somewhere no rule puts it, and the body's centre there too.
void placeMarker(BikeController& bike, Vector3 where) {
    bike.CoM->setLocalPosition(where);
    bike.m_body->setCenterOfMass(where);
}


class BikeRules : public BikeWorld {
protected:
    void pose(Vector3 euler) {
        BikeController& b = bike();
        b.crashAngle01 = b.crashAngle02 = b.crashAngle03 = b.crashAngle04 = 400;
        liftIntoAir();
        bikeTransform().setRotation(Quaternion::Euler(euler));
    }
};

// ---------------------------------------------------------------------------------------------
// Drag while riding: linear v / 210 x airRes, angular v / 20 + 7.

TEST_F(BikeRules, DragGrowsWithSpeed) {
    for (float kmh : {0.0f, 36.0f, 90.0f}) {
        setSpeed(kmh);
        step();
        const float v = kmh / 3.6f;
        EXPECT_NEAR(body().drag, v / 210 * bike().airRes, 1e-3f) << kmh;
        EXPECT_NEAR(body().angularDrag, v / 20 + 7, 1e-3f) << kmh;
    }
}

// ---------------------------------------------------------------------------------------------
// Power mode: the lean already held moves the thrown-back centre with it.

TEST_F(BikeRules, PowerModeKeepsTheHeldLeanInItsShift) {
    bike().tmpMassShift = 0.05f;  // left by last step's lean
    setSpeed(0);
    hub().Vertical = 1;
    step();
    EXPECT_NEAR(body().centerOfMass().z, 0.05f + bike().baseDistance / 1.4f - 2, kTol);
}

// ---------------------------------------------------------------------------------------------
// Front brake: the held lean adds to the rise; standing, the height goes back to normal only
// while the bike is nearly level.

TEST_F(BikeRules, FrontBrakeRiseIncludesTheHeldLean) {
    bike().tmpMassShift = 0.05f;
    setSpeed(20);
    hub().Vertical = -1;
    step();
    const float rise = bike().frontBrakePower / 200000 + 0.05f / 50;
    expectNear(body().centerOfMass(), {0, bike().normalCoM + rise, 0.05f});
}

struct StandingCase {
    std::string name;
    Vector3 euler;
    bool level;  // the rule puts the marker back at riding height
};

class StandingBrake : public BikeRules, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(StandingBrake, ResetsTheHeightOnlyWhenNearlyLevel) {
    const StandingCase c = GetParam();
    bike().crashAngle01 = bike().crashAngle02 = bike().crashAngle03 = bike().crashAngle04 = 400;
    bikeTransform().setRotation(Quaternion::Euler(c.euler));
    // Lowered until the tilted front wheel's ray reaches the ground halfway along its length.
    Transform& node = front().transform();
    const Vector3 centre = node.TransformPoint(front().center);
    const float reachDown = 0.5f * (front().suspensionDistance + front().radius) * Vector3::Dot(node.up(), Vector3::up());
    bikeTransform().setPosition(bikeTransform().position() - Vector3{0, centre.y - reachDown, 0});
    const float off = -0.3f;
    placeMarker(bike(), {0, off, 0});
    setSpeed(0);
    hub().Vertical = -1;
    step();
    ASSERT_FALSE(bike().isFrontWheelInAir) << c.name << ": the rule needs the front wheel on the ground";
    EXPECT_NEAR(body().centerOfMass().y, c.level ? bike().normalCoM : off, kTol) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Bike, StandingBrake,
    ::testing::Values(StandingCase{"Level", {0, 0, 0}, true}, StandingCase{"Roll44", {0, 0, 44}, true},
                      StandingCase{"Roll46", {0, 0, 46}, false}, StandingCase{"Roll314", {0, 0, 314}, false},
                      StandingCase{"Roll316", {0, 0, 316}, true}, StandingCase{"NoseDown4", {4, 0, 0}, true},
                      StandingCase{"NoseDown6", {6, 0, 0}, false}, StandingCase{"NoseUp6", {354, 0, 0}, false},
                      StandingCase{"NoseUp4", {356, 0, 0}, true}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Rear brake: with the nose up between 180 and 350 degrees of pitch the fore-and-aft marker goes
// to the held lean; the front grip gains three times the lean.

struct RearBrakePitchCase {
    std::string name;
    float pitch;
    bool moves;
};

class RearBrakePitch : public BikeRules, public ::testing::WithParamInterface<RearBrakePitchCase> {};

TEST_P(RearBrakePitch, MovesTheMarkerToTheLeanInsideTheWindow) {
    const RearBrakePitchCase c = GetParam();
    pose({c.pitch, 0, 0});
    placeMarker(bike(), {0, bike().normalCoM, 0.3f});
    bike().tmpMassShift = 0.05f;
    hub().rearBrakeOn = true;
    hub().HorizontalMassShift = 1;  // the sideways lean applies the marker after the rear brake
    step();
    EXPECT_NEAR(body().centerOfMass().z, c.moves ? 0.05f : 0.3f, kTol) << c.name;
    EXPECT_NEAR(front().sidewaysFriction.stiffness, 1 + 3 * 0.05f, kTol) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Bike, RearBrakePitch,
                         ::testing::Values(RearBrakePitchCase{"Level", 0, false}, RearBrakePitchCase{"NoseDown", 10, false},
                                           RearBrakePitchCase{"NoseUp20", 340, true},
                                           RearBrakePitchCase{"NoseUp12", 348, true},
                                           RearBrakePitchCase{"NoseUp8", 352, false}),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Guards: coasting does nothing to a crashed bike; reverse drive puts the marker back at riding
// height; a restart cuts the torques of a bike being driven.

TEST_F(BikeRules, CoastingLeavesACrashedBikeAlone) {
    bike().crashed = true;  // upright, so the crash test does not fire again
    placeMarker(bike(), {0, -0.3f, 0});
    front().brakeTorque = 50;
    setSpeed(10);
    step();
    EXPECT_NEAR(body().centerOfMass().y, -0.3f, kTol);
    EXPECT_EQ(front().brakeTorque, 50);
}

TEST_F(BikeRules, ReverseDriveRidesAtNormalHeightOverTheFrontBrake) {
    hub().reverse = true;
    hub().Vertical = -0.5f;
    setSpeed(20);  // fast enough for the front brake to move the marker first
    step();
    EXPECT_FALSE(bike().isFrontWheelInAir);
    expectNear(body().centerOfMass(), {0, bike().normalCoM, 0});
    EXPECT_FLOAT_EQ(rear().motorTorque, -0.5f * bike().EngineTorque);
}

TEST_F(BikeRules, ARestartWhileDrivingCutsTheTorques) {
    hub().Vertical = 0.5f;
    hub().restartBike = true;
    setSpeed(20);
    step();
    EXPECT_EQ(rear().motorTorque, 0);
    EXPECT_EQ(hub().refBikeMotorSpeed, 0);
}

// ---------------------------------------------------------------------------------------------
// Dust: the ground must be within half a metre below the rear wheel's box.

TEST_F(BikeRules, DustNeedsGroundWithinReachOfTheRearWheel) {
    struct Row {
        float gap;  // ground distance below the rear wheel's centre, beyond the reach
        bool on;
    };
    for (Row r : {Row{-0.05f, true}, Row{0.05f, false}}) {
        const float reach = rear().bounds().extents.y + 0.5f;
        const float wheelY = rear().transform().position().y;
        Vector3 p = bikeTransform().position();
        bikeTransform().setPosition({p.x, p.y + (reach + r.gap - wheelY), p.z});
        if (r.on) bike().backdust->Stop(); else bike().backdust->Play();
        setSpeed(20);
        step();
        EXPECT_EQ(bike().backdust->isEmitting(), r.on) << r.gap;
    }
}

}  // namespace
}  // namespace gorge::test
