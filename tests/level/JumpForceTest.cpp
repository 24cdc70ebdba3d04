// The timed launcher: when it fires, where the impulse acts, and that it fires once.

#include <gtest/gtest.h>

#include "level/JumpForce.h"
#include "engine/physics/PhysicsFixture.h"

namespace gorge::test {
namespace {

using Launcher = PhysicsWorldTest;

TEST_F(Launcher, FiresOnceInTheStepThatReachesTheDelay) {
    struct Case {
        float delay;
        int launchStep;  // 1-based, at 0.02 s per step; about delay / 0.02, give or take float sums
    };
    for (Case c : {Case{3, 150}, Case{0, 1}, Case{0.05f, 3}}) {
        // The step at which the float sum of steps first reaches the delay.
        float sum = 0;
        int expected = 0;
        do {
            sum += Time::fixedDeltaTime();
            ++expected;
        } while (sum < c.delay);
        ASSERT_NEAR(expected, c.launchStep, 1);
        SCOPED_TRACE(c.delay);
        Physics::setGravity({0, 0, 0});
        GameObject& crate = box("crate", {0, 10, 0}, {1, 1, 1}, 10);
        auto& j = crate.AddComponent<JumpForce>();
        j.fire_delay = c.delay;
        int launched = -1, launches = 0;
        float lastSpeed = 0;
        for (int step = 1; step <= 200; ++step) {
            steps(1);
            float v = body(crate).velocity().magnitude();
            if (v > lastSpeed + 1e-3f) {
                ++launches;
                if (launched < 0) launched = step;
            }
            lastSpeed = v;
        }
        EXPECT_EQ(launched, expected);
        EXPECT_EQ(launches, 1);
        // Impulse 100 along (0, 1, 1) / sqrt 2 on 10 kg.
        Vector3 v = body(crate).velocity();
        EXPECT_NEAR(v.x, 0, 1e-3f);
        EXPECT_NEAR(v.y, 10 / std::sqrt(2.0f), 1e-2f);
        EXPECT_NEAR(v.z, 10 / std::sqrt(2.0f), 1e-2f);
        // 100 units above the body: a strong spin about world x.
        Vector3 w = body(crate).angularVelocity();
        EXPECT_GT(std::fabs(w.x), 10);
        EXPECT_NEAR(w.y, 0, 1e-3f);
        Object::Destroy(&crate);
        steps(1);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(Launcher, TheImpulseActsAboveWhereTheBodyIsAtLaunch) {
    Physics::setGravity({0, 0, 0});
    GameObject& crate = box("crate", {0, 0, 0}, {1, 1, 1}, 10);
    auto& j = crate.AddComponent<JumpForce>();
    j.fire_delay = 1;
    steps(1);
    // Moved up after start-up: an impulse aimed 100 above the old spot would act below it now and
    // spin it the other way.
    body(crate).setPosition({0, 200, 0});
    steps(60);
    Vector3 w = body(crate).angularVelocity();
    EXPECT_GT(w.x, 10) << "a push forward from high above tips the top forward";
}

TEST_F(Launcher, WithoutABodyItSaysSoOnceAndTheStageRuns) {
    GameObject& crate = GameObject::Create("crate");
    crate.AddComponent<JumpForce>().fire_delay = 0.1f;
    steps(50);
    EXPECT_EQ(errors().size(), 1u);
}

}  // namespace
}  // namespace gorge::test
