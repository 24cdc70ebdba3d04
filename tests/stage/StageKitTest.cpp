// The stage kit as a stage uses it: stage 1's touch buttons drive the bike and show when held,
// and the result popup is headed by the form it is in.

#include <gtest/gtest.h>

#include "bike/controlHub.h"
#include "engine/core/InputInjection.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "stage/HeldButtonLook.h"
#include "stage/PopupTitle.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

class StageKit : public test::HeadlessWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.loadSceneNow("level3_wind_road_candidate")) << (errors().empty() ? "" : errors().back());
        runFrames(2);
    }
    controlHub& hub() { return *GameObject::Find("gameScenario")->GetComponent<controlHub>(); }
    Ref<GameObject> button(const std::string& name) { return GameObject::Find("mobileControls/" + name); }
    bool held(const std::string& name) { return button(name)->GetComponent<HeldButtonLook>()->isHeld(); }
    Vector2 centreOf(const std::string& name) {
        Rect r = button(name)->GetComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_F(StageKit, TheTouchButtonsAreThumbSizedAndInTheirCorners) {
    for (const char* name : {"left", "right", "back", "accel"}) {
        Vector2 size = button(name)->GetComponent<RectTransform>()->sizeDelta;
        EXPECT_GE(std::min(size.x, size.y), 110) << name;
    }
    // Lean pair bottom left, brake and throttle bottom right (screen y grows downwards).
    EXPECT_LT(centreOf("left").x, centreOf("right").x);
    EXPECT_LT(centreOf("right").x, Screen::width() / 2.0f);
    EXPECT_GT(centreOf("back").x, Screen::width() / 2.0f);
    EXPECT_LT(centreOf("back").x, centreOf("accel").x);
    for (const char* name : {"left", "right", "back", "accel"}) EXPECT_GT(centreOf(name).y, Screen::height() / 2.0f) << name;
}

TEST_F(StageKit, AFingerOnTheThrottleDrivesAndLightsItUntilItLifts) {
    Vector2 p = centreOf("accel");
    inputInjector()->pointer(1, p.x, p.y, PointerPhase::Down);
    runFrames(1);
    // The look polls; the control component above it still gets the press.
    EXPECT_FLOAT_EQ(hub().Vertical, 0.8f);
    EXPECT_TRUE(held("accel"));
    EXPECT_FALSE(held("back"));
    inputInjector()->pointer(1, p.x, p.y, PointerPhase::Up);
    runFrames(2);
    EXPECT_FLOAT_EQ(hub().Vertical, 0.0f);
    EXPECT_FALSE(held("accel"));
}

TEST_F(StageKit, AKeyboardTwinLightsItsButton) {
    inputInjector()->key("LeftArrow", true);
    runFrames(1);
    EXPECT_TRUE(held("left"));
    EXPECT_FALSE(held("right"));
    inputInjector()->key("LeftArrow", false);
    runFrames(1);
    EXPECT_FALSE(held("left"));
}

struct FormCase {
    const char* name;
    bool timePanelShown;
    float timeScale;
    PopupTitle::Form form;
};

class PopupTitleForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(PopupTitleForm, IsReadFromTheTimePanelAndTheClock) {
    EXPECT_EQ(PopupTitle::FormFor(GetParam().timePanelShown, GetParam().timeScale), GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PopupTitleForm,
    ::testing::Values(FormCase{"Success", true, 1, PopupTitle::Form::Cleared},
                      FormCase{"Failure", false, 1, PopupTitle::Form::Failed},
                      FormCase{"PauseDuringARide", false, 0, PopupTitle::Form::Paused},
                      // The back key over the success popup hides the time and stops the clock.
                      FormCase{"PauseOverTheSuccessPopup", true, 0, PopupTitle::Form::Paused}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gorge
