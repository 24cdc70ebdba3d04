// The rider on the real bike prefab: the blend rules per physics step, the speed layers, the hand
// and foot IK, and the ragdoll swap in a crash and back on a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bike/BikeWorld.h"
#include "bike/BikerAnim.h"
#include "platform/animation.h"

namespace gorge::test {
namespace {

constexpr float kDt = 0.02f;

class Rider : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        rider_ = GameObject::Find("rigid_bike/biker")->GetComponent<BikerAnim>();
        ASSERT_TRUE(rider_.valid());
    }
    BikerAnim& rider() const { return *rider_; }
    Animator& animator() const { return *rider_->myAnimator; }
    Transform& riderBone(const char* path) const { return *rider_->transform().Find(path); }
    Ref<GameObject> ragdollCopy() const { return GameObject::Find("char_ragDoll(Clone)"); }
    // The rider alone, with the bike controller frozen so that speed and flags stay as a test sets them.
    void freezeController() { bike().setEnabled(false); }

private:
    Ref<BikerAnim> rider_;
};

// ---------------------------------------------------------------------------------------------
// Blends

struct BlendCase {
    const char* name;
    float lean, moveAlong;                             // blends before the steps
    float horizontal, vertical, hShift, vShift;        // commands held
    int steps;
    float expectLean, expectMoveAlong;
};

