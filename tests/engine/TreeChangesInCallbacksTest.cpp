/*
 * Activates an inactive parent whose first child detaches itself in Awake, and checks that the
 * second child still gets its Awake and OnEnable. Components append their object's name and the
 * callback to one shared list, which the fixture empties before a test runs, so the calls and
 * their order can be compared exactly.
 */
#include <gtest/gtest.h>

#include "support/HeadlessWorld.h"

// Callbacks that change the object tree while the engine walks it.

using namespace gorge;

namespace {
std::vector<std::string> seen;

class Noted : public Behaviour {
public:
    void Awake() override { seen.push_back(name() + ".Awake"); }
    void OnEnable() override { seen.push_back(name() + ".OnEnable"); }
    void OnDisable() override { seen.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { seen.push_back(name() + ".OnDestroy"); }
};

class LeavesParentInAwake : public Behaviour {
public:
    void Awake() override { transform().setParent(nullptr); }
};
}  // namespace

GORGE_COMPONENT(Noted) {}
GORGE_COMPONENT(LeavesParentInAwake) {}

class TreeChanges : public test::HeadlessWorld {
protected:
    TreeChanges() { seen.clear(); }
};

TEST_F(TreeChanges, AChildLeavingItsParentInAwakeDoesNotHideItsSibling) {
    GameObject& parent = GameObject::Create("p");
    // Inactive before the children get their components, so that their Awake waits for
    // SetActive(true) below.
    parent.SetActive(false);
    GameObject& leaver = GameObject::Create("a");
    leaver.transform().setParent(&parent.transform());
    leaver.addComponent<LeavesParentInAwake>();
    GameObject& sibling = GameObject::Create("b");
    sibling.transform().setParent(&parent.transform());
    sibling.addComponent<Noted>();

    parent.SetActive(true);
    EXPECT_EQ(leaver.transform().parent(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
}
