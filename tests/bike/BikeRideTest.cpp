// The tuned bike on the test ground: a few simulated seconds of riding each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bike/BikeController.h"
#include "bike/controlHub.h"
#include "platform/physics.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {
namespace {

// Angles as signed degrees, so that "upright" reads as near zero.
float signedDeg(float deg) { return Mathf::DeltaAngle(0, deg); }

class BikeRide : public HeadlessWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.loadSceneNow("tests/bike_testground"));
        bike_ = GameObject::Find("rigid_bike")->GetComponent<BikeController>();
        hub_ = GameObject::Find("gameScenario")->GetComponent<controlHub>();
        ASSERT_TRUE(bike_.valid() && hub_.valid());
        // Beside the course, on open flat ground.
        bike_->transform().setPosition({30, 0.36f, -11});
    }
    BikeController& bike() { return *bike_; }
    controlHub& hub() { return *hub_; }
    Rigidbody& body() { return *bike_->m_body; }
    float pitch() { return signedDeg(body().rotation().eulerAngles().x); }  // negative = nose up
    float roll() { return signedDeg(body().rotation().eulerAngles().z); }

    Ref<BikeController> bike_;
    Ref<controlHub> hub_;
};

TEST_F(BikeRide, StandsUprightAfterTenSecondsIdle) {
    const Vector3 start{30, 0.36f, -11};
    // Once settled it stands still: no kicks from the suspension now and then.
    runSeconds(1);
    float worstPitch = 0;
    for (int i = 0; i < 450; ++i) {
        runFrames(1);
        worstPitch = std::max(worstPitch, std::fabs(pitch()));
    }
    EXPECT_FALSE(bike().crashed);
    EXPECT_LT(worstPitch, 0.5f);
    EXPECT_LT(std::fabs(roll()), 5);
    EXPECT_LT(bike().bikeSpeed, 2);
    EXPECT_LT((body().position() - start).magnitude(), 0.5f);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(BikeRide, ReachesItsTopSpeedOnTheFlat) {
    // The accelerate button's throttle; the band is the one documented in docs/bike-tuning.md.
    hub().Vertical = 0.8f;
    runSeconds(12);
    EXPECT_FALSE(bike().crashed);
    EXPECT_GE(bike().bikeSpeed, 60);
    EXPECT_LE(bike().bikeSpeed, 90);
    EXPECT_LT(std::fabs(roll()), 10);
}

TEST_F(BikeRide, PowerModeRaisesTheNose) {
    runSeconds(0.5f);
    hub().Vertical = 1;
    float highest = 0;
    for (int i = 0; i < 75; ++i) {
        runFrames(1);
        highest = std::min(highest, pitch());
    }
    EXPECT_FALSE(bike().crashed);
    EXPECT_LT(highest, -15);
}

TEST_F(BikeRide, NosesDownUnderAHardFrontBrakeAndStops) {
    hub().Vertical = 0.8f;
    runSeconds(8);
    const float from = bike().bikeSpeed;
    ASSERT_GT(from, 60);
    hub().Vertical = -1;
    float nose = 0;
    for (int i = 0; i < 100; ++i) {  // two seconds
        runFrames(1);
        nose = std::max(nose, pitch());
    }
    // The stop moves load onto the front spring: about a degree and a half with the marker at its
    // braking ceiling.
    EXPECT_GT(nose, 1);
    EXPECT_LT(bike().bikeSpeed, 30);
    runSeconds(4);
    EXPECT_FALSE(bike().crashed);
    EXPECT_LT(bike().bikeSpeed, 2);
}

TEST_F(BikeRide, ClimbsTheSlopeAndLandsTheDrops) {
    // The course: a 25 degree slope onto a plateau, then three 2 m drops.
    bike().transform().setPosition({0, 0.36f, -11});
    hub().Vertical = 0.8f;
    float highest = 0;
    for (int i = 0; i < 600; ++i) {  // twelve seconds
        runFrames(1);
        ASSERT_FALSE(bike().crashed) << "at " << i * 0.02f << " s";
        highest = std::max(highest, body().position().y);
    }
    EXPECT_GT(highest, 6);                     // up on the plateau
    EXPECT_GT(body().position().z, 110);       // past the last drop
    EXPECT_LT(body().position().y, 1.5f);      // back on the ground
    EXPECT_LT(std::fabs(roll()), 10);
}

TEST_F(BikeRide, CrashesWhenRolledOverAndARestartStandsItUp) {
    runSeconds(0.5f);
    // A hard shove sideways: the bike goes down onto its side.
    body().setAngularVelocity(bike().transform().forward() * 18);
    hub().Vertical = 0.8f;
    runSeconds(1.5f);
    EXPECT_TRUE(bike().crashed);
    EXPECT_EQ(bike().coll_rearWheel->motorTorque, 0);

    hub().Vertical = 0;
    hub().restartBike = true;
    runFrames(1);
    hub().restartBike = false;
    EXPECT_FALSE(bike().crashed);
    EXPECT_LT(std::fabs(roll()), 1);
    // Stood up from lying on its side, the bike starts low on compressed springs, whose push
    // tips it back a little while they extend.
    EXPECT_LT(std::fabs(pitch()), 5);
    runSeconds(3);
    EXPECT_FALSE(bike().crashed);
    EXPECT_LT(std::fabs(roll()), 5);
    EXPECT_LT(std::fabs(pitch()), 1);
}

}  // namespace
}  // namespace gorge::test
