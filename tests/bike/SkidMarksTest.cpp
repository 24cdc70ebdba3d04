// Tyre marks under a sliding or fully braked wheel, and the upright lock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike/BikeSkid.h"
#include "bike/BikeWorld.h"
#include "bike/z_lock.h"
#include "support/VectorExpect.h"

namespace gorge::test {
namespace {

// Runs the skid rule with the bike controller disabled, so that the friction, brake torque and
// speed set by slide() stay as written over the following steps.
class SkidMarks : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        bike().setEnabled(false);
        skid_ = bikeTransform().gameObject().GetComponent<BikeSkid>();
        ASSERT_TRUE(skid_.valid());
        // Rolling already: the wheels' contacts are a step behind the body.
        setSpeed(18);
        step();
    }
    // Sets up the state that the next steps read. The reported speed and the body's real speed can
    // differ: slide(true, false, 1) reports 1 km/h while the body moves at 5 km/h, so a low
    // threshold can be tested on a bike that still covers ground.
    void slide(bool rearSlides, bool frontBrakes, float kmh) {
        rear().sidewaysFriction.stiffness = rearSlides ? 0.3f : 1;
        front().brakeTorque = frontBrakes ? bike().frontBrakePower : 0;
        bike().bikeSpeed = kmh;
        setSpeed(std::max(kmh, 5.0f));  // moving, so that marks have somewhere to point
    }
    // The live copies; the template waits switched off and is not found.
    static std::vector<Ref<GameObject>> marks() { return GameObject::FindGameObjectsWithTag("SkidMark"); }
    BikeSkid& skid() const { return *skid_; }

private:
    Ref<BikeSkid> skid_;
};

TEST_F(SkidMarks, TheFirstContactStartsTheTrailAndTheNextMarkPointsBackAtIt) {
    slide(true, false, 20);
    step();
    EXPECT_TRUE(marks().empty());
    // Copied before the second step, because the new mark's direction is checked against this
    // starting point. Zero would mean that no trail has begun.
    const Vector3 first = skid().lastSkidMarkPos;
    ASSERT_NE(first, Vector3::zero());
    WheelHit hit;
    step();
    ASSERT_EQ(marks().size(), 1u);
    ASSERT_TRUE(rear().GetGroundHit(hit));
    Transform& mark = marks()[0]->transform();
    expectNear(mark.position(), skid().skidMarkPos, 1e-5f);
    EXPECT_NEAR(mark.position().y - skid().hit.point.y, 0.02f, 1e-5f);
    // Forward runs from the new mark back to the earlier contact, against the direction of travel.
    expectNear(mark.forward(), (first - mark.position()).normalized(), 1e-4f);
    expectNear(mark.localScale(), Vector3::one(), 1e-6f);
}

// The expected count is one less than the number of sliding steps, since the first contact only
// starts the trail: three steps leave two marks.
struct ThresholdCase {
    const char* name;
    bool rear, front;
    float kmh;
    float frontTorqueBelow;  // subtracted from the full front brake
    size_t marksAfterThreeSteps;
};

class SkidThreshold : public SkidMarks, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(SkidThreshold, PlacesMarksOnlyForARealSlide) {
    const ThresholdCase& c = GetParam();
    slide(c.rear, c.front, c.kmh);
    // In the rear cases this subtracts 0. In the front cases it shows that a torque one unit below
    // full leaves nothing.
    front().brakeTorque -= c.frontTorqueBelow;
    step(3);
    EXPECT_EQ(marks().size(), c.marksAfterThreeSteps);
}

INSTANTIATE_TEST_SUITE_P(BikeSkid, SkidThreshold, ::testing::Values(
    ThresholdCase{"RearAtOneKmh", true, false, 1.0f, 0, 0},
    ThresholdCase{"RearAtOnePointOneKmh", true, false, 1.1f, 0, 2},
    ThresholdCase{"FrontOneUnitShortOfFullBrake", false, true, 20, 1, 0},
    ThresholdCase{"FrontFullBrake", false, true, 20, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkidMarks, BothWheelsInOneStepLeaveARearAndASmallerFrontMarkTurnedToIt) {
    slide(true, true, 20);
    step();  // starts the trail
    // Counting from here keeps the test independent of whether the first step, with both wheels
    // sliding, has already left a mark.
    const size_t before = marks().size();
    step();
    auto now = marks();
    ASSERT_EQ(now.size(), before + 2);
    Transform* rearMark = nullptr;
    Transform* frontMark = nullptr;
    // Size tells the wheels apart: a rear mark has scale 1 and a front mark 0.6, so 0.9 splits
    // them. If there are several of one kind, the last in the list is kept.
    for (auto& m : now) (m->transform().localScale().x > 0.9f ? rearMark : frontMark) = &m->transform();
    ASSERT_TRUE(rearMark && frontMark);
    expectNear(frontMark->localScale(), Vector3::one() * 0.6f, 1e-6f);
    expectNear(frontMark->forward(), (rearMark->position() - frontMark->position()).normalized(), 1e-4f);
}

class UprightLock : public HeadlessWorld {};

// Both the parent and the object's own local rotation are turned, so the lock has to act on the
// world rotation. Resetting only the local one would leave the object with the parent's tilt.
TEST_F(UprightLock, TurnsItsObjectUprightAndFacingWorldForwardUnderATurnedParent) {
    GameObject& parent = GameObject::Create("tilted");
    parent.transform().setRotation(Quaternion::Euler(20, 70, 35));
    GameObject& locked = GameObject::Create("locked");
    locked.transform().setParent(&parent.transform());
    locked.transform().setLocalRotation(Quaternion::Euler(10, 0, 80));
    locked.AddComponent<z_lock>();
    runFrames(1);
    EXPECT_LT(Quaternion::Angle(locked.transform().rotation(), Quaternion::identity()), 0.01f);
}

}  // namespace
}  // namespace gorge::test
