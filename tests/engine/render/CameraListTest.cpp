// Which cameras count: the list is kept as cameras come and go, so it has to agree with what a
// scan of the scene would find.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

class CameraList : public test::HeadlessWorld {};

std::vector<std::string> namesOf(const std::vector<Ref<Camera>>& cams) {
    std::vector<std::string> out;
    for (auto& c : cams) out.push_back(c->name());
    return out;
}

TEST_F(CameraList, LeavesOutInactiveDisabledAndDestroyedCameras) {
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Camera>();
    GameObject& hidden = GameObject::Create("hidden");
    hidden.AddComponent<Camera>();
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child");
    child.transform().setParent(&parent.transform());
    child.AddComponent<Camera>();
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Camera>().setEnabled(false);
    GameObject& gone = GameObject::Create("gone");
    gone.AddComponent<Camera>();

    hidden.setActive(false);
    parent.setActive(false);
    Object::Destroy(&gone);
    runFrames(1);
    EXPECT_EQ(namesOf(Camera::allCameras()), std::vector<std::string>{"a"});

    parent.setActive(true);
    EXPECT_EQ(namesOf(Camera::allCameras()), (std::vector<std::string>{"a", "child"}));
}

TEST_F(CameraList, SortsByDepthThenByTheOrderObjectsWereMade) {
    GameObject& first = GameObject::Create("first");
    GameObject& second = GameObject::Create("second");
    GameObject& deep = GameObject::Create("deep");
    // Cameras added in the opposite order to their objects: the objects' order breaks the tie.
    deep.AddComponent<Camera>().depth = -1;
    second.AddComponent<Camera>();
    first.AddComponent<Camera>();
    EXPECT_EQ(namesOf(Camera::allCameras()), (std::vector<std::string>{"deep", "first", "second"}));
    EXPECT_EQ(Camera::main()->name(), "deep");

    second.setTag("MainCamera");
    EXPECT_EQ(Camera::main()->name(), "second");
}

}  // namespace
}  // namespace gorge
