/*
 * Dynamic boxes are made children of a platform that a script moves through its transform, to
 * check that they follow it while parented and stop following once released. The carried box is
 * judged in local coordinates, which take out the platform's own motion, and the released one in
 * world coordinates.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

// Moves its object directly, like a level script does: sideways, up and down, and turning.
struct Mover : public Behaviour {
    float t = 0;
    void FixedUpdate() override {
        t += Time::deltaTime();
        transform().setPosition({2 * std::sin(t), 0.3f * std::sin(2 * t), 0});
        transform().setRotation(Quaternion::Euler(0, 20 * std::sin(t), 0));
    }
};

using PlatformCarryTest = PhysicsWorldTest;

TEST_F(PlatformCarryTest, ADynamicBoxRidesAMovingPlatformWithoutSlidingOff) {
    GameObject& platform = box("platform", {0, 0, 0}, {4, 0.5f, 4}, 0);
    platform.addComponent<Mover>();
    GameObject& crate = box("crate", {0.5f, 0.76f, 0.5f}, {1, 1, 1}, 5);
    crate.transform().setParent(&platform.transform());
    // The crate starts 0.01 above its resting height of 0.25 + 0.5 = 0.75, so it settles before
    // the reference position is taken.
    runSeconds(0.5f);
    Vector3 start = crate.transform().localPosition();
    runSeconds(6);
    Vector3 local = crate.transform().localPosition();
    EXPECT_NEAR(local.x, start.x, 0.05f);
    EXPECT_NEAR(local.z, start.z, 0.05f);
    EXPECT_NEAR(local.y, 0.75f, 0.03f);
    EXPECT_GT(crate.getComponent<Rigidbody>()->isSimulated(), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PlatformCarryTest, ABodyTakenOffThePlatformStopsBeingCarried) {
    GameObject& platform = box("platform", {0, 0, 0}, {4, 0.5f, 4}, 0);
    platform.addComponent<Mover>();
    // At height 5 the crate is still in the air, so friction cannot move it. After release the
    // platform travels about 0.38 sideways, far beyond the tolerance of 0.01.
    GameObject& crate = box("crate", {0, 5, 0}, {1, 1, 1}, 5);
    crate.transform().setParent(&platform.transform());
    runSeconds(0.2f);
    crate.transform().setParent(nullptr);
    float x = crate.transform().position().x;
    runSeconds(0.2f);
    EXPECT_NEAR(crate.transform().position().x, x, 0.01f);
}

}  // namespace
