/*
 * Checks that dynamic bodies follow what holds them: a crate parented to a scripted platform rides
 * along, stops being carried once unparented, and a sleeping crate wakes when its support is
 * moved. Mover sets the platform's transform directly, with no body or velocity, so the physics
 * has to work out the motion from the change of pose.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

// Moves its object directly, like a level script does: sideways, up and down, and turning; in
// the fixed step or once per frame.
struct Mover : public Behaviour {
    bool perFrame = false;
    // Each mover keeps its own clock, so every case starts near the origin.
    float t = 0;
    void FixedUpdate() override {
        if (!perFrame) move();
    }
    void Update() override {
        if (perFrame) move();
    }
    void move() {
        t += Time::deltaTime();
        // One sideways swing takes 2 * pi, about 6.3 s, so the six seconds measured below cover
        // nearly all of it, including both turning points.
        transform().setPosition({2 * std::sin(t), 0.3f * std::sin(2 * t), 0});
        transform().setRotation(Quaternion::Euler(0, 20 * std::sin(t), 0));
    }
};

using PlatformCarryTest = PhysicsWorldTest;

TEST_F(PlatformCarryTest, ADynamicBoxRidesAMovingPlatformWithoutSlidingOff) {
    struct Case {
        bool perFrame;
        RigidbodyInterpolation interpolation;
        float frame;  // seconds per frame
    };
    for (Case c : {Case{false, RigidbodyInterpolation::None, 0.02f}, Case{true, RigidbodyInterpolation::None, 0.013f},
                   Case{true, RigidbodyInterpolation::Interpolate, 0.013f}}) {
        SCOPED_TRACE(testing::Message() << "per frame " << c.perFrame << ", interpolation " << int(c.interpolation));
        GameObject& platform = box("platform", {0, 0, 0}, {4, 0.5f, 4}, 0);
        platform.AddComponent<Mover>().perFrame = c.perFrame;
        // The platform's top is at 0.25 and the crate's underside at 0.26, so it drops 1 cm and
        // rests at 0.75.
        GameObject& crate = box("crate", {0.5f, 0.76f, 0.5f}, {1, 1, 1}, 5);
        crate.transform().setParent(&platform.transform());
        crate.GetComponent<Rigidbody>()->interpolation = c.interpolation;
        // Lets the crate land first, so that settling does not count as sliding.
        runSeconds(0.5f, c.frame);
        // Measured in the platform's own space, where a crate that is carried properly stays put
        // even while the platform turns.
        Vector3 start = crate.transform().localPosition();
        float worst = 0;
        for (int i = 0; i < int(6 / c.frame); ++i) {
            runFrames(1, c.frame);
            Vector3 d = crate.transform().localPosition() - start;
            worst = std::max(worst, Vector2(d.x, d.z).magnitude());
        }
        EXPECT_LT(worst, 0.05f);
        EXPECT_NEAR(crate.transform().localPosition().y, 0.75f, 0.03f);
        // The crate goes with its parent, and the frame after lets the removal happen before the
        // next case builds its own pair.
        Object::Destroy(&platform);
        runFrames(1);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(PlatformCarryTest, ABodyTakenOffThePlatformStopsBeingCarried) {
    GameObject& platform = box("platform", {0, 0, 0}, {4, 0.5f, 4}, 0);
    platform.AddComponent<Mover>();
    // Starts high enough to stay in the air throughout, so contact cannot move it sideways, only
    // the parent link can.
    GameObject& crate = box("crate", {0, 5, 0}, {1, 1, 1}, 5);
    crate.transform().setParent(&platform.transform());
    runSeconds(0.2f);
    crate.transform().setParent(nullptr);
    float x = crate.transform().position().x;
    runSeconds(0.2f);
    // The platform itself moves on by about 0.38 m in this time, far beyond the tolerance.
    EXPECT_NEAR(crate.transform().position().x, x, 0.01f);
}

TEST_F(PlatformCarryTest, ABodyAsleepOnAStaticColliderFallsWhenItIsMovedAway) {
    GameObject& shelf = box("shelf", {0, 2, 0}, {2, 0.2f, 2}, 0);
    GameObject& crate = box("crate", {0, 2.6f, 0}, {1, 1, 1}, 1);
    runSeconds(4);
    // Without real sleep the fall below would not show that moving the shelf wakes the body.
    ASSERT_TRUE(crate.GetComponent<Rigidbody>()->isSleeping());
    shelf.transform().setPosition({10, 2, 0});
    runSeconds(1);
    EXPECT_LT(crate.transform().position().y, 0);
}

}  // namespace
