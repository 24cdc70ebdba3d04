// Pointer events through the input module's injector to UI objects, headless.
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/ScreenState.h"
#include "platform/reflect.h"
#include "platform/ui.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

// Records what reaches it, with the object under the pointer at each event.
class Recorder final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler,
                       public IPointerClickHandler, public IBeginDragHandler, public IDragHandler,
                       public IEndDragHandler {
public:
    std::vector<std::string> log;
    // Writes one entry as event:object:pointer id, such as "down:left:1", with "-" in place of the
    // name when nothing is under the pointer.
    void note(const char* what, PointerEventData& e) {
        log.push_back(std::string(what) + ":" + (e.pointerEnter ? e.pointerEnter->name() : "-") + ":" +
                      std::to_string(e.pointerId));
    }
    void OnPointerDown(PointerEventData& e) override { note("down", e); }
    void OnPointerUp(PointerEventData& e) override { note("up", e); }
    void OnPointerClick(PointerEventData& e) override { note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { note("begin", e); }
    void OnDrag(PointerEventData& e) override { note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { note("end", e); }
};

class ClickCounter final : public Behaviour {
public:
    int clicks = 0;
    // Starts below the slider's range, so a level of 0 or more shows that the action ran.
    float level = -1;
    void Clicked() { ++clicks; }
    void SetLevel(float v) { level = v; }
};
// Bound actions name their component and method as strings, so the names registered here must
// match those the tests put in onClick and onValueChanged.
GORGE_COMPONENT(ClickCounter) {
    t.Method("Clicked", &ClickCounter::Clicked);
    t.Method("SetLevel", &ClickCounter::SetLevel);
}

class Pointers : public test::HeadlessWorld {
protected:
    Pointers() {
        // At 1280 by 720 the canvas scale is 1, which lets the tests use one set of numbers for
        // canvas units and pixels. The destructor puts the size back to 0 by 0 because it is set
        // through a free function and would otherwise outlast the fixture.
        ui::setScreenSize(1280, 720);
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~Pointers() override { ui::setScreenSize(0, 0); }

    // A box with an Image, in canvas units (y up) = pixels here, since the screen is the reference.
    GameObject& box(const std::string& name, GameObject& parent, float x, float y, float w, float h) {
        GameObject& go = GameObject::Create(name);
        go.transform().setParent(&parent.transform());
        auto& rt = go.AddComponent<RectTransform>();
        // With anchors and pivot all in the lower left corner, x and y give the box's lower left
        // corner measured from the parent's.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        go.AddComponent<Image>();
        return go;
    }
    // Screen points are y down: a canvas y becomes 720 - y.
    void pointer(int id, float x, float canvasY, PointerPhase phase) {
        InputSystem::instance()->pointer(id, x, 720 - canvasY, phase);
    }
    // The frame between the two calls puts press and release in separate frames. The second frame
    // delivers the release, so callers can check the results at once.
    void tap(int id, float x, float y) {
        pointer(id, x, y, PointerPhase::Down);
        runFrames(1);
        pointer(id, x, y, PointerPhase::Up);
        runFrames(1);
    }

    GameObject* canvas;
};

TEST_F(Pointers, ClickOnAButtonRunsItsBoundActionOnlyWhenReleasedOverIt) {
    GameObject& hud = GameObject::Create("hud");
    auto& counter = hud.AddComponent<ClickCounter>();
    GameObject& b = box("play", *canvas, 100, 100, 200, 60);
    // The target is found at run time through the object, the component name and the method name.
    // The last, empty field is the argument, which Clicked does not take.
    b.AddComponent<Button>().onClick.calls.push_back({Ref<GameObject>(&hud), "ClickCounter", "Clicked", {}});
    runFrames(1);

    tap(0, 150, 130);
    EXPECT_EQ(counter.clicks, 1);

    // Pressed on the button, released beside it: no click.
    pointer(0, 150, 130, PointerPhase::Down);
    runFrames(1);
    // The button spans x 100 to 300, so 600 is well clear of it while the height stays the same.
    pointer(0, 600, 130, PointerPhase::Up);
    runFrames(1);
    EXPECT_EQ(counter.clicks, 1);

    // A finger works the same way as the mouse.
    tap(2, 290, 101);
    // The point (290, 101) is just inside the button's lower right corner, which also checks that
    // the whole rectangle takes hits and not only its middle.
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(Pointers, EventsBubbleToTheParentHandlerAndCarryTheObjectUnderThePointer) {
    GameObject& controls = GameObject::Create("mobileControls");
    controls.transform().setParent(&canvas->transform());
    // The recorder sits on the parent, which has no image to hit. The two boxes have images but no
    // handlers, so an event starts at a box and climbs to this object.
    auto& rec = controls.AddComponent<Recorder>();
    box("left", controls, 0, 0, 100, 100);
    box("accel", controls, 300, 0, 100, 100);
    runFrames(1);

    // Down on "left", slide off and release over "accel": the up goes to the handler that took
    // the down, naming the object under the pointer at release; no click.
    pointer(1, 50, 50, PointerPhase::Down);
    runFrames(1);
    pointer(1, 350, 50, PointerPhase::Move);
    // Move and release are queued in the same frame, and both must be handled in order: the drag
    // begins and moves before the up arrives.
    pointer(1, 350, 50, PointerPhase::Up);
    runFrames(1);
    // Each entry after the down names "accel", since the object under the pointer is updated
    // before the drag begins. The click comes because both boxes lead to the same handler, so
    // press and release agree on it. It falls between the up and the end of the drag.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"down:left:1", "begin:accel:1", "drag:accel:1", "up:accel:1",
                                                 "click:accel:1", "end:accel:1"}));
}

TEST_F(Pointers, TheTopmostTargetWinsAndNonTargetsAreSeeThrough) {
    auto& back = box("back", *canvas, 0, 0, 400, 400).AddComponent<Recorder>();
    auto& front = box("front", *canvas, 100, 100, 100, 100).AddComponent<Recorder>();
    // The label covers exactly the same square as "front" and is made after it, so only the
    // raycastTarget flag lets a pointer through to "front".
    GameObject& label = box("label", *canvas, 100, 100, 100, 100);
    label.GetComponent<Image>()->raycastTarget = false;  // drawn on top, but not hit
    runFrames(1);

    EXPECT_EQ(EventSystem::Raycast({150, 720 - 150})->name(), "front");
    tap(0, 150, 150);
    tap(0, 50, 50);
    // A tap that does not move gives no drag events, and "back", though it lies under the same
    // point, hears nothing of it.
    EXPECT_EQ(front.log, (std::vector<std::string>{"down:front:0", "up:front:0", "click:front:0"}));
    EXPECT_EQ(back.log, (std::vector<std::string>{"down:back:0", "up:back:0", "click:back:0"}));

    // The raycast runs with no frame in between, so switching an object off must take effect on
    // hit-testing immediately.
    front.gameObject().setActive(false);
    EXPECT_EQ(EventSystem::Raycast({150, 720 - 150})->name(), "back");
}

TEST_F(Pointers, TwoFingersAreTrackedApart) {
    auto& a = box("a", *canvas, 0, 0, 100, 100).AddComponent<Recorder>();
    auto& b = box("b", *canvas, 500, 0, 100, 100).AddComponent<Recorder>();
    runFrames(1);
    pointer(1, 50, 50, PointerPhase::Down);
    pointer(2, 550, 50, PointerPhase::Down);
    runFrames(1);
    // Only the first finger lifts. The second is still held, so its box must have logged nothing
    // but the down, and the first must get its click regardless.
    pointer(1, 50, 50, PointerPhase::Up);
    runFrames(1);
    EXPECT_EQ(a.log, (std::vector<std::string>{"down:a:1", "up:a:1", "click:a:1"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"down:b:2"}));
}

TEST_F(Pointers, DraggingASliderSetsItsValueAndRunsItsAction) {
    GameObject& hud = GameObject::Create("hud");
    auto& counter = hud.AddComponent<ClickCounter>();
    GameObject& s = GameObject::Create("volume");
    s.transform().setParent(&canvas->transform());
    auto& rt = s.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {100, 100};
    rt.sizeDelta = {200, 20};
    GameObject& track = box("track", s, 0, 0, 200, 20);
    auto& trackRt = *track.GetComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the track over the whole slider, 200
    // by 20 units, replacing the fixed placement that box() gave it.
    trackRt.anchorMin = {0, 0};
    trackRt.anchorMax = {1, 1};
    trackRt.anchoredPosition = trackRt.sizeDelta = {0, 0};
    GameObject& fill = box("fill", track, 0, 0, 0, 0);
    auto& slider = s.AddComponent<Slider>();
    // The slider shows its value by moving this rectangle's right anchor, which is why the end of
    // the test expects anchorMax.x to equal the value.
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.onValueChanged.calls.push_back({Ref<GameObject>(&hud), "ClickCounter", "SetLevel", {}});
    runFrames(1);

    // The slider starts at x 100 and is 200 wide, so (150 - 100) / 200 = 0.25.
    pointer(0, 150, 110, PointerPhase::Down);  // a quarter along: the value jumps there
    runFrames(1);
    EXPECT_NEAR(slider.value, 0.25f, 1e-4f);
    pointer(0, 260, 140, PointerPhase::Move);  // dragging off the slider keeps going
    runFrames(1);
    // The unclamped value would be (400 - 100) / 200 = 1.5.
    pointer(0, 400, 140, PointerPhase::Move);  // past the end: clamped
    pointer(0, 400, 140, PointerPhase::Up);
    runFrames(1);
    EXPECT_FLOAT_EQ(slider.value, 1.0f);
    // The binding was given no argument, so the level that arrives is the slider's own new value.
    EXPECT_FLOAT_EQ(counter.level, 1.0f);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 1.0f);

    slider.wholeNumbers = true;
    // The maximum has to be raised before the value is set, as values past the end are clamped.
    // With whole numbers on, 2.6 then rounds to 3.
    slider.maxValue = 4;
    slider.setValue(2.6f);
    EXPECT_FLOAT_EQ(slider.value, 3.0f);
}

}  // namespace
}  // namespace gorge
