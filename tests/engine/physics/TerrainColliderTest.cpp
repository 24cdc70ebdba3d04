/*
 * Checks that a TerrainCollider places its surface where the height samples say, for rays, for
 * SampleHeight and for a rolling ball, and that sample grids it cannot use are refused with one
 * logged error. The good field is a plain ramp, so the expected height at any x follows from one
 * formula.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

using TerrainColliderTest = PhysicsWorldTest;

// A 33 x 33 field over 64 x 64 m sloping up along x: height = x / 64 * 8 m.
GameObject& slope(Vector3 origin) {
    GameObject& go = GameObject::Create("terrain");
    go.transform().setPosition(origin);
    int n = 33;
    std::vector<float> h(size_t(n * n));
    // Samples lie row by row, x running fastest, as fractions from 0 to 1 that the size's y of 8
    // scales to metres.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) h[size_t(z * n + x)] = float(x) / float(n - 1);
    go.AddComponent<TerrainCollider>().SetHeights(n, {64, 8, 64}, h);
    return go;
}

TEST_F(TerrainColliderTest, RaysAndBodiesMeetTheHeightfieldWhereItsSamplesSay) {
    GameObject& t = slope({-10, 1, -20});
    TerrainCollider& tc = *t.GetComponent<TerrainCollider>();
    for (float x : {-9.0f, 6.0f, 40.0f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 50, 0}, {0, -1, 0}, hit)) << x;
        // The terrain starts at x = -10 and y = 1, so x = 6 is 16 m up the ramp: 1 + 16 / 64 * 8 =
        // 3.
        float expected = 1 + (x + 10) / 64 * 8;
        EXPECT_NEAR(hit.point.y, expected, 1e-3f) << x;
        // SampleHeight counts from the terrain's own origin, so its y of 1 is added.
        EXPECT_NEAR(tc.SampleHeight({x, 0, 0}) + 1, expected, 1e-3f) << x;
        EXPECT_EQ(hit.collider.getOrNull(), &tc);
        EXPECT_GT(hit.normal.y, 0.99f);
    }
    // From below, the back of the field is not hit.
    EXPECT_FALSE(Physics::Raycast({0, -20, 0}, {0, 1, 0}, 100));

    GameObject& ball = GameObject::Create("ball");
    ball.transform().setPosition({22, 12, 0});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    ball.AddComponent<Rigidbody>().mass = 1;
    runSeconds(1.5f);
    // It landed on the slope (and is rolling down it), not through it.
    Vector3 p = ball.transform().position();
    EXPECT_GT(p.y, 1 + (p.x + 10) / 64 * 8);
    // The ball's centre rides about 0.5 m above the ramp; 0.6 leaves a little room for a bounce.
    EXPECT_LT(p.y, 1 + (p.x + 10) / 64 * 8 + 0.6f);
}

TEST_F(TerrainColliderTest, AHeightfieldOfTheWrongSizeIsLoggedAndLeftOut) {
    struct Case {
        int resolution;
        size_t samples;
    };
    // The first case is one row short. The second has the right count for its resolution, so 32
    // itself must be refused, and a single sample spans no cell.
    for (Case c : {Case{33, 33 * 32}, Case{32, 32 * 32}, Case{1, 1}}) {
        GameObject& go = GameObject::Create("bad terrain");
        go.AddComponent<TerrainCollider>().SetHeights(c.resolution, {10, 1, 10}, std::vector<float>(c.samples, 0.5f));
        size_t before = errors().size();
        steps(2);
        // Two steps but one error: the complaint must not repeat with every step.
        EXPECT_EQ(errors().size(), before + 1) << c.resolution;
        EXPECT_FALSE(Physics::Raycast({5, 10, 5}, {0, -1, 0}, 100)) << c.resolution;
        Object::Destroy(&go);
        runFrames(1);
    }
}

}  // namespace