class RiderBlend : public Rider, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(RiderBlend, FollowsTheCommandsAtTheirRates) {
    const BlendCase& c = GetParam();
    freezeController();
    rider().bikerLeanAngle = c.lean;
    rider().bikerMoveAlong = c.moveAlong;
    hub().Horizontal = c.horizontal;
    hub().Vertical = c.vertical;
    hub().HorizontalMassShift = c.hShift;
    hub().VerticalMassShift = c.vShift;
    step(c.steps);
    EXPECT_NEAR(rider().bikerLeanAngle, c.expectLean, 1e-5f);
    EXPECT_NEAR(rider().bikerMoveAlong, c.expectMoveAlong, 1e-5f);
    // A blend that moved was written into the animator.
    if (c.expectLean != c.lean) {
        EXPECT_FLOAT_EQ(animator().GetFloat("lean"), rider().bikerLeanAngle);
    }
    if (c.expectMoveAlong != c.moveAlong) {
        EXPECT_FLOAT_EQ(animator().GetFloat("moveAlong"), rider().bikerMoveAlong);
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(Rider, RiderBlend, ::testing::Values(
    BlendCase{"LeftSteerFallsByEightDtPerStep", 0, 0, -0.8f, 0, 0, 0, 1, -8 * kDt, 0},
    BlendCase{"LeftSteerStopsAtTheCommand", 0, 0, -0.8f, 0, 0, 0, 10, -0.8f, 0},
    BlendCase{"ASmallerRightCommandCapsAHeldLean", 0.8f, 0, 0.5f, 0, 0, 0, 1, 0.5f, 0},
    BlendCase{"AFullLeanIgnoresASmallerCommand", 1, 0, 0.5f, 0, 0, 0, 1, 1, 0},
    BlendCase{"SidewaysMassShiftRisesBySixDt", 0, 0, 0, 0, 0.5f, 0, 1, 6 * kDt, 0},
    BlendCase{"ThrottleNeverRaisesMoveAlong", 0, 0, 0, 1, 0, 0, 5, 0, 0},
    BlendCase{"ThrottleLeavesABrakedBlendWhereItIs", 0, -0.6f, 0, 1, 0, 0, 5, 0, -0.6f},
    BlendCase{"BrakeFallsByThreeDt", 0, 0, 0, -1, 0, 0, 2, 0, -6 * kDt},
    BlendCase{"ForwardMassShiftRisesByThreeDt", 0, 0, 0, 0, 0, 0.5f, 1, 0, 3 * kDt},
    BlendCase{"ForwardMassShiftHoldsAtItsValue", 0, 0, 0, 0, 0, 0.5f, 20, 0, 0.5f},
    BlendCase{"ReleasedMoveAlongComesBackByTwoDt", 0, -0.6f, 0, 0, 0, 0, 1, 0, -0.6f + 2 * kDt},
    BlendCase{"ReleasedLeanComesBackBySixDt", 0.5f, 0, 0, 0, 0, 0, 1, 0.5f - 6 * kDt, 0},
    // Less than one step's change from 0: out past 0 and straight back in the same step.
    BlendCase{"AResidueBelowOneStepStays", 0.05f, 0, 0, 0, 0, 0, 3, 0.05f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Speed layers and reverse riding

struct SpeedCase {
    const char* name;
    float kmh;
    bool reverseOn;
    float slowLayer, reverseLayer, reverseParameter, playbackSpeed;
};

class RiderSpeed : public Rider, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RiderSpeed, SetsTheLayersAndPlaybackSpeed) {
    const SpeedCase& c = GetParam();
    freezeController();
    bike().isReverseOn = c.reverseOn;
    bike().bikeSpeed = c.kmh;
    setSpeed(c.kmh);
    step();
    EXPECT_NEAR(animator().GetLayerWeight(3), c.slowLayer, 1e-4f);
    EXPECT_NEAR(animator().GetLayerWeight(2), c.reverseLayer, 1e-4f);
    EXPECT_NEAR(animator().GetFloat("reverseSpeed"), c.reverseParameter, 1e-4f);
    EXPECT_NEAR(animator().speed(), c.playbackSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rider, RiderSpeed, ::testing::Values(
    SpeedCase{"StandingStill", 0, false, 1, 0, 0, 1},
    SpeedCase{"HalfWayToFifteen", 7.5f, false, 0.5f, 0, 0, 1},
    SpeedCase{"AtFifteen", 15, false, 0, 0, 0, 1},
    SpeedCase{"FastForward", 30, false, 0, 0, 0, 1},
    SpeedCase{"ReverseAtSix", 6, true, 0, 1, 2, 1},
    SpeedCase{"ReverseAtOneAndAHalf", 1.5f, true, 0, 1, 0.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// IK

TEST_F(Rider, HoldsTheBarAndStandsOnThePegsWhileLeaning) {
    const Transform& bike = bikeTransform();
    for (float lean : {0.0f, -1.0f, 1.0f}) {
        // The rider's own lean, without steering: the bar stays where the hands can reach it.
        rider().bikerLeanAngle = 0.9f * lean;  // the rule runs, and stops at the command
        hub().HorizontalMassShift = lean;
        step(3);
        for (const char* side : {"l", "r"}) {
            const std::string s = side;
            Transform& hand = *rider().transform().Find("root/Hips/Spine/Chest/" + s + "Shoulder/" + s + "Arm/" + s +
                                                        "Forearm/" + s + "Hand");
            Transform& foot = *rider().transform().Find("root/Hips/" + s + "UpperLeg/" + s + "Leg/" + s + "Foot");
            EXPECT_LT(Vector3::Distance(hand.position(), bike.Find("handlebar/grip_" + s)->position()), 0.01f) << s << lean;
            EXPECT_LT(Vector3::Distance(foot.position(), bike.Find("peg_" + s)->position()), 0.01f) << s << lean;
        }
    }
    // The lean shows: the hips move towards the side leant to.
    const float hipsRight = bike.InverseTransformPoint(riderBone("root/Hips").position()).x;
    EXPECT_GT(hipsRight, 0.03f);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// ---------------------------------------------------------------------------------------------
// Ragdoll

TEST_F(Rider, CrashSwapsTheRiderForARagdollInHisPoseThatLiesDownAndARestartBringsHimBack) {
    hub().Horizontal = 1;
    step(10);  // a pose that is not the bind pose
    std::vector<Quaternion> pose;
    for (const char* path : BikerAnim::kSkeletonPaths) pose.push_back(riderBone(path).localRotation());

    // Tipped past the crash roll: the controller crashes and the rider lets go.
    body().setRotation(Quaternion::Euler(0, 0, 80) * bikeTransform().rotation());
    for (int i = 0; i < 2 && !ragdollCopy(); ++i) step();
    ASSERT_TRUE(bike().crashed);
    Ref<GameObject> copy = ragdollCopy();
    ASSERT_TRUE(copy.valid());
    EXPECT_TRUE(rider().ragdollLaunched);
    EXPECT_FALSE(riderBone("root/Hips").gameObject().activeSelf());
    for (size_t i = 0; i < pose.size(); ++i)
        EXPECT_LT(Quaternion::Angle(copy->transform().Find(BikerAnim::kSkeletonPaths[i])->localRotation(), pose[i]) * kDeg2Rad,
                  1e-4f)
            << BikerAnim::kSkeletonPaths[i];

    std::vector<Ref<Rigidbody>> bodies;
    for (const char* path : BikerAnim::kSkeletonPaths) bodies.push_back(copy->transform().Find(path)->GetComponent<Rigidbody>());
    float lowest = 10;
    std::string lowestBone;
    for (int i = 0; i < 250; ++i) {  // five seconds
        step();
        for (size_t b = 0; b < bodies.size(); ++b)
            if (bodies[b]->transform().position().y < lowest) {
                lowest = bodies[b]->transform().position().y;
                lowestBone = BikerAnim::kSkeletonPaths[b] + (" at step " + std::to_string(i));
            }
    }
    // The landing may press a thin limb a little into the ground; none goes through it.
    EXPECT_GT(lowest, -0.08f) << lowestBone;
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_LT(bodies[i]->velocity().magnitude(), 0.1f) << BikerAnim::kSkeletonPaths[i];
        EXPECT_LT(bodies[i]->transform().position().y, 0.6f) << BikerAnim::kSkeletonPaths[i];  // lying, not standing
        EXPECT_GT(bodies[i]->transform().position().y, 0.0f) << BikerAnim::kSkeletonPaths[i];
    }

    hub().restartBike = true;
    step(2);  // the controller may clear the crash after the rider's step: the copy goes in the next
    hub().restartBike = false;
    step();
    EXPECT_FALSE(ragdollCopy().valid());
    EXPECT_FALSE(rider().ragdollLaunched);
    EXPECT_TRUE(riderBone("root/Hips").gameObject().activeInHierarchy());
    EXPECT_FALSE(bike().crashed);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Rider, ARestartWithoutARagdollOnlyShowsTheRider) {
    hub().restartBike = true;
    step();
    hub().restartBike = false;
    EXPECT_TRUE(riderBone("root/Hips").gameObject().activeInHierarchy());
    EXPECT_FALSE(rider().ragdollLaunched);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Rider, GetsNoRagdollOnABikeNotNamedRigidBike) {
    freezeController();
    bikeTransform().gameObject().setName("other_bike");
    bike().crashed = true;
    step(3);
    EXPECT_FALSE(ragdollCopy().valid());
    EXPECT_FALSE(rider().ragdollLaunched);
    EXPECT_TRUE(riderBone("root/Hips").gameObject().activeSelf());
}

TEST_F(Rider, ARagdollStartedFromElsewhereCrashesTheBike) {
    rider().createRagDoll();
    EXPECT_TRUE(bike().crashed);
    EXPECT_NEAR(body().centerOfMass().y, -0.2f, 1e-5f);
    EXPECT_TRUE(ragdollCopy().valid());
}

TEST_F(Rider, ATemplateMissingABoneLogsOncePerStepMakesNoCopyAndTheBikeStillRestarts) {
    Object::Destroy(&rider().ragDoll->transform().Find("root/Hips/lUpperLeg/lLeg")->gameObject());
    step();
    body().setRotation(Quaternion::Euler(0, 0, 80) * bikeTransform().rotation());
    step(4);
    ASSERT_TRUE(bike().crashed);
    const auto lines = std::count_if(errors().begin(), errors().end(),
                                     [](const std::string& e) { return e.find("root/Hips/lUpperLeg/lLeg") != std::string::npos; });
    EXPECT_GE(lines, 3);
    EXPECT_LE(lines, 4);  // one per rider step from the crash on
    EXPECT_FALSE(ragdollCopy().valid());
    EXPECT_TRUE(riderBone("root/Hips").gameObject().activeSelf());

    hub().restartBike = true;
    step();
    hub().restartBike = false;
    step();
    EXPECT_FALSE(bike().crashed);
}

}  // namespace
}  // namespace gorge::test
