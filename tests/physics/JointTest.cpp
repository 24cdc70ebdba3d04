/*
 * Hinge and character joints are tested by letting bodies fall or swing and then comparing
 * distances and angles with the layout they were built in. Each test places its boxes, adds joints
 * to them, sets anchors and axes before the first step, and then runs the simulation. Anchors are
 * offsets from the body that owns the joint, so they are worked out from the starting positions.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

using JointTest = PhysicsWorldTest;

TEST_F(JointTest, AHingeHoldsAPendulumAtItsLengthAndTurnsOnlyAboutItsAxis) {
    GameObject& bob = box("bob", {2, 5, 0}, {0.2f, 0.2f, 0.2f}, 1);
    HingeJoint& hinge = bob.addComponent<HingeJoint>();
    hinge.anchor = {-2, 0, 0};  // the pivot at (0, 5, 0), in the world
    hinge.axis = {0, 0, 1};
    float lowest = 5;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        Vector3 p = bob.transform().position();
        // Checking after every step also catches a brief stretch in mid-swing, which a single
        // check at the end could miss.
        EXPECT_NEAR(Vector3::Distance(p, {0, 5, 0}), 2, 0.03f);
        EXPECT_NEAR(p.z, 0, 0.01f);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, 3.1f);  // it swung through the bottom
    EXPECT_FALSE(hinge.isBroken());
}

TEST_F(JointTest, ASpringHingeSwaysBackToItsTarget) {
    GameObject& base = box("base", {0, 5, 0}, {1, 0.2f, 1}, 10);
    base.getComponent<Rigidbody>()->isKinematic = true;
    GameObject& mast = box("mast", {0, 6, 0}, {0.1f, 2, 0.1f}, 1);
    // Without gravity only the spring and its damping act on the mast, so its rest angle is
    // exactly the target.
    mast.getComponent<Rigidbody>()->useGravity = false;
    HingeJoint& hinge = mast.addComponent<HingeJoint>();
    hinge.connectedBody = base.getComponent<Rigidbody>();
    hinge.anchor = {0, -1, 0};
    hinge.axis = {1, 0, 0};
    hinge.useSpring = true;
    hinge.spring = {50, 5, 0};
    steps(1);
    mast.getComponent<Rigidbody>()->setAngularVelocity({3, 0, 0});
    steps(10);
    // This proves that the push tilted the mast. Otherwise the final check would also pass for a
    // hinge that never moved.
    EXPECT_GT(std::fabs(hinge.angle()), 2);
    runSeconds(5);
    EXPECT_NEAR(hinge.angle(), 0, 1);
}

TEST_F(JointTest, AnElevenBodyRagdollFallsInOnePiece) {
    ground();
    struct Part {
        const char* name;
        int parent;
        Vector3 position;
    };
    // Hips, chest, head, two arms and forearms, two legs and shins.
    const Part parts[] = {{"Hips", -1, {0, 2, 0}},          {"Chest", 0, {0, 2.5f, 0}},       {"Head", 1, {0, 3, 0}},
                          {"lArm", 1, {-0.4f, 2.6f, 0}},     {"lForearm", 3, {-0.8f, 2.6f, 0}}, {"rArm", 1, {0.4f, 2.6f, 0}},
                          {"rForearm", 5, {0.8f, 2.6f, 0}},  {"lUpperLeg", 0, {-0.2f, 1.5f, 0}}, {"lLeg", 7, {-0.2f, 1, 0}},
                          {"rUpperLeg", 0, {0.2f, 1.5f, 0}}, {"rLeg", 9, {0.2f, 1, 0}}};
    std::vector<GameObject*> bodies;
    for (const Part& p : parts) {
        GameObject& go = box(p.name, p.position, {0.2f, 0.3f, 0.2f}, 3);
        if (p.parent >= 0) {
            CharacterJoint& j = go.addComponent<CharacterJoint>();
            // A part's parent must come earlier in the table, because its body is looked up while
            // the list is still being filled.
            j.connectedBody = bodies[size_t(p.parent)]->getComponent<Rigidbody>();
            // The joint sits halfway between the two centres: for the head, (2.5 - 3) * 0.5 =
            // -0.25, which is a height of 2.75.
            j.anchor = (parts[p.parent].position - p.position) * 0.5f;
            j.axis = (p.position - parts[p.parent].position).normalized();
        }
        bodies.push_back(&go);
    }
    runSeconds(3);
    for (size_t i = 1; i < bodies.size(); ++i) {
        const Part& p = parts[i];
        float rest = Vector3::Distance(p.position, parts[p.parent].position);
        float now = Vector3::Distance(bodies[i]->transform().position(), bodies[size_t(p.parent)]->transform().position());
        // Bending at the halfway joint brings the centres closer, so the tolerance limits the bend
        // as well as any separation.
        EXPECT_NEAR(now, rest, 0.08f) << p.name;
        EXPECT_GT(bodies[i]->transform().position().y, 0) << p.name;
    }
    EXPECT_LT(bodies[0]->transform().position().y, 1);  // it collapsed onto the ground
    EXPECT_TRUE(errors().empty());
}

}  // namespace
