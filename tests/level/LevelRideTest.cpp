// The bike meets the level objects in their test scenes: a few simulated seconds of riding each.

#include <gtest/gtest.h>

#include <cmath>

#include "bike/BikeController.h"
#include "bike/controlHub.h"
#include "level/MovingObject.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {
namespace {

// Loads a whole scene and keeps the bike and its hub. Tests steer by writing the hub, just as the
// input components do, and then run frames.
class LevelRide : public HeadlessWorld {
protected:
    void load(const std::string& scene) {
        ASSERT_TRUE(engine.loadSceneNow(scene));
        bike_ = GameObject::Find("rigid_bike")->GetComponent<BikeController>();
        hub_ = GameObject::Find("gameScenario")->GetComponent<controlHub>();
        ASSERT_TRUE(bike_.valid() && hub_.valid());
    }
    // Whether the named camera draws (this file sees physics; the render header cannot join it).
    static bool cameraOn(const std::string& path) {
        // The component is looked up by its type name and seen only as a Behaviour, which is
        // enough to read whether it is enabled.
        auto* camera = dynamic_cast<Behaviour*>(GameObject::Find(path)->GetComponentByName("Camera").get());
        return camera->enabled();
    }
    Transform& bike() const { return bike_->transform(); }
    Rigidbody& body() const { return *bike_->m_body; }
    controlHub& hub() const { return *hub_; }

    Ref<BikeController> bike_;
    Ref<controlHub> hub_;
};

// Being carried means that the ferry is the bike's parent. The test follows that link through
// boarding, ten seconds standing on deck and riding off, and checks that the chase camera draws on
// board and the main camera on land.
TEST_F(LevelRide, TheBikeRidesOntoTheFerryIsCarriedTenSecondsAndRidesOff) {
    load("tests/level_platforms");
    Transform& ferry = GameObject::Find("ferry")->transform();
    runSeconds(1);
    EXPECT_TRUE(cameraOn("Main Camera"));
    hub().Vertical = 0.4f;
    // Gives the bike at most 400 frames, or 8 s, to get aboard; the assertion after the loop tells
    // arrival from running out of time.
    for (int i = 0; i < 400 && bike().parent() != &ferry; ++i) runFrames(1);
    ASSERT_EQ(bike().parent(), &ferry) << "reached the ferry";
    // Stop on board, in its middle, and hold the rear brake.
    while (bike().localPosition().z < -3) runFrames(1);
    hub().Vertical = 0;
    hub().rearBrakeOn = true;
    // Lets the bike brake and settle before its place on deck is recorded; otherwise the last of
    // the rolling would count as sliding.
    runSeconds(2);
    EXPECT_LT(bike_->bikeSpeed, 0.5f);
    EXPECT_FALSE(cameraOn("Main Camera"));
    EXPECT_TRUE(cameraOn("ChaseCamera"));

    Vector3 onBoard = bike().localPosition();
    float ferryTravel = 0, worstSlide = 0;
    Vector3 ferryStart = ferry.position();
    bool alwaysGrounded = true;
    for (int i = 0; i < 500; ++i) {  // 10 s
        runFrames(1);
        ASSERT_EQ(bike().parent(), &ferry) << "carried for " << i * 0.02f << " s";
        Vector3 d = bike().localPosition() - onBoard;
        // Height is left out, so movement of the suspension does not count as sliding.
        worstSlide = std::max(worstSlide, std::sqrt(d.x * d.x + d.z * d.z));
        // The greatest distance is kept, not the last one, because a ferry that turns back could
        // end near its start.
        ferryTravel = std::max(ferryTravel, (ferry.position() - ferryStart).magnitude());
        // One frame with either wheel off the deck makes this false for good.
        alwaysGrounded &= bike_->coll_frontWheel->isGrounded() && bike_->coll_rearWheel->isGrounded();
    }
    EXPECT_GT(ferryTravel, 1.5f) << "the ferry moved under it";
    EXPECT_LT(worstSlide, 0.1f) << "no sliding on the level deck";
    EXPECT_TRUE(alwaysGrounded);
    EXPECT_FALSE(bike_->crashed);

    hub().rearBrakeOn = false;
    hub().Vertical = 0.5f;
    Vector3 lastVelocity;
    for (int i = 0; i < 400 && bike().parent() == &ferry; ++i) {
        // Taken before each frame, so after the loop it holds the velocity from just before the
        // frame that let the bike go. A jump of 0.5 or more would mean that the release changed
        // the bike's motion.
        lastVelocity = body().velocity();
        runFrames(1);
    }
    ASSERT_EQ(bike().parent(), nullptr) << "let go on the far bank";
    EXPECT_LT((body().velocity() - lastVelocity).magnitude(), 0.5f) << "released with its velocity";
    EXPECT_TRUE(cameraOn("Main Camera"));
    runSeconds(2);
    EXPECT_GT(bike().position().z, 24);
    EXPECT_FALSE(bike_->crashed);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The crate must stay put for the first 0.9 s, then rise, move forward and spin during the next 4
// s.
TEST_F(LevelRide, ALaunchedCrateFliesAndTumbles) {
    load("tests/level_launchers");
    Rigidbody& crate = *GameObject::Find("crate0")->GetComponent<Rigidbody>();
    Vector3 start = crate.position();
    runSeconds(0.9f);
    EXPECT_LT((crate.position() - start).magnitude(), 0.05f) << "waits for its delay";
    float highest = 0, turned = 0;
    Quaternion last = crate.rotation();
    for (int i = 0; i < 200; ++i) {
        runFrames(1);
        highest = std::max(highest, crate.position().y);
        // The angle between two rotations is at most 180 degrees, so comparing only start and end
        // could not show a full turn. Adding up the small angle of each frame can.
        turned += Quaternion::Angle(last, crate.rotation());
        last = crate.rotation();
    }
    EXPECT_GT(highest, start.y + 2);
    EXPECT_GT(crate.position().z, start.z + 2) << "forward as well as up";
    EXPECT_GT(turned, 360) << "head over heels";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// Covers both switches of the animation: from run to attack as the creature closes in on the
// standing bike, and back to run when the bike rides away.
TEST_F(LevelRide, TheCreatureChasesTheBikeAndSwitchesItsAnimation) {
    load("tests/level_creatures");
    GameObject& creature = *GameObject::Find("creature");
    Animator& anim = *creature.GetComponent<Animator>();
    runSeconds(1.5f);
    EXPECT_TRUE(anim.GetBool("isRun"));
    // Used only in the failure message, to show how much of the gap was closed.
    float startGap = Vector3::Distance(creature.transform().position(), bike().position());
    runSeconds(8);
    EXPECT_LT(Vector3::Distance(creature.transform().position(), bike().position()), 6) << "from " << startGap;
    EXPECT_TRUE(anim.GetBool("isAttack"));
    // The bike gets away: the creature runs after it again.
    hub().Vertical = 0.8f;
    // Three seconds of throttle open the gap beyond the attack range; the 1.5 s after it give the
    // creature time for a new decision.
    runSeconds(3);
    hub().Vertical = 0;
    runSeconds(1.5f);
    EXPECT_TRUE(anim.GetBool("isRun"));
    EXPECT_FALSE(anim.GetBool("isAttack"));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace gorge::test
