// The immediate-mode GUI records OnGUI calls headless, one pass per frame.
#include <gtest/gtest.h>

#include "platform/gui.h"
#include "platform/reflect.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

// Draws one label and one box per pass and counts the passes, so the test can compare calls made
// with calls recorded.
class FrameLabel final : public Behaviour {
public:
    int calls = 0;
    void OnGUI() override {
        ++calls;
        GUIStyle style;
        style.fontSize = 50;
        style.textColor = Color(0, 0, 0.5f, 1);
        GUI::Label(Rect(300, 0, 1280, 48), "16.7 ms (60 fps)", style);
        GUI::Box(Rect(10, 60, 100, 40));
    }
};

using Gui = test::HeadlessWorld;

TEST_F(Gui, RecordsEachPassAndStartsAfreshEveryFrame) {
    auto& label = GameObject::Create("fps").addComponent<FrameLabel>();
    runFrames(3);
    EXPECT_EQ(label.calls, 3);
    const auto& rec = GUI::recorded();
    // Two entries after three frames, not six: the record holds the last frame alone, in drawing
    // order.
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].kind, GuiDrawCall::Kind::Label);
    EXPECT_EQ(rec[0].text, "16.7 ms (60 fps)");
    EXPECT_EQ(rec[0].rect, Rect(300, 0, 1280, 48));
    EXPECT_EQ(rec[0].style.fontSize, 50);
    EXPECT_EQ(rec[0].style.textColor, Color(0, 0, 0.5f, 1));
    EXPECT_EQ(rec[1].kind, GuiDrawCall::Kind::Box);

    // With nothing left to draw, the next frame must still clear the record, or the old label and
    // box would linger.
    label.setEnabled(false);
    runFrames(1);
    EXPECT_TRUE(GUI::recorded().empty());
}

}  // namespace
}  // namespace gorge
