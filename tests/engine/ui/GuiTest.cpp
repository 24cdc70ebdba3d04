// The immediate-mode GUI records OnGUI calls headless, one pass per frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/UiDrawList.h"
#include "platform/gui.h"
#include "platform/reflect.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

// Makes two draw calls per pass, a label and then a box, and counts the passes, so the test can
// tell one pass per frame from several.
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
    auto& label = GameObject::Create("fps").AddComponent<FrameLabel>();
    runFrames(3);
    EXPECT_EQ(label.calls, 3);
    const auto& rec = GUI::recorded();
    // Three frames have run, yet only the last one's two calls are held. A list that was not
    // cleared would hold six.
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].kind, GuiDrawCall::Kind::Label);
    EXPECT_EQ(rec[0].text, "16.7 ms (60 fps)");
    EXPECT_EQ(rec[0].rect, Rect(300, 0, 1280, 48));
    EXPECT_EQ(rec[0].style.fontSize, 50);
    EXPECT_EQ(rec[0].style.textColor, Color(0, 0, 0.5f, 1));
    EXPECT_EQ(rec[1].kind, GuiDrawCall::Kind::Box);

    // With nothing left to draw, the list must still be emptied, or the last label would stay on
    // screen.
    label.setEnabled(false);
    runFrames(1);
    EXPECT_TRUE(GUI::recorded().empty());
}

// Draws one styled label; the test reads back the quads the renderer would draw.
class StyledLabel final : public Behaviour {
public:
    // Public so that the test can change it between frames; the next OnGUI call picks it up.
    GUIStyle style;
    void OnGUI() override { GUI::Label(Rect(100, 100, 400, 200), "Stage 3", style); }
};

struct Extent {
    // The edges start inside out, so the first quad replaces all four. With no quads they stay
    // that way, and the position checks fail instead of passing on an empty list.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    float height() const { return bottom - top; }
};

Extent extentOf(const std::vector<ui::UiQuad>& quads) {
    Extent e;
    for (const auto& q : quads) {
        e.left = std::min(e.left, q.rect.x);
        e.top = std::min(e.top, q.rect.y);
        e.right = std::max(e.right, q.rect.x + q.rect.width);
        e.bottom = std::max(e.bottom, q.rect.y + q.rect.height);
    }
    return e;
}

TEST_F(Gui, TheStyleSetsSizeColourAndPlaceOfTheText) {
    auto& label = GameObject::Create("label").AddComponent<StyledLabel>();
    // Sets the style, runs a frame so that OnGUI records the label with it, then turns the
    // recorded calls into quads and returns the box around them.
    auto draw = [&](TextAnchor alignment, int fontSize) {
        label.style.alignment = alignment;
        label.style.fontSize = fontSize;
        label.style.textColor = Color(1, 0.2f, 0.1f, 1);
        runFrames(1);
        std::vector<ui::UiQuad> quads;
        ui::appendGui(quads);
        for (const auto& q : quads) EXPECT_EQ(q.color, Color(1, 0.2f, 0.1f, 1));
        return extentOf(quads);
    };
    // Screen pixels from the top left: the rectangle spans x 100..500 and y 100..300.
    Extent upperLeft = draw(TextAnchor::UpperLeft, 40);
    // The tolerances allow for the space between a glyph's visible edge and the edge of its line,
    // which is larger vertically than sideways.
    EXPECT_NEAR(upperLeft.left, 100, 6);
    EXPECT_NEAR(upperLeft.top, 100, 14);
    Extent centre = draw(TextAnchor::MiddleCenter, 40);
    // The middle of the rectangle is (100 + 500) / 2 = 300 across and (100 + 300) / 2 = 200 down.
    EXPECT_NEAR((centre.left + centre.right) / 2, 300, 4);
    EXPECT_NEAR((centre.top + centre.bottom) / 2, 200, 8);
    Extent lowerRight = draw(TextAnchor::LowerRight, 40);
    EXPECT_NEAR(lowerRight.right, 500, 6);
    EXPECT_NEAR(lowerRight.bottom, 300, 14);
    // One line of 40 pixel text against the bottom edge at 300 must lie wholly in the lower half.
    EXPECT_GT(lowerRight.top, 200);

    Extent small = draw(TextAnchor::UpperLeft, 20);
    // Half the font size should give half the height, so doubling it must match the first label to
    // within 3 pixels.
    EXPECT_NEAR(small.height() * 2, upperLeft.height(), 3);
}

TEST_F(Gui, ABoxIsFilledEvenWithoutABackground) {
    class BoxDrawer final : public Behaviour {
    public:
        void OnGUI() override {
            GUI::Box(Rect(10, 20, 200, 50));
            GUIStyle blue;
            blue.background = Color(0, 0, 1, 0.5f);
            GUI::Box(Rect(10, 80, 200, 50), "", blue);
        }
    };
    GameObject::Create("boxes").AddComponent<BoxDrawer>();
    runFrames(1);
    std::vector<ui::UiQuad> quads;
    ui::appendGui(quads);
    // One quad for each box, in call order; the empty text adds none.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].rect, Rect(10, 20, 200, 50));
    // The first box names no style, so the default fill only has to be visible. The second must
    // keep the exact background it was given, alpha included.
    EXPECT_GT(quads[0].color.a, 0);
    EXPECT_EQ(quads[1].color, Color(0, 0, 1, 0.5f));
}

}  // namespace
}  // namespace gorge
