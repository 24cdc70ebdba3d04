#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

class JointTest : public PhysicsWorldTest {
protected:
    // A ragdoll's hips body at `at` under `root`, and a leg hanging 0.5 m below it from a knee joint.
    GameObject& hipsAndLeg(GameObject& root, Vector3 at) {
        GameObject& hips = box("Hips", at, {0.3f, 0.3f, 0.3f}, 5);
        GameObject& leg = box("lLeg", at - Vector3{0, 0.5f, 0}, {0.15f, 0.5f, 0.15f}, 3);
        hips.transform().setParent(&root.transform());
        leg.transform().setParent(&hips.transform());
        CharacterJoint& knee = leg.AddComponent<CharacterJoint>();
        knee.connectedBody = hips.GetComponent<Rigidbody>();
        knee.anchor = {0, 0.25f, 0};
        return hips;
    }
};

TEST_F(JointTest, AHingeHoldsAPendulumAtItsLengthAndTurnsOnlyAboutItsAxis) {
    GameObject& bob = box("bob", {2, 5, 0}, {0.2f, 0.2f, 0.2f}, 1);
    HingeJoint& hinge = bob.AddComponent<HingeJoint>();
    hinge.anchor = {-2, 0, 0};  // the pivot at (0, 5, 0), in the world
    hinge.axis = {0, 0, 1};
    float lowest = 5;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        Vector3 p = bob.transform().position();
        EXPECT_NEAR(Vector3::Distance(p, {0, 5, 0}), 2, 0.03f);
        EXPECT_NEAR(p.z, 0, 0.01f);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, 3.1f);  // it swung through the bottom
    EXPECT_FALSE(hinge.isBroken());
}

TEST_F(JointTest, ASpringHingeSwaysBackToItsTarget) {
    GameObject& base = box("base", {0, 5, 0}, {1, 0.2f, 1}, 10);
    base.GetComponent<Rigidbody>()->isKinematic = true;
    GameObject& mast = box("mast", {0, 6, 0}, {0.1f, 2, 0.1f}, 1);
    mast.GetComponent<Rigidbody>()->useGravity = false;
    HingeJoint& hinge = mast.AddComponent<HingeJoint>();
    hinge.connectedBody = base.GetComponent<Rigidbody>();
    hinge.anchor = {0, -1, 0};
    hinge.axis = {1, 0, 0};
    hinge.useSpring = true;
    hinge.spring = {50, 5, 0};
    steps(1);
    mast.GetComponent<Rigidbody>()->setAngularVelocity({3, 0, 0});
    steps(10);
    EXPECT_GT(std::fabs(hinge.angle()), 2);
    runSeconds(5);
    EXPECT_NEAR(hinge.angle(), 0, 1);
}

TEST_F(JointTest, AFixedJointKeepsTheRelativePoseWhileThePairTumbles) {
    GameObject& a = box("frame", {0, 5, 0}, {1, 0.2f, 0.4f}, 4);
    GameObject& b = box("tank", {0.8f, 5.3f, 0}, {0.4f, 0.4f, 0.4f}, 2);
    FixedJoint& j = b.AddComponent<FixedJoint>();
    j.connectedBody = a.GetComponent<Rigidbody>();
    steps(1);
    Vector3 held = a.transform().InverseTransformPoint(b.transform().position());
    body(a).AddTorque({0, 1, 1.5f}, ForceMode::Impulse);
    runSeconds(1);
    EXPECT_GT(Quaternion::Angle(a.transform().rotation(), Quaternion::identity()), 20);  // it did tumble
    EXPECT_NEAR(Vector3::Distance(a.transform().InverseTransformPoint(b.transform().position()), held), 0, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(a.transform().rotation(), b.transform().rotation()), 0, 1);
}

TEST_F(JointTest, ASpringJointBouncesItsBodyOnASpringOfItsStiffness) {
    // Let go at the anchor with no damper, a weight drops to twice its rest stretch m*g/k and
    // comes back up, every 2*pi*sqrt(m/k) seconds.
    float x = 0;
    for (float k : {200.0f, 800.0f}) {
        GameObject& weight = box("weight", {x += 3, 5, 0}, {0.2f, 0.2f, 0.2f}, 2);
        SpringJoint& s = weight.AddComponent<SpringJoint>();  // to the world, at the body's origin
        s.spring = k;
        s.damper = 0;
        float period = 2 * kPi * std::sqrt(2 / k), lowest = 5, highest = 0;
        int steps = int(std::round(period / Time::fixedDeltaTime()));
        for (int i = 0; i < 2 * steps; ++i) {
            this->steps(1);
            float y = weight.transform().position().y;
            lowest = std::min(lowest, y);
            if (i > steps / 2) highest = std::max(highest, y);
        }
        EXPECT_NEAR(5 - lowest, 2 * 2 * 9.81f / k, 0.1f * 2 * 2 * 9.81f / k) << k;
        EXPECT_NEAR(highest, 5, 0.1f * 2 * 2 * 9.81f / k) << k;
        EXPECT_NEAR(weight.transform().position().x, x, 1e-3f) << k;
    }
}

