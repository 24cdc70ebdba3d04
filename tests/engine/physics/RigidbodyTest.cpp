#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

using RigidbodyTest = PhysicsWorldTest;

TEST_F(RigidbodyTest, ABoxSettlesOnTheGroundAndStays) {
    ground();
    GameObject& crate = box("crate", {0, 3, 0}, {1, 1, 1}, 2);
    runSeconds(3);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(body(crate).velocity().magnitude(), 0.05f);
    runSeconds(2);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.transform().position().x, 0, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(crate.transform().rotation(), Quaternion::identity()), 0, 0.5f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(RigidbodyTest, DragIsLinearInTheStepAndAppliedAfterGravity) {
    GameObject& go = box("floater", {0, 10, 0}, {1, 1, 1}, 1);
    Rigidbody& rb = body(go);
    rb.drag = 5;
    rb.angularDrag = 2;
    rb.setVelocity({10, 0, 0});
    rb.setAngularVelocity({0, 1, 0});
    steps(1);
    float dt = Time::fixedDeltaTime();
    EXPECT_NEAR(rb.velocity().x, 10 * (1 - 5 * dt), 1e-4f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * dt * (1 - 5 * dt), 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().y, 1 - 2 * dt, 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheCentreOfMassKeepsAWrittenBackInertiaTensor) {
    GameObject& go = box("bike", {0, 5, 0}, {0.4f, 1, 2}, 150);
    Rigidbody& rb = body(go);
    rb.useGravity = false;
    rb.angularDrag = 0;
    Vector3 inertia = rb.inertiaTensor();
    Quaternion axes = rb.inertiaTensorRotation();
    // A 150 kg box of 0.4 x 1 x 2 m: I = m/12 (b² + c²) about each axis.
    EXPECT_NEAR(inertia.x, 150.0f / 12 * (1 + 4), 0.5f);
    EXPECT_NEAR(inertia.y, 150.0f / 12 * (0.16f + 4), 0.5f);

    // While automatic, the tensor follows the new centre (parallel axes; off the axes it turns too) ...
    rb.setCenterOfMass({0, -0.3f, 0.1f});
    EXPECT_GT(rb.inertiaTensor().x, inertia.x + 1);
    EXPECT_GT(Quaternion::Angle(rb.inertiaTensorRotation(), axes), 0.1f);
    // ... until it is written back, after which centre moves leave it alone.
    rb.setInertiaTensor(inertia);
    rb.setInertiaTensorRotation(axes);
    for (Vector3 c : {Vector3{0, -0.5f, 0.2f}, Vector3{0.02f, 0.1f, -0.3f}}) {
        rb.setCenterOfMass(c);
        EXPECT_EQ(rb.inertiaTensor(), inertia);
        EXPECT_NEAR(Quaternion::Angle(rb.inertiaTensorRotation(), axes), 0, 1e-3f);
        EXPECT_EQ(rb.centerOfMass(), c);
    }
    // The object does not jump when the centre moves.
    Vector3 before = go.transform().position();
    steps(3);
    EXPECT_NEAR(Vector3::Distance(go.transform().position(), before), 0, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(rb.worldCenterOfMass(), go.transform().TransformPoint({0.02f, 0.1f, -0.3f})), 0, 1e-4f);
    // The body turns with the kept tensor: a torque impulse L about an axis gives L / I there.
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 l;
        l[axis] = 2;
        rb.setAngularVelocity({});
        rb.AddTorque(l, ForceMode::Impulse);
        EXPECT_NEAR(rb.angularVelocity()[axis], 2 / inertia[axis], 1e-4f) << axis;
    }
}

TEST_F(RigidbodyTest, AnImpulseAboveTheCentreSpinsTheBodyAsExpected) {
    GameObject& go = box("crate", {0, 5, 0}, {1, 1, 1}, 4);
    Rigidbody& rb = body(go);
    rb.useGravity = false;
    rb.angularDrag = 0;
    Vector3 inertia = rb.inertiaTensor();  // 4/6 about every axis
    float height = 2, j = 3;
    rb.AddForceAtPosition({0, 0, j}, go.transform().position() + Vector3{0, height, 0}, ForceMode::Impulse);
    // An impulse acts at once; r x J = (h*J, 0, 0).
    EXPECT_NEAR(rb.velocity().z, j / 4, 1e-5f);
    EXPECT_NEAR(rb.angularVelocity().x, height * j / inertia.x, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().y, 0, 1e-6f);
    steps(5);
    EXPECT_NEAR(rb.angularVelocity().x, height * j / inertia.x, 1e-3f);
    // A forward push above the centre tips the top forward: +z turns towards -y about +x.
    EXPECT_GT((go.transform().rotation() * Vector3::up()).z, 0.1f);
}

TEST_F(RigidbodyTest, AForceAtAPointActsInTheNextStepOnly) {
    GameObject& go = box("crate", {0, 5, 0}, {1, 1, 1}, 4);
    Rigidbody& rb = body(go);
    rb.useGravity = false;
    rb.angularDrag = 0;
    float inertia = rb.inertiaTensor().x, dt = Time::fixedDeltaTime();
    rb.AddForceAtPosition({0, 0, 30}, go.transform().position() + Vector3{0, 2, 0});
    EXPECT_EQ(rb.velocity(), Vector3::zero());  // read right after the call: not yet
    steps(1);
    EXPECT_NEAR(rb.velocity().z, 30 * dt / 4, 1e-5f);
    EXPECT_NEAR(rb.angularVelocity().x, 2 * 30 * dt / inertia, 1e-4f);
    // It does not persist into the following step.
    steps(1);
    EXPECT_NEAR(rb.velocity().z, 30 * dt / 4, 1e-5f);
    EXPECT_NEAR(rb.angularVelocity().x, 2 * 30 * dt / inertia, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityByTheirOwnRule) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step, pushing 10 units along x on 2 kg
    };
    float dt = Time::fixedDeltaTime();
    float z = 0;
    for (Case c : {Case{ForceMode::Force, 10 * dt / 2}, Case{ForceMode::Acceleration, 10 * dt},
                   Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10}}) {
        GameObject& go = box("pushed", {0, 5, z += 3}, {1, 1, 1}, 2);
        body(go).useGravity = false;
        body(go).AddForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(body(go).velocity().x, c.expected, 1e-4f) << int(c.mode);
        Object::Destroy(&go);
    }
}

