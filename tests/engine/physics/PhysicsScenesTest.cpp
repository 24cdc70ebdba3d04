/*
 * Loads each look-at physics scene in turn, simulates four seconds and then checks positions by
 * object path, so the paths and expected values must follow the scene files.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

// The object must exist in the loaded scene, since the result of Find is used directly.
Vector3 at(const std::string& path) { return GameObject::Find(path)->transform().position(); }

using PhysicsScenesTest = PhysicsWorldTest;

// The look-at scenes under assets/scenes/tests/ load and do what they show.
TEST_F(PhysicsScenesTest, TheLookAtScenesBehave) {
    struct Case {
        const char* scene;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"tests/physics_boxes", [] { EXPECT_NEAR(at("crate4").y, 4.5f, 0.1f); }},
        {"tests/physics_car",
         [] {
             Vector3 p = at("car");
             // Using the car's own height on both sides leaves only the horizontal distance from
             // its start.
             EXPECT_GT(Vector3::Distance(p, {0, p.y, -20}), 3);  // it drove off
             EXPECT_NEAR(p.y, 0.45f, 0.05f);
         }},
        {"tests/physics_triggers", [] { EXPECT_NEAR(at("stone").y, -1, 0.05f); }},
        {"tests/physics_joints",
         [] {
             EXPECT_NEAR(Vector3::Distance(at("pendulum"), {0, 5, 0}), 2, 0.05f);
             EXPECT_NEAR(Vector3::Distance(at("link5"), at("link4")), 0.5f, 0.05f);
         }},
        {"tests/physics_terrain", [] { EXPECT_LT(at("ball0").y, 7); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine.loadSceneNow(c.scene)) << c.scene;
        runSeconds(4);
        // Names the scene in any failure inside check, which does not know it.
        SCOPED_TRACE(c.scene);
        c.check();
    }
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