TEST_F(JointTest, AHingeSpringSwingsAtTheRateItsStiffnessGives) {
    // A 1 kg mast 2 m tall on a hinge at its foot: I = m*L²/3 about the hinge, period 2*pi*sqrt(I/k).
    float x = 0, dt = Time::fixedDeltaTime();
    for (float k : {50.0f, 800.0f}) {
        GameObject& base = box("base", {x += 3, 5, 0}, {1, 0.2f, 1}, 10);
        body(base).isKinematic = true;
        GameObject& mast = box("mast", {x, 6, 0}, {0.1f, 2, 0.1f}, 1);
        body(mast).useGravity = false;
        body(mast).angularDrag = 0;
        HingeJoint& hinge = mast.AddComponent<HingeJoint>();
        hinge.connectedBody = base.GetComponent<Rigidbody>();
        hinge.anchor = {0, -1, 0};
        hinge.axis = {1, 0, 0};
        hinge.useSpring = true;
        hinge.spring = {k, 0, 0};
        steps(1);
        body(mast).setAngularVelocity({1, 0, 0});
        // One period: from the first to the third time the angle passes zero.
        std::vector<float> crossings;
        float previous = hinge.angle(), t = 0;
        for (int i = 0; i < 300 && crossings.size() < 3; ++i) {
            steps(1);
            t += dt;
            float angle = hinge.angle();
            if ((previous < 0) != (angle < 0)) crossings.push_back(t - dt + dt * previous / (previous - angle));
            previous = angle;
        }
        ASSERT_EQ(crossings.size(), 3u) << k;
        float period = 2 * kPi * std::sqrt(4.0f / 3 / k);
        EXPECT_NEAR(crossings[2] - crossings[0], period, 0.05f * period) << k;
    }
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
            CharacterJoint& j = go.AddComponent<CharacterJoint>();
            j.connectedBody = bodies[size_t(p.parent)]->GetComponent<Rigidbody>();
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
        EXPECT_NEAR(now, rest, 0.08f) << p.name;
        EXPECT_GT(bodies[i]->transform().position().y, 0) << p.name;
    }
    EXPECT_LT(bodies[0]->transform().position().y, 1);  // it collapsed onto the ground
    EXPECT_TRUE(errors().empty());
}

TEST_F(JointTest, ACopiedRagdollTemplateIsSimulatedWithItsOwnJoints) {
    // An inactive template, as a scene keeps its ragdoll: a hips body and a leg hanging from it.
    GameObject& templ = GameObject::Create("char_ragDoll");
    GameObject& hips = hipsAndLeg(templ, {0, 0, 0});
    templ.setActive(false);

    GameObject& copy = GameObject::Instantiate(templ, {0, 3, 0}, Quaternion::identity());
    copy.setActive(true);
    GameObject& copiedHips = copy.transform().Find("Hips")->gameObject();
    GameObject& copiedLeg = copy.transform().Find("Hips/lLeg")->gameObject();
    EXPECT_EQ(copiedLeg.GetComponent<CharacterJoint>()->connectedBody.getOrNull(), copiedHips.GetComponent<Rigidbody>().get());
    runSeconds(0.5f);
    EXPECT_LT(copiedHips.transform().position().y, 2.5f);  // it fell
    EXPECT_NEAR(Vector3::Distance(copiedHips.transform().position(), copiedLeg.transform().position()), 0.5f, 0.05f);
    EXPECT_EQ(hips.transform().position(), Vector3(0, 0, 0));  // the template stays put
    EXPECT_FALSE(hips.GetComponent<Rigidbody>()->isSimulated());
    EXPECT_TRUE(errors().empty());
}

// The rider's ragdoll rides switched off; its joints are not looked at while it is, and must
// hold once it is switched on, after many steps off.
TEST_F(JointTest, AJointSwitchedOffForStepsHoldsWhenItComesOn) {
    GameObject& rig = GameObject::Create("rig");
    GameObject& hips = hipsAndLeg(rig, {0, 3, 0});
    body(hips).isKinematic = true;
    GameObject& leg = hips.transform().GetChild(0).gameObject();
    rig.setActive(false);
    steps(20);
    rig.setActive(true);
    runSeconds(1);
    EXPECT_NEAR(Vector3::Distance(hips.transform().position(), leg.transform().position()), 0.5f, 0.05f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(JointTest, ABodyBelowAnotherBodyMovesOnlyByItsOwnSimulation) {
    using I = RigidbodyInterpolation;
    float z = 0;
    for (auto [parentMode, childMode] : {std::pair{I::None, I::None}, std::pair{I::Interpolate, I::Interpolate},
                                         std::pair{I::Interpolate, I::None}}) {
        // The child is made first, so that it comes before its parent in the world's lists.
        GameObject& child = box("child", {3, 5, z}, {0.5f, 0.5f, 0.5f}, 1);
        GameObject& parent = box("parent", {0, 5, z}, {0.5f, 0.5f, 0.5f}, 1);
        z += 3;
        child.transform().setParent(&parent.transform());
        body(child).interpolation = childMode;
        body(parent).interpolation = parentMode;
        body(parent).setVelocity({2, 0, 0});
        for (int i = 0; i < 20; ++i) {
            runFrames(1, 0.013f);
            ASSERT_NEAR(child.transform().position().x, 3, 1e-3f) << i << " " << int(parentMode) << int(childMode);
        }
    }
}

}  // namespace
