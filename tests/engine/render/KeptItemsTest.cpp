// A frame keeps the world matrix, box and pose key of items that did not change since the last
// one. Whatever changed in between, the kept items must be exactly what a fresh gathering finds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/render/RenderQueue.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

// The parent is set before the local position, so p always ends up as the offset from the parent.
GameObject& box(const std::string& name, Vector3 p, Transform* parent = nullptr) {
    GameObject& go = GameObject::Create(name);
    if (parent) go.transform().setParent(parent);
    go.transform().setLocalPosition(p);
    go.AddComponent<MeshFilter>();
    go.AddComponent<MeshRenderer>();
    return go;
}

// A flat square in the XZ plane with a corner at the origin, both triangles wound to face up.
// MarkChanged comes after the lists are filled, because they are written directly.
std::shared_ptr<Mesh> quad(float size) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{0, 0, 0}, {size, 0, 0}, {size, 0, size}, {0, 0, size}};
    m->triangles = {0, 2, 1, 0, 3, 2};
    m->MarkChanged();
    return m;
}

struct Change {
    const char* name;
    // Looks its objects up by name when it runs: the table is built before a test has made its
    // world, so it cannot hold references to them.
    std::function<void()> apply;
};

const Change kChanges[] = {
    {"NothingAtAll", [] {}},
    {"AnObjectMoved", [] { GameObject::Find("b")->transform().setPosition({4, 1, 0}); }},
    {"AParentTurnedWithItsChildren",
     [] { GameObject::Find("parent")->transform().setRotation(Quaternion::Euler(0, 40, 10)); }},
    {"AChildWasGivenAnotherParent",
     [] { GameObject::Find("parent/child")->transform().setParent(&GameObject::Find("b")->transform(), false); }},
    {"AMeshWasSwapped", [] { GameObject::Find("a")->GetComponent<MeshFilter>()->setMesh(quad(3)); }},
    {"AMeshWasEditedInPlace",
     [] {
         auto mesh = quad(1);
         GameObject::Find("b")->GetComponent<MeshFilter>()->setMesh(mesh);
         // The corner goes from (1, 0, 1) to (5, 2, 5), so the box of the flat unit square must
         // grow to 5 x 2 x 5.
         mesh->vertices[2] = {5, 2, 5};
         mesh->MarkChanged();
     }},
    {"AnObjectWasDestroyedAndAnotherMade",
     [] {
         // One box goes and one comes, so the number of boxes stays at four and a matching count
         // alone would prove nothing.
         Object::Destroy(GameObject::Find("a").get());
         box("c", {0, 0, 9});
     }},
    {"ARendererWasSwitchedOffAndOn",
     [] {
         auto r = GameObject::Find("b")->GetComponent<MeshRenderer>();
         r->setEnabled(false);
         r->setEnabled(true);
         GameObject::Find("b")->transform().setPosition({0, 3, 3});
     }},
};

class KeptItems : public test::HeadlessWorld, public ::testing::WithParamInterface<Change> {};

// Items are paired by index, so the order must agree too. The size check returns early, which
// keeps the loop from reading past the shorter list.
void expectSameItems(const render::SceneView& kept, const render::SceneView& fresh) {
    ASSERT_EQ(kept.items.size(), fresh.items.size());
    for (size_t i = 0; i < kept.items.size(); ++i) {
        const render::DrawItem &a = kept.items[i], &b = fresh.items[i];
        EXPECT_EQ(a.source, b.source);
        EXPECT_EQ(a.mesh, b.mesh);
        EXPECT_EQ(a.poseKey, b.poseKey) << "item " << i;
        // Bytes are compared, with no tolerance: a kept matrix has to be bit for bit the one
        // computed afresh.
        EXPECT_EQ(std::memcmp(a.model.m, b.model.m, sizeof a.model.m), 0) << "item " << i;
        EXPECT_EQ(a.bounds.center, b.bounds.center) << "item " << i;
        EXPECT_EQ(a.bounds.extents, b.bounds.extents) << "item " << i;
    }
}

TEST_P(KeptItems, AreWhatAFreshGatheringFinds) {
    box("a", {0, 0, 2});
    box("b", {2, 0, 2});
    GameObject& parent = box("parent", {-3, 0, 1});
    box("child", {0, 1, 0}, &parent.transform());
    render::SceneView view;
    render::collectScene(view);
    runFrames(1);
    // This second gathering into the same view, with nothing changed, leaves it holding items from
    // an earlier frame when the change comes.
    render::collectScene(view);

    GetParam().apply();
    runFrames(1);
    render::collectScene(view);
    // An empty view has no earlier items to keep, which makes it the reference.
    render::SceneView fresh;
    render::collectScene(fresh);
    expectSameItems(view, fresh);
    // And a frame later, when what changed is at rest again.
    render::collectScene(view);
    expectSameItems(view, fresh);
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptItems, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge
