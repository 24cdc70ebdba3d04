/*
 * Checks when trigger callbacks are raised, and for whom. A static water box is the trigger, other
 * boxes or a bike-like body overlap it, and a TriggerLog on the listening object records events in
 * order for the test to compare after some steps. Callbacks arrive while the fixture steps, so
 * nothing is logged before the first step.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

struct TriggerLog : public Behaviour {
    std::vector<std::string> events;  // "enter:<collider object>" / "exit:<collider object>"
    // Counts FixedUpdate calls so that each enter can be stamped with the step it came in.
    int fixedStepsSeen = 0;
    std::vector<int> enterSteps;
    void FixedUpdate() override { ++fixedStepsSeen; }
    void OnTriggerEnter(Collider& other) override {
        events.push_back("enter:" + other.name());
        enterSteps.push_back(fixedStepsSeen);
    }
    void OnTriggerExit(Collider& other) override { events.push_back("exit:" + other.name()); }
};

struct Throws : public Behaviour {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("trigger failed"); }
};

// Counts exact matches, so a repeated enter shows up as 2 and a missing one as 0.
int count(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

class TriggerTest : public PhysicsWorldTest {
protected:
    // Reaches from y = -1 to y = 1 and has mass 0, so it is a static trigger.
    GameObject& water() {
        GameObject& w = box("water", {0, 0, 0}, {10, 2, 10}, 0, Layers::Water);
        w.GetComponent<BoxCollider>()->isTrigger = true;
        return w;
    }
};

TEST_F(TriggerTest, EachEnteringColliderRaisesOneEnterWithItselfAndLaterOneExit) {
    GameObject& w = water();
    TriggerLog& log = w.AddComponent<TriggerLog>();
    // A bike-like body with two child colliders and a wheel falls through the water.
    GameObject& bike = GameObject::Create("rigid_bike");
    bike.transform().setPosition({0, 4, 0});
    bike.AddComponent<Rigidbody>().mass = 100;
    for (const char* name : {"coll_bike_body2", "coll_front_wheel"}) {
        GameObject& part = GameObject::Create(name);
        part.transform().setParent(&bike.transform());
        // The sixth letter tells the two names apart: 'b' for the body part at the centre, 'f' for
        // the front wheel 1 m ahead.
        part.transform().setLocalPosition({0, 0, name[5] == 'b' ? 0.0f : 1.0f});
        part.AddComponent<SphereCollider>().radius = 0.3f;
    }
    GameObject& wheel = GameObject::Create("coll_rear_wheel");
    wheel.transform().setParent(&bike.transform());
    wheel.transform().setLocalPosition({0, 0, -1});
    wheel.AddComponent<WheelCollider>().radius = 0.3f;
    // Sits on the parent, which has the Rigidbody but no collider of its own, so what it records
    // comes through the children.
    TriggerLog& bikeLog = bike.AddComponent<TriggerLog>();
    // Free fall covers nearly 20 m in this time, enough to pass right through the water and raise
    // the exits too.
    runSeconds(2);
    EXPECT_EQ(count(log.events, "enter:coll_bike_body2"), 1);
    EXPECT_EQ(count(log.events, "enter:coll_front_wheel"), 1);
    EXPECT_EQ(count(log.events, "exit:coll_bike_body2"), 1);
    EXPECT_EQ(count(log.events, "exit:coll_front_wheel"), 1);
    // A wheel collider has no solid shape but still enters triggers.
    EXPECT_EQ(count(log.events, "enter:coll_rear_wheel"), 1);
    // The body's object hears about the trigger too, once per entering child.
    EXPECT_EQ(count(bikeLog.events, "enter:water"), 3);
    EXPECT_TRUE(errors().empty());
}

TEST_F(TriggerTest, TheEnterComesAfterTheFixedStepInWhichTheColliderEntered) {
    GameObject& w = water();
    TriggerLog& log = w.AddComponent<TriggerLog>();
    GameObject& crate = box("crate", {0, 1.2f, 0}, {1, 1, 1}, 1);  // its bottom at 0.7, the water's top at 1
    body(crate).useGravity = false;
    body(crate).setVelocity({0, -10, 0});  // 0.2 m per step: inside after the first step
    steps(1);
    // Stops the test on a mismatch, since the next check reads the first entry.
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.enterSteps[0], 1);  // raised after step 1's FixedUpdate, within that step
    // The crate sinks a further 0.6 m and is still inside, so staying in the trigger must not
    // raise another enter.
    steps(3);
    EXPECT_EQ(log.events.size(), 1u);
}

TEST_F(TriggerTest, LayersThatTheMatrixExcludesRaiseNothing) {
    GameObject& w = water();
    TriggerLog& log = w.AddComponent<TriggerLog>();
    // Set before either box exists, so no step can pair the ghost with the water first.
    Physics::IgnoreLayerCollision(Layers::Water, 11);
    box("ghost", {0, 3, 0}, {1, 1, 1}, 1, 11);
    // The control: it falls beside the ghost on a layer that is allowed, which shows that the
    // water does report.
    box("stone", {2, 3, 0}, {1, 1, 1}, 1, 0);
    runSeconds(1);
    EXPECT_EQ(count(log.events, "enter:ghost"), 0);
    EXPECT_EQ(count(log.events, "enter:stone"), 1);
}

TEST_F(TriggerTest, StaticCollidersInsideAStaticTriggerRaiseNothing) {
    GameObject& w = water();
    TriggerLog& log = w.AddComponent<TriggerLog>();
    box("rock", {0, 0, 0}, {1, 1, 1}, 0);
    steps(3);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(TriggerTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    GameObject& w = water();
    // Added ahead of the log on the same object, so that its exception could cut off a listener
    // that comes later.
    w.AddComponent<Throws>();
    TriggerLog& log = w.AddComponent<TriggerLog>();
    box("crate", {0, 0, 0}, {1, 1, 1}, 1);
    steps(1);
    EXPECT_EQ(log.events.size(), 1u);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("trigger failed"), std::string::npos);
}

TEST_F(TriggerTest, DeactivatingAnOverlappingColliderRaisesExit) {
    GameObject& w = water();
    TriggerLog& log = w.AddComponent<TriggerLog>();
    GameObject& crate = box("crate", {0, 0, 0}, {1, 1, 1}, 1);
    // Without gravity the crate stays put, so only the deactivation can end the overlap.
    body(crate).useGravity = false;
    steps(1);
    crate.setActive(false);
    // The exit is looked for after a further step, and comparing the whole list also rules out a
    // second enter.
    steps(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter:crate", "exit:crate"}));
}

}  // namespace
