/*
 * Checks how a transform's local pose, its parent's pose and its world pose depend on each other.
 * Each test builds one or two objects in a headless world, sets poses through the setters and
 * reads the results back within a small tolerance, without running a frame.
 */
#include <gtest/gtest.h>

#include "support/HeadlessWorld.h"
#include "support/VectorExpect.h"

using namespace gorge;

using test::expectNear;

using Transforms = test::HeadlessWorld;

TEST_F(Transforms, WorldPoseComposesParentRotationScaleAndPosition) {
    Transform& parent = GameObject::Create("p").transform();
    Transform& child = GameObject::Create("c").transform();
    // Attached before the parent is moved, so the expected values hold only if the child follows
    // later changes of its parent.
    child.setParent(&parent, false);
    parent.setPosition({10, 0, 0});
    parent.setRotation(Quaternion::Euler(0, 90, 0));
    parent.setLocalScale({2, 2, 2});
    child.setLocalPosition({0, 0, 1});
    // One unit forward in the parent, scaled by 2 and turned to face +x.
    expectNear(child.position(), {12, 0, 0});
    expectNear(child.forward(), Vector3::right());
    expectNear(child.InverseTransformPoint({12, 0, 0}), {0, 0, 0});
    // The way back: the offset (2, 0, 0) turned by the inverse yaw is (0, 0, 2), and divided by
    // the scale it is (0, 0, 1).
    expectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
}

TEST_F(Transforms, SetParentKeepsOrResetsTheWorldPose) {
    Transform& parent = GameObject::Create("p").transform();
    parent.setPosition({5, 0, 0});
    parent.setRotation(Quaternion::Euler(0, 0, 90));
    Transform& a = GameObject::Create("a").transform();
    a.setPosition({1, 1, 1});
    // With true the local pose is recomputed so the object stays put in the world; with false, as
    // for b below, the local pose is kept and the world pose changes.
    a.setParent(&parent, true);
    expectNear(a.position(), {1, 1, 1});
    Transform& b = GameObject::Create("b").transform();
    b.setLocalPosition({1, 0, 0});
    b.setParent(&parent, false);
    expectNear(b.localPosition(), {1, 0, 0});
    expectNear(b.position(), {5, 1, 0});  // roll 90 turns +x to +y
}

TEST_F(Transforms, RotateInSelfSpaceAndLookAt) {
    Transform& t = GameObject::Create("t").transform();
    t.setRotation(Quaternion::Euler(0, 90, 0));
    t.Rotate({-90, 0, 0});  // pitch up about its own right axis (world -z after the yaw)
    expectNear(t.forward(), Vector3::up());
    // LookAt turns towards a point, so the direction depends on the position set here: from the
    // origin it is straight back, a yaw of 180.
    t.setPosition({0, 0, 0});
    t.LookAt({0, 0, -5});
    expectNear(t.forward(), Vector3::back());
    expectNear(t.up(), Vector3::up());
    Vector3 e = t.eulerAngles();
    expectNear(e, {0, 180, 0}, 1e-3f);
}

TEST_F(Transforms, SettingUpReplacesTheWholeRotation) {
    Transform& t = GameObject::Create("t").transform();
    t.setRotation(Quaternion::Euler(0, 45, 0));
    // Up already points up, so a smallest-turn solution would leave the yaw of 45 in place. The
    // setter discards it.
    t.setUp(Vector3::up());
    expectNear(t.eulerAngles(), {0, 0, 0});
}

TEST_F(Transforms, NonFiniteValuesAreIgnored) {
    Transform& t = GameObject::Create("t").transform();
    t.setPosition({1, 2, 3});
    // One bad component rejects the whole vector: y and z keep 2 and 3 and do not become 0.
    t.setPosition({NAN, 0, 0});
    expectNear(t.position(), {1, 2, 3});
}
