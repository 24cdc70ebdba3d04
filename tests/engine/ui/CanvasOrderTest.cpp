// The order canvases are drawn and hit-tested in. The canvases are kept in a list as they come and
// go, so the order has to be exactly the one a walk of the scene gives: by sortingOrder, ties in
// the order the objects (and their components) were made.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/ui/ScreenState.h"
#include "engine/ui/UiLayout.h"
#include "platform/ui.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

// A canvas on a new object with an image of the same name, the mark each canvas leaves in the order.
Canvas& canvasNamed(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr) {
    GameObject& go = GameObject::Create(name);
    if (parent) go.transform().setParent(parent);
    go.AddComponent<Image>();
    Canvas& c = go.AddComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

struct Case {
    const char* name;
    std::function<void()> build;
    std::vector<std::string> drawn;  // the images' objects, first drawn first
};

const Case kCases[] = {
    {"EqualOrdersKeepTheOrderTheObjectsWereMade",
     [] {
         GameObject& a = GameObject::Create("a");
         GameObject& b = GameObject::Create("b");
         GameObject& c = GameObject::Create("c");
         for (GameObject* go : {&c, &b, &a}) {
             go->AddComponent<Image>();
             go->AddComponent<Canvas>();
         }
     },
     {"a", "b", "c"}},
    {"HigherSortingOrdersDrawLaterAndTiesStayInSceneOrder",
     [] {
         canvasNamed("a", 1);
         canvasNamed("b", 0);
         canvasNamed("c", 1);
         canvasNamed("d", -3);
         canvasNamed("e", 0);
     },
     {"d", "b", "e", "a", "c"}},
    {"ANestedCanvasDrawsInsideItsParentsTreeWhateverItsOrder",
     [] {
         Canvas& outer = canvasNamed("outer", 5);
         canvasNamed("inner", -5, &outer.transform());
         canvasNamed("other", 0);
     },
     {"other", "outer", "inner"}},
    {"DisabledInactiveAndDestroyedCanvasesAreLeftOut",
     [] {
         canvasNamed("a");
         canvasNamed("disabled").setEnabled(false);
         canvasNamed("inactive").gameObject().setActive(false);
         Object::Destroy(&canvasNamed("destroyed").gameObject());
         Canvas& parent = canvasNamed("parentOff");
         canvasNamed("underInactive", 0, &parent.transform());
         parent.gameObject().setActive(false);
     },
     {"a"}},
    {"ACanvasSwitchedOffAndOnAgainTakesItsOldPlace",
     [] {
         canvasNamed("a");
         Canvas& b = canvasNamed("b");
         Canvas& c = canvasNamed("c");
         b.setEnabled(false);
         c.gameObject().setActive(false);
         canvasNamed("d");
         b.setEnabled(true);
         c.gameObject().setActive(true);
     },
     {"a", "b", "c", "d"}},
    {"ACanvasAddedLaterToAnOlderObjectTakesThatObjectsPlace",
     [] {
         GameObject& older = GameObject::Create("older");
         older.AddComponent<Image>();
         canvasNamed("newer");
         older.AddComponent<Canvas>();
     },
     {"older", "newer"}},
    {"ACopyComesAfterEverythingMadeBeforeIt",
     [] {
         Canvas& a = canvasNamed("a");
         canvasNamed("b");
         GameObject::Instantiate(a.gameObject());
     },
     {"a", "b", "a(Clone)"}},
};

class CanvasOrder : public test::HeadlessWorld, public ::testing::WithParamInterface<Case> {
protected:
    CanvasOrder() { ui::setScreenSize(1280, 720); }
    ~CanvasOrder() override { ui::setScreenSize(0, 0); }
};

std::vector<std::string> drawnOrder() {
    std::vector<std::string> names;
    ui::forEachGraphic([&](Graphic& g) { names.push_back(g.name()); });
    return names;
}

// How the canvases were found before they were kept in a list: a walk of every object.
std::vector<std::string> sceneWalkOrder() {
    std::vector<Ref<Canvas>> canvases = GameObject::FindObjectsOfType<Canvas>();
    std::erase_if(canvases, [](const Ref<Canvas>& c) {
        const Transform* p = c->transform().parent();
        return !c->enabled() || (p && p->gameObject().GetComponentInParent<Canvas>());
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<std::string> names;
    for (auto& c : canvases)
        for (auto& g : c->gameObject().GetComponentsInChildren<Graphic>()) names.push_back(g->name());
    return names;
}

TEST_P(CanvasOrder, IsTheSceneWalksOrder) {
    GetParam().build();
    runFrames(1);
    EXPECT_EQ(drawnOrder(), GetParam().drawn);
    EXPECT_EQ(drawnOrder(), sceneWalkOrder());
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge
