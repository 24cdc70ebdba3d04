/*
 * Checks what Physics::Raycast and RaycastAll report: which collider is met, how far off, and
 * under which layer mask and trigger setting. The tests build boxes through the fixture, where a
 * mass of 0 gives a static collider and a larger one a body. Some cast straight after creating or
 * changing objects, others run a step first so that a moved transform reaches the physics world.
 * Expected distances run to the face of a box, which is its centre distance less half its
 * thickness.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

using RaycastTest = PhysicsWorldTest;

// Three walls across the +z axis, at z = 5, 10 and 15, on layers 8, 9 and the ignore-raycast layer.
struct Walls {
    GameObject* near;
    GameObject* middle;
    GameObject* ignored;
};

TEST_F(RaycastTest, RaysReportTheNearestHitThatTheMaskAllows) {
    // The last two arguments are mass and layer. Each wall is 1 m thick, so the faces towards the
    // origin lie at 4.5, 9.5 and 14.5.
    Walls w{&box("near", {0, 0, 5}, {4, 4, 1}, 0, 8), &box("middle", {0, 0, 10}, {4, 4, 1}, 0, 9),
            &box("ignored", {0, 0, 15}, {4, 4, 1}, 0, Layers::IgnoreRaycast)};
    struct Case {
        const char* name;
        LayerMask mask;
        float maxDistance;
        GameObject* expected;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {"default mask", LayerMask{Physics::DefaultRaycastLayers}, INFINITY, w.near, 4.5f},
        {"near layer masked out", LayerMask{1 << 9 | 1 << 2}, INFINITY, w.middle, 9.5f},
        {"only the ignore-raycast layer", LayerMask{1 << 2}, INFINITY, w.ignored, 14.5f},
        {"default mask skips ignore-raycast", LayerMask{Physics::DefaultRaycastLayers & ~(1 << 8 | 1 << 9)}, INFINITY,
         nullptr, 0},
        {"too short", LayerMask{Physics::AllLayers}, 4.4f, nullptr, 0},
        {"empty mask", LayerMask{0}, INFINITY, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2 on purpose. The expected distances are still metres, 4.5 and
        // not 2.25, so the cast must not measure in lengths of the direction.
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask);
        EXPECT_EQ(found, c.expected != nullptr) << c.name;
        // On a miss there is no collider to look at, and a wrong result has already been recorded
        // by the check above.
        if (!found || !c.expected) continue;
        EXPECT_EQ(&hit.collider->gameObject(), c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.normal.z, -1, 1e-4f) << c.name;
        // The walls have no mass and so no body; a hit must leave this reference empty.
        EXPECT_FALSE(hit.rigidbody.valid()) << c.name;
    }
    // AllLayers lets the ignore-raycast wall in as well, hence three hits. They must come sorted
    // from near to far.
    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, INFINITY, LayerMask{Physics::AllLayers});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_LT(all[1].distance, all[2].distance);
}

TEST_F(RaycastTest, RaysSkipTheColliderTheyStartInAndHitChildCollidersOfBodies) {
    // The ray below starts at the centre of this box, so its own faces must not count. The child
    // sphere sits 6 m ahead with radius 1, which puts the first hit at 5.
    GameObject& body = box("body", {0, 0, 0}, {2, 2, 2}, 5);
    GameObject& child = GameObject::Create("child");
    child.setLayer(9);
    child.transform().setParent(&body.transform());
    child.transform().setLocalPosition({0, 0, 6});
    child.AddComponent<SphereCollider>().radius = 1;
    Rigidbody& rb = *body.GetComponent<Rigidbody>();
    rb.useGravity = false;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &child);
    // The child has no Rigidbody of its own; the hit names the one on its parent.
    EXPECT_EQ(hit.rigidbody.getOrNull(), &rb);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    // From outside, the body's own box is the first of its colliders on the way.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &body);
    // From z = -5 to the face at z = -1.
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    // The child's own layer decides, not its body's.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask{~(1 << 9)}));
    // A zero direction hits nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 0}, hit));
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenTheQueryAllowsIt) {
    GameObject& zone = box("zone", {0, 0, 5}, {4, 4, 1}, 0);
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));  // the global default hits triggers
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, LayerMask{Physics::DefaultRaycastLayers},
                                  QueryTriggerInteraction::Ignore));
    // This setting is static and outlives the cast, so it is put back below. The check between
    // them is an EXPECT, which carries on after a failure and lets the reset run.
    Physics::setQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    Physics::setQueriesHitTriggers(true);
}

TEST_F(RaycastTest, RaysFollowStaticCollidersThatScriptsMove) {
    GameObject& wall = box("wall", {0, 0, 5}, {4, 4, 1}, 0);
    // Puts the wall into the world at its first place, so that the next step has to move an
    // existing static collider rather than add a new one.
    steps(1);
    wall.transform().setPosition({0, 0, 20});
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

// Grounds are often one big box. A ray onto it must find the face where it is, not a few centimetres
// off it depending on where it lands: a wheel reads every such error as a bump.
TEST_F(RaycastTest, RaysHitTheFacesOfLargeBoxesExactly) {
    struct Case {
        const char* name;
        Vector3 size, euler;
    };
    const Case cases[] = {
        {"flat 200 x 1000 m", {200, 1, 1000}, {0, 0, 0}},
        {"tilted 8 x 140 m", {8, 1, 140}, {-25, 0, 0}},
        {"turned 60 x 600 m", {60, 2, 600}, {0, 33, 0}},
    };
    for (const Case& c : cases) {
        GameObject& slab = box(c.name, {3, 0, 20}, c.size, 0);
        slab.transform().setRotation(Quaternion::Euler(c.euler));
        steps(1);
        Vector3 up = slab.transform().up();
        // Centre of the upper face, taken along the slab's own up so that it also holds for the
        // tilted case.
        Vector3 top = slab.transform().position() + up * (c.size.y / 2);
        float worstDistance = 0, worstPoint = 0, worstNormal = 0;
        // Walks a diagonal of the face. At a = -0.4 the 200 x 1000 m slab is hit 80 m and 400 m
        // from its centre; the face ends at 0.5, so the rays stay on it.
        for (float a = -0.4f; a <= 0.4f; a += 0.0137f) {
            Vector3 across = slab.transform().right() * (a * c.size.x) + slab.transform().forward() * (a * c.size.z);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(top + across + up * 0.8f, -up, hit, 2)) << c.name << " at " << a;
            // Only the worst errors are kept and judged after the loop, which gives one message
            // per slab instead of one for every ray.
            worstDistance = std::max(worstDistance, std::fabs(hit.distance - 0.8f));
            worstPoint = std::max(worstPoint, (hit.point - (top + across)).magnitude());
            // The dot product of two equal unit vectors is 1, so this is 0 for a perfect normal
            // and grows as it leans away.
            worstNormal = std::max(worstNormal, 1 - Vector3::Dot(hit.normal, up));
        }
        EXPECT_LT(worstDistance, 1e-3f) << c.name;
        EXPECT_LT(worstPoint, 1e-3f) << c.name;
        EXPECT_LT(worstNormal, 1e-4f) << c.name;
        // All slabs share one centre, so this one has to be gone before the next is measured.
        Object::Destroy(&slab);
        steps(1);
    }
}

// A ray cast again is answered from memory only while nothing it could see has changed.
TEST_F(RaycastTest, TheSameRayCastAgainSeesWhatChangedInBetween) {
    using Change = std::function<void(GameObject& wall, GameObject& holder, float x)>;
    struct Case {
        const char* name;
        bool wallIsBody;  // a kinematic body, else a static collider
        Change change;
        bool hits;  // the second cast
        float distance;
        bool hitHasBody;
    };
    const Case cases[] = {
        {"nothing changed", false, [](GameObject&, GameObject&, float) {}, true, 4.5f, false},
        {"the body was put further away", true,
         [](GameObject& w, GameObject&, float x) { w.GetComponent<Rigidbody>()->setPosition({x, 0, 8}); }, true, 7.5f,
         true},
        {"the wall moved to a layer the mask leaves out", false, [](GameObject& w, GameObject&, float) { w.setLayer(9); },
         false, 0, false},
        {"a nearer wall was added", false,
         [this](GameObject&, GameObject&, float x) { box("nearer", {x, 0, 2}, {4, 4, 1}, 0); }, true, 1.5f, false},
        {"the wall was moved and a step ran", false,
         [this](GameObject& w, GameObject&, float x) {
             w.transform().setPosition({x, 0, 9});
             steps(1);
         },
         true, 8.5f, false},
        {"the wall went under a body", false,
         [](GameObject& w, GameObject& holder, float) { w.transform().setParent(&holder.transform(), true); }, true,
         4.5f, true},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Walls of earlier cases are left standing. They are 4 m wide, so a shift of 20 m keeps
        // them off this case's ray.
        x += 20;
        GameObject& wall = box("wall", {x, 0, 5}, {4, 4, 1}, c.wallIsBody ? 1.0f : 0.0f);
        if (c.wallIsBody) body(wall).isKinematic = true;
        // Stands behind the ray's origin, where it cannot be hit. It serves only as the new parent
        // in the last case.
        GameObject& holder = box("holder", {x, 0, -20}, {1, 1, 1}, 1);
        body(holder).isKinematic = true;
        // Layer 0 alone, so a wall that changes to layer 9 drops out of the second cast.
        const LayerMask mask{1 << 0};
        RaycastHit hit;
        // This cast provides the answer that could be remembered. The second one must repeat its
        // origin, direction, length and mask exactly, or it would be a different ray and prove
        // nothing.
        ASSERT_TRUE(Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit, 50, mask)) << c.name;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << c.name;
        c.change(wall, holder, x);
        RaycastHit again;
        EXPECT_EQ(Physics::Raycast({x, 0, 0}, {0, 0, 1}, again, 50, mask), c.hits) << c.name;
        if (!c.hits) continue;
        EXPECT_NEAR(again.distance, c.distance, 1e-3f) << c.name;
        // Matters most for the wall put under the holder: its distance stays 4.5, and only the
        // body tells a fresh answer from a stale one.
        EXPECT_EQ(again.rigidbody.valid(), c.hitHasBody) << c.name;
    }
}

}  // namespace
