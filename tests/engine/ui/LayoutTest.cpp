// Canvas scaling, rect transform placement and text layout, all headless.
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/ScreenState.h"
#include "engine/ui/UiDrawList.h"
#include "platform/ui.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

class UiLayout : public test::HeadlessWorld {
protected:
    UiLayout() { ui::setScreenSize(1280, 720); }
    ~UiLayout() override { ui::setScreenSize(0, 0); }

    RectTransform& child(GameObject& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos, Vector2 size) {
        GameObject& go = GameObject::Create("child");
        go.transform().setParent(&parent.transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = aMin;
        rt.anchorMax = aMax;
        rt.pivot = pivot;
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return rt;
    }
};

TEST_F(UiLayout, CanvasScalesFromItsReferenceResolution) {
    struct Case { int w, h; float match; float scale; };
    const Case cases[] = {
        {1280, 720, 0.5f, 1.0f},   // the reference itself
        {2560, 1440, 0.0f, 2.0f},  // twice the size either way
        {2560, 720, 0.0f, 2.0f},   // width only
        {2560, 720, 1.0f, 1.0f},   // height only
        {2560, 720, 0.5f, 1.41421f},  // halfway in log space: sqrt(2 * 1)
    };
    GameObject& go = GameObject::Create("Canvas");
    auto& canvas = go.AddComponent<Canvas>();
    for (const Case& c : cases) {
        ui::setScreenSize(c.w, c.h);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        EXPECT_NEAR(canvas.canvasRect().width * canvas.scaleFactor(), c.w, 1e-2f);
    }
}

TEST_F(UiLayout, AnchorsPivotAndSizePlaceTheRectangle) {
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<Canvas>();
    struct Case { Vector2 aMin, aMax, pivot, pos, size; Rect expected; };
    const Case cases[] = {
        // centred box
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        // bottom-right corner, pivot in the corner, moved inwards
        {{1, 0}, {1, 0}, {1, 0}, {-24, 24}, {360, 210}, {896, 24, 360, 210}},
        // stretched over the top edge, 16 units in from each side
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-32, 34}, {16, 674, 1248, 34}},
        // full stretch
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = child(root, c.aMin, c.aMax, c.pivot, c.pos, c.size);
        EXPECT_EQ(rt.rect(), c.expected) << rt.rect().x << "," << rt.rect().y << " " << rt.rect().width << "x"
                                         << rt.rect().height;
    }
}

TEST_F(UiLayout, ScreenRectsAreInPixelsFromTheTopAndNest) {
    ui::setScreenSize(640, 360);  // half the reference: 0.5 pixels per unit
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<Canvas>();
    RectTransform& panel = child(root, {1, 0}, {1, 0}, {1, 0}, {-24, 24}, {360, 210});
    RectTransform& button = child(panel.gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 72}, {-32, 52});
    EXPECT_EQ(button.rect(), (Rect{912, 96, 328, 52}));
    EXPECT_EQ(button.screenRect(), (Rect{456, 360 - 74, 164, 26}));

    Vector2 local;
    ASSERT_TRUE(button.ScreenPointToLocalPoint({456 + 82, 360 - 61}, local));  // the button's centre
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 26, 1e-3f);  // pivot at the bottom edge, y up
}

TEST_F(UiLayout, TextWrapsAtTheWidthAndAligns) {
    std::vector<ui::UiQuad> quads;
    ui::TextLayout layout;
    layout.pixelSize = 20;
    layout.alignment = TextAnchor::UpperCenter;
    ui::appendText("one two three four five six", {100, 50, 120, 200}, layout, Color::white(), quads);
    ASSERT_FALSE(quads.empty());
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (auto& q : quads) {
        top = std::min(top, q.rect.y);
        bottom = std::max(bottom, q.rect.y + q.rect.height);
        left = std::min(left, q.rect.x);
        right = std::max(right, q.rect.x + q.rect.width);
    }
    EXPECT_GE(left, 100);
    EXPECT_LE(right, 220);
    EXPECT_GT(bottom - top, 40);  // wrapped onto several lines
    EXPECT_NEAR((left + right) / 2, 160, 12);  // centred lines

    // A glyph the font lacks still takes room (four bars of a box).
    quads.clear();
    ui::appendText("한", {0, 0, 100, 30}, layout, Color::white(), quads);
    EXPECT_EQ(quads.size(), 4u);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(ui::decodeUtf8("a\xc3\xa9\xe2\x80\x94"), (std::vector<uint32_t>{'a', 0xE9, 0x2014}));
    EXPECT_EQ(ui::decodeUtf8("\xed\x95\x9c"), (std::vector<uint32_t>{0xD55C}));
    EXPECT_EQ(ui::decodeUtf8("x\xc3"), (std::vector<uint32_t>{'x', 0xFFFD}));   // cut short
    EXPECT_EQ(ui::decodeUtf8("\x80y"), (std::vector<uint32_t>{0xFFFD, 'y'}));   // stray continuation
}

}  // namespace
}  // namespace gorge
