/*
 * Each small component below makes one kind of tree change from inside a callback, such as leaving
 * a parent, adding components or moving a child during destruction. The tests trigger that
 * callback by activating, deactivating or destroying an object. They then check the order of
 * callbacks noted in a shared list, the resulting parents and children, and the logged errors.
 */
#include <gtest/gtest.h>

#include "support/HeadlessWorld.h"

// Callbacks that change the object tree while the engine walks it.

using namespace gorge;

namespace {
// Shared by all Noted components, in call order. It outlives a single test, so the fixture's
// constructor empties it.
std::vector<std::string> seen;

class Noted : public Behaviour {
public:
    void Awake() override { seen.push_back(name() + ".Awake"); }
    void OnEnable() override { seen.push_back(name() + ".OnEnable"); }
    void OnDisable() override { seen.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { seen.push_back(name() + ".OnDestroy"); }
};

// Takes its object out of the parent's child list while the parent may be walking that list to
// activate its children.
class LeavesParentInAwake : public Behaviour {
public:
    void Awake() override { transform().setParent(nullptr); }
};

// Adds eight more on every deactivation, enough to make a list grow while it is being walked.
class AddsComponentsInOnDisable : public Behaviour {
public:
    void OnDisable() override {
        for (int i = 0; i < 8; ++i) gameObject().AddComponent<Noted>();
    }
};

// Attaches a new, active object to one whose destruction has already begun.
class SpawnsChildInOnDestroy : public Behaviour {
public:
    void OnDestroy() override {
        GameObject& debris = GameObject::Create("debris");
        debris.AddComponent<Noted>();
        debris.transform().setParent(&transform());
    }
};

class HandsChildAwayInOnDestroy : public Behaviour {
public:
    // Must be set before the object is destroyed, and the object needs at least one child by then.
    Transform* keeper = nullptr;
    void OnDestroy() override { transform().GetChild(0).setParent(keeper); }
};

// Keeps a plain pointer to another object's transform, as game code may.
class AdoptsIntoInOnDestroy : public Behaviour {
public:
    Transform* home = nullptr;
    Transform* stray = nullptr;
    void OnDestroy() override { stray->setParent(home); }
};
}  // namespace

GORGE_COMPONENT(Noted) {}
GORGE_COMPONENT(AdoptsIntoInOnDestroy) {}
GORGE_COMPONENT(SpawnsChildInOnDestroy) {}
GORGE_COMPONENT(HandsChildAwayInOnDestroy) {}
GORGE_COMPONENT(LeavesParentInAwake) {}
GORGE_COMPONENT(AddsComponentsInOnDisable) {}

class TreeChanges : public test::HeadlessWorld {
protected:
    TreeChanges() { seen.clear(); }
};

TEST_F(TreeChanges, AChildLeavingItsParentInAwakeDoesNotHideItsSibling) {
    GameObject& parent = GameObject::Create("p");
    // The parent is switched off first, so Awake of both children is held back until the single
    // setActive(true) below walks them.
    parent.setActive(false);
    GameObject& leaver = GameObject::Create("a");
    leaver.transform().setParent(&parent.transform());
    leaver.AddComponent<LeavesParentInAwake>();
    GameObject& sibling = GameObject::Create("b");
    sibling.transform().setParent(&parent.transform());
    sibling.AddComponent<Noted>();

    parent.setActive(true);
    EXPECT_EQ(leaver.transform().parent(), nullptr);
    // When the first child leaves, the second moves up to its place. A walk that simply went on to
    // the next index would miss it and this list would be empty.
    EXPECT_EQ(seen, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
}

TEST_F(TreeChanges, ComponentsAddedInOnDisableWaitForTheNextActivation) {
    GameObject& go = GameObject::Create("g");
    go.AddComponent<AddsComponentsInOnDisable>();
    go.AddComponent<Noted>();
    seen.clear();
    go.setActive(false);  // grows the component list while it is being walked
    // Only the component that was already enabled is told. The eight new ones have not been woken,
    // so they get no OnDisable either.
    EXPECT_EQ(seen, (std::vector<std::string>{"g.OnDisable"}));
    seen.clear();
    go.setActive(true);
    EXPECT_EQ(seen.size(), 1u + 2 * 8);  // the first one's OnEnable, Awake and OnEnable of each added one
}

TEST_F(TreeChanges, AnObjectParentedIntoADyingTreeGoesWithIt) {
    GameObject::Create("p").AddComponent<SpawnsChildInOnDestroy>();
    // Destroy only marks the object; its OnDestroy runs in the frame that follows.
    Object::Destroy(GameObject::Find("p"));
    runFrames(1);
    // The spawned object is active, so it first wakes up normally, and is then taken down with the
    // full pair of closing callbacks.
    EXPECT_EQ(seen, (std::vector<std::string>{"debris.Awake", "debris.OnEnable", "debris.OnDisable", "debris.OnDestroy"}));
    EXPECT_FALSE(GameObject::Find("debris"));

    // The same case by another way: loading the empty scene removes q, with no call to Destroy.
    loadSceneText(R"({"objects": [{"name": "q", "components": [{"type": "SpawnsChildInOnDestroy"}]}]})");
    loadSceneText(R"({"objects": []})");
    runFrames(1);
    EXPECT_FALSE(GameObject::Find("debris"));
}

TEST_F(TreeChanges, AChildHandedToALivingObjectInOnDestroyIsLetGo) {
    GameObject& keeper = GameObject::Create("keeper");
    GameObject& parent = GameObject::Create("p");
    GameObject::Create("c").transform().setParent(&parent.transform());
    parent.AddComponent<HandsChildAwayInOnDestroy>().keeper = &keeper.transform();
    Object::Destroy(&parent);
    runFrames(2);
    // The child went with its tree; the keeper must not point at it.
    EXPECT_FALSE(GameObject::Find("c"));
    EXPECT_EQ(keeper.transform().childCount(), 0);
}

TEST_F(TreeChanges, NothingCanBeParentedUnderAnObjectAlreadyDestroyed) {
    GameObject& gone = GameObject::Create("gone");
    GameObject& stray = GameObject::Create("stray");
    GameObject& last = GameObject::Create("last");
    auto& adopt = last.AddComponent<AdoptsIntoInOnDestroy>();
    adopt.home = &gone.transform();
    adopt.stray = &stray.transform();
    Object::Destroy(&gone);  // destroyed first in the same pass, so dead when `last` goes
    Object::Destroy(&last);
    runFrames(1);
    ASSERT_TRUE(GameObject::Find("stray"));
    // The attempt changes nothing: the stray object survives as a root at its old position.
    EXPECT_EQ(stray.transform().parent(), nullptr);
    EXPECT_EQ(stray.transform().position(), Vector3(0, 0, 0));
    ASSERT_EQ(errors().size(), 1u);  // the OnDestroy that tried it is reported
    EXPECT_NE(errors()[0].find("destroyed object"), std::string::npos);
}
