/*
 * Checks that collider components turn into the right physics shapes, materials and layer
 * filtering. Most tests drop or slide bodies in a small scene, step the simulation and compare
 * where they end up with a height or distance worked out by hand. Settings are written straight to
 * the components' fields, before the steps that should pick them up. The layer tests work on names
 * and collision pairs that Physics and Layers keep outside the objects, so they also check or undo
 * what they changed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

using ColliderShapesTest = PhysicsWorldTest;

// A unit cube around the origin. The index bits choose the signs, bit 0 for x, bit 1 for y and bit
// 2 for z: corner 5 is +x, -y, +z. The triangles further down rely on this order.
const std::vector<Vector3> kCube = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                    {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};

TEST_F(ColliderShapesTest, EachShapeRestsOnTheGroundAtItsOwnHeight) {
    // A concave mesh floor: two triangles facing up, at y = 0.
    GameObject& floor = GameObject::Create("floor");
    // The winding decides which way a face looks. For 0, 2, 1 the edges 0-2 and 0-1 run along +z
    // and +x, and their cross product points to +y; swapping two indices would turn the face down.
    floor.AddComponent<MeshCollider>().SetMesh({{-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20}}, {0, 2, 1, 1, 2, 3});
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        // Height of the object's origin above the floor once it lies still.
        float restHeight;
    };
    const Case cases[] = {
        {"sphere", [](GameObject& g) { g.AddComponent<SphereCollider>().radius = 0.4f; }, 0.4f},
        {"capsule lying along x",
         [](GameObject& g) {
             auto& c = g.AddComponent<CapsuleCollider>();
             c.radius = 0.3f;
             // Axis 0 is x, so the capsule lies on its side and rests at its radius, whatever its
             // length.
             c.direction = 0;
         },
         0.3f},
        {"box scaled by its transform",
         [](GameObject& g) {
             // A unit box at half height: 1 * 0.5 / 2 gives the 0.25 below.
             g.transform().setLocalScale({1, 0.5f, 1});
             g.AddComponent<BoxCollider>();
         },
         0.25f},
        {"convex mesh", [](GameObject& g) {
             auto& m = g.AddComponent<MeshCollider>();
             m.convex = true;
             // A convex hull is built from the points alone, so no triangles are given.
             m.SetMesh(kCube, {});
         },
         0.5f},
    };
    float x = -15;
    std::vector<std::pair<GameObject*, const Case*>> made;
    for (const Case& c : cases) {
        GameObject& g = GameObject::Create(c.name);
        // The x += 5 inside the initialiser moves each shape on, to -10, -5, 0 and 5, so that they
        // cannot touch one another.
        g.transform().setPosition({x += 5, 2, 0});
        c.add(g);
        g.AddComponent<Rigidbody>().mass = 1;
        made.emplace_back(&g, &c);
    }
    runSeconds(3);
    for (auto& [g, c] : made) EXPECT_NEAR(g->transform().position().y, c->restHeight, 0.03f) << c->name;
    EXPECT_TRUE(errors().empty());
}

// A switched-off collider is not looked at step by step; one whose settings changed while it was
// off must still come on with them (a static step and a falling crate, resized while off).
TEST_F(ColliderShapesTest, ACollidersSettingsChangedWhileItWasOffHoldWhenItComesOn) {
    ground();
    GameObject& step = box("step", {0, 0.25f, 0}, {1, 0.5f, 1}, 0);
    GameObject& crate = box("crate", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 1);
    step.setActive(false);
    crate.setActive(false);
    steps(5);
    step.GetComponent<BoxCollider>()->size = {1, 1, 1};
    crate.GetComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    // Steps run both before and after the resize, so the change is made and left waiting entirely
    // while the colliders are off.
    steps(5);
    step.setActive(true);
    crate.setActive(true);
    runSeconds(2);
    // The step's top at 0.25 + 0.5 m and the crate's half of 0.4 m above it (0.7 with the old sizes).
    EXPECT_NEAR(crate.transform().position().y, 0.95f, 0.03f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ColliderShapesTest, AConcaveMeshOnADynamicBodyIsLoggedAndLeftOut) {
    GameObject& g = GameObject::Create("rock");
    g.AddComponent<MeshCollider>().SetMesh(kCube, {0, 1, 2, 1, 3, 2});
    g.AddComponent<Rigidbody>().mass = 1;
    steps(2);
    // Two steps have run, so one error also shows that the message is not repeated each step.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("concave"), std::string::npos);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(ColliderShapesTest, MaterialsCombineFrictionAndBounciness) {
    // Both surfaces get the same friction, so averaging them, or taking the lower or higher one,
    // gives that same value. The ramp is level; only the starting speed moves the puck.
    auto slideOnto = [&](float friction, float x) {
        GameObject& ramp = box("ramp", {x, 0, 0}, {3, 0.2f, 10}, 0);
        ramp.GetComponent<BoxCollider>()->material.dynamicFriction = friction;
        GameObject& puck = box("puck", {x, 0.4f, 0}, {0.5f, 0.5f, 0.5f}, 1);
        puck.GetComponent<BoxCollider>()->material.dynamicFriction = friction;
        body(puck).setVelocity({0, 0, 4});
        return &puck;
    };
    GameObject* rough = slideOnto(0.8f, -5);
    GameObject* slick = slideOnto(0.0f, 5);
    GameObject& ball = GameObject::Create("ball");
    ball.transform().setPosition({0, 3, 20});
    auto& s = ball.AddComponent<SphereCollider>();
    s.material.bounciness = 1;
    // Maximum lets the ball's 1 win over a lower value on the pad, which would otherwise deaden
    // the bounce.
    s.material.bounceCombine = PhysicMaterialCombine::Maximum;
    ball.AddComponent<Rigidbody>().mass = 1;
    box("pad", {0, -0.5f, 20}, {4, 1, 4}, 0);
    // Without friction the puck covers 4 * 0.5 = 2 m. At 0.8 it brakes with about 7.8 m/s² and
    // stops after roughly 1 m. The ball needs about 0.7 s to reach the pad, so it is still falling
    // here and the loop below catches its bounce.
    runSeconds(0.5f);
    EXPECT_LT(rough->transform().position().z, 1.5f);
    EXPECT_GT(slick->transform().position().z, 1.8f);
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        highest = std::max(highest, body(ball).velocity().y);
    }
    EXPECT_GT(highest, 4);  // it came back up after hitting the pad
}

TEST_F(ColliderShapesTest, BodiesAndWheelsPassThroughLayersTheMatrixSeparates) {
    box("ground", {0, -0.5f, 0}, {50, 1, 50}, 0, 9);
    Physics::IgnoreLayerCollision(9, 11);
    struct Case {
        const char* name;
        int layer;
        bool meets;
    };
    struct Made {
        GameObject* crate;
        WheelCollider* wheel;  // on a kinematic holder just above the ground
        Case c;
    };
    float x = -10;
    std::vector<Made> made;
    for (Case c : {Case{"a layer that meets the ground", 0, true}, Case{"a separated layer", 11, false}}) {
        // x moves on here and the holder below reuses it, so the crate must be made first.
        GameObject& crate = box("crate", {x += 5, 1, 0}, {1, 1, 1}, 1, c.layer);
        GameObject& holder = box("holder", {x, 0.5f, 5}, {0.2f, 0.2f, 0.2f}, 1, c.layer);
        // Keeps the holder hanging in place, so that only the layers decide whether the wheel
        // finds ground.
        body(holder).isKinematic = true;
        made.push_back({&crate, &holder.AddComponent<WheelCollider>(), c});
    }
    runSeconds(1);
    for (const Made& m : made) {
        // A crate that meets the ground rests at 0.5; one that passes through falls about 4.9 m in
        // the second, to around -3.9.
        EXPECT_EQ(m.crate->transform().position().y > 0, m.c.meets) << m.c.name;
        EXPECT_EQ(m.wheel->isGrounded(), m.c.meets) << m.c.name;
    }
    // The pair is set on Physics and not on an object of this test, so it is put back by hand.
    Physics::IgnoreLayerCollision(9, 11, false);
}

TEST_F(ColliderShapesTest, LayerNamesComeFromTheSettingsAndAScenesSectionLastsForThatScene) {
    EXPECT_EQ(Layers::NameToLayer("Water"), 4);
    EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(Layers::NameToLayer("no such layer"), -1);
    // The ignored pair uses the name that the same section gives to layer 20, so names must be
    // known before pairs are resolved.
    loadSceneText(R"({"settings": {"physics": {"layers": {"20": "Lava"}, "ignoreCollisions": [["Lava", "Default"]]}},
                      "objects": []})");
    // An unknown name adds no bit to the mask.
    EXPECT_EQ(Layers::GetMask({"Lava", "Water", "nope"}).value, (1 << 20) | (1 << 4));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(20, 0));
    // A scene without settings must drop both the name and the pair of the scene before it.
    loadSceneText(R"({"objects": []})", "plain");
    EXPECT_EQ(Layers::NameToLayer("Lava"), -1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(20, 0));
}

}  // namespace
