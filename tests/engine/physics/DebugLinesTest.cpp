#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

using DebugLinesTest = PhysicsWorldTest;

int linesOf(Color c) {
    int n = 0;
    for (const DebugLine& l : Physics::debugLines()) n += l.color == c ? 1 : 0;
    return n;
}

TEST_F(DebugLinesTest, CollidersAndWheelRaysAreDrawnByKindOnlyWhileSwitchedOn) {
    ground();
    box("zone", {5, 1, 0}, {2, 2, 2}, 0).GetComponent<BoxCollider>()->isTrigger = true;
    GameObject& cart = box("cart", {0, 0.5f, 0}, {1, 0.4f, 2}, 50);  // the wheel's ray reaches the ground
    GameObject& w = GameObject::Create("wheel");
    w.transform().setParent(&cart.transform());
    w.AddComponent<WheelCollider>().radius = 0.3f;
    steps(1);
    EXPECT_TRUE(Physics::debugLines().empty());

    Physics::setDebugDrawEnabled(true);
    steps(1);
    EXPECT_GE(linesOf(Color(0, 1, 0)), 12);  // the static ground's box
    EXPECT_GE(linesOf(Color(1, 1, 0)), 12);  // the trigger
    EXPECT_GE(linesOf(Color(1, 1, 1)), 12);  // the cart
    EXPECT_EQ(linesOf(Color::red()), 1);     // the wheel's ray, down its travel
    for (const DebugLine& l : Physics::debugLines()) {
        if (l.color != Color::red()) continue;
        EXPECT_NEAR(l.from.x, 0, 1e-3f);
        EXPECT_LT(l.to.y, l.from.y);
    }
    EXPECT_EQ(linesOf(Color::blue()), 1);    // and the normal where it touches

    Physics::setDebugDrawEnabled(false);
    steps(1);
    EXPECT_TRUE(Physics::debugLines().empty());
}

}  // namespace