TEST_F(RigidbodyTest, AZeroMassIsLoggedOnceAndTheBodyStaysInert) {
    ground();
    for (float mass : {0.0f, -3.0f, float(NAN)}) {
        GameObject& go = box("bad", {0, 3, 0}, {1, 1, 1}, 1);
        body(go).mass = mass;
        size_t before = errors().size();
        runSeconds(0.5f);
        EXPECT_EQ(errors().size(), before + 1) << mass;
        EXPECT_FALSE(body(go).isSimulated());
        EXPECT_EQ(go.transform().position(), Vector3(0, 3, 0));
        // Fixing the setting brings the body in.
        body(go).mass = 1;
        runSeconds(0.5f);
        EXPECT_LT(go.transform().position().y, 2.5f);
        Object::Destroy(&go);
        runFrames(1);
    }
}

TEST_F(RigidbodyTest, NonFiniteInputIsIgnored) {
    GameObject& go = box("crate", {0, 3, 0}, {1, 1, 1}, 1);
    Rigidbody& rb = body(go);
    rb.setVelocity({NAN, 0, 0});
    rb.AddForce({INFINITY, 0, 0});
    rb.setCenterOfMass({0, NAN, 0});
    steps(2);
    EXPECT_TRUE(go.transform().position().isFinite());
    EXPECT_TRUE(rb.velocity().isFinite());
    EXPECT_TRUE(rb.centerOfMass().isFinite());
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    ground();
    GameObject& pusher = box("pusher", {-2, 0.5f, 0}, {1, 1, 1}, 1);
    body(pusher).isKinematic = true;
    GameObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    for (int i = 0; i < 100; ++i) {
        pusher.transform().setPosition(pusher.transform().position() + Vector3{0.02f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 0.9f);
}

TEST_F(RigidbodyTest, FrozenRotationKeepsTheBodyUpright) {
    ground();
    GameObject& go = box("block", {0, 2, 0}, {1, 1, 1}, 1);
    body(go).freezeRotation = true;
    body(go).AddForceAtPosition({0, 0, 5}, go.transform().position() + Vector3{0, 1, 0}, ForceMode::Impulse);
    runSeconds(1);
    EXPECT_NEAR(Quaternion::Angle(go.transform().rotation(), Quaternion::identity()), 0, 0.01f);
}

TEST_F(RigidbodyTest, BodiesAreDrawnBetweenStepsByTheirInterpolationMode) {
    struct Case {
        RigidbodyInterpolation mode;
        float drawnAhead;  // steps ahead of the latest physics pose, half a step into the frame
    };
    float dt = Time::fixedDeltaTime(), z = 0;
    for (Case c : {Case{RigidbodyInterpolation::None, 0}, Case{RigidbodyInterpolation::Interpolate, -0.5f},
                   Case{RigidbodyInterpolation::Extrapolate, 0.5f}}) {
        GameObject& go = box("ball", {0, 0, z += 3}, {1, 1, 1}, 1);
        Rigidbody& rb = body(go);
        rb.useGravity = false;
        rb.interpolation = c.mode;
        rb.setVelocity({1, 0, 0});
        runFrames(4, dt);  // a few whole steps
        float lastStep = rb.position().x;
        runFrames(1, dt * 0.5f);  // half a step: no new step
        EXPECT_NEAR(rb.position().x, lastStep, 1e-5f) << int(c.mode);
        EXPECT_NEAR(go.transform().position().x, lastStep + c.drawnAhead * dt, 1e-4f) << int(c.mode);
        Object::Destroy(&go);
        runFrames(1, dt * 0.5f);  // back onto a whole step for the next case
    }
}

}  // namespace
