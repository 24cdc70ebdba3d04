// The demo scene in a real (hidden) window on Mesa's software GL: what it draws and how its
// button and slider answer synthetic pointers. Frames are few and small: llvmpipe under ASan is slow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/InputInjection.h"
#include "engine/render/demo/RenderDemoHud.h"
#include "e2e/DemoWindow.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

// SDL and Mesa unload libraries that still hold allocations at exit (see CMakeLists.txt).
extern "C" int __lsan_is_turned_off() { return 1; }

namespace gorge {
namespace {

// Loads the demo scene into a 480 by 270 window and turns scene paths into screen pixels. Rects,
// pointer positions and read-back colours share one pixel space with its origin at the top left,
// so the centre of a rect can go straight to pointer() or to Frame::at(). Time moves only when a
// test calls frames(), which is also what lets injected input take effect.
class DemoScene : public test::DemoWindow {
protected:
    DemoScene() : DemoWindow(480, 270) {}
    // The path must name an existing object that has a RectTransform; neither lookup is checked.
    Rect rectOf(const std::string& path) { return GameObject::Find(path)->GetComponent<RectTransform>()->screenRect(); }
    Vector2 centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    // Each phase uses pointer 0, so successive calls make one gesture: Down, then Move, then Up.
    void pointer(Vector2 p, PointerPhase phase) { inputInjector()->pointer(0, p.x, p.y, phase); }
    // The last frame, read back once, with colours by screen pixel (origin top left).
    struct Frame {
        int w = 0, h = 0;
        std::vector<unsigned char> px;
        std::array<int, 3> at(Vector2 p) const {
            // Four bytes per pixel, with fractions cut off: (240.7, 100.2) in a 480 wide frame
            // starts at byte (100 * 480 + 240) * 4 = 192960. The point must lie inside the frame,
            // as nothing clamps it.
            const unsigned char* c = &px[(static_cast<size_t>(p.y) * w + static_cast<size_t>(p.x)) * 4];
            return {c[0], c[1], c[2]};
        }
    };
    Frame lastFrame() {
        Frame f;
        // readPixels also fills in the size; at() needs the width to step from row to row.
        f.px = renderer->readPixels(f.w, f.h);
        return f;
    }

};

TEST_F(DemoScene, ScreenshotIsNotBlankAndShowsTheButtonWhereItIs) {
    frames(3);
    int w = 0, h = 0;
    std::vector<unsigned char> px = renderer->readPixels(w, h);
    ASSERT_EQ(w, 480);
    ASSERT_EQ(h, 270);
    auto at = [&](float x, float y) {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Each channel keeps its top four bits, so near shades count once: (242, 140, 25) becomes
    // 0xF81. A frame of one flat colour would leave a single entry.
    std::set<int> colours;
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3) {
            auto c = at(static_cast<float>(x), static_cast<float>(y));
            colours.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
        }
    EXPECT_GT(colours.size(), 40u) << "the frame looks blank";

    // Inside the button, left of its label: the button's orange (0.95, 0.55, 0.1).
    Rect button = rectOf("Canvas/Panel/PlayButton");
    auto c = at(button.x + button.width * 0.08f, button.y + button.height * 0.5f);
    // The colour times 255: 0.95 gives 242, 0.55 gives 140 and 0.1 gives 25.
    EXPECT_NEAR(c[0], 242, 12);
    EXPECT_NEAR(c[1], 140, 12);
    EXPECT_NEAR(c[2], 25, 12);
    // The sky above the scene is blue, the ground below it green.
    auto sky = at(w * 0.7f, h * 0.12f);
    EXPECT_GT(sky[2], sky[0]);
    auto ground = at(w * 0.5f, h * 0.95f);
    EXPECT_GT(ground[1], ground[2]);

    EXPECT_GT(renderer->stats().drawCalls, 10);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DemoScene, PointerClickRunsTheButtonActionAndDragMovesTheSlider) {
    frames(1);
    auto hud = GameObject::Find("Canvas")->GetComponent<RenderDemoHud>();
    Vector2 b = centre(rectOf("Canvas/Panel/PlayButton"));
    pointer(b, PointerPhase::Down);
    frames(1);
    pointer(b, PointerPhase::Up);
    frames(1);
    EXPECT_EQ(hud->clicks, 1);

    auto slider = GameObject::Find("Canvas/Panel/Volume")->GetComponent<Slider>();
    // The starting value is checked so that 0.9 after the drag can only come from the drag.
    EXPECT_FLOAT_EQ(slider->value, 0.25f);
    Rect track = rectOf("Canvas/Panel/Volume/Track");
    Vector2 handle = centre(rectOf("Canvas/Panel/Volume/Track/Handle"));
    pointer(handle, PointerPhase::Down);
    frames(1);
    // Move and Up arrive in the same frame, so the slider must take the last position even as it
    // is let go. The 3 pixels downwards are off the track's axis and must not matter.
    pointer({track.x + track.width * 0.9f, handle.y + 3}, PointerPhase::Move);
    pointer({track.x + track.width * 0.9f, handle.y + 3}, PointerPhase::Up);
    frames(1);
    EXPECT_NEAR(slider->value, 0.9f, 0.02f);
    EXPECT_NEAR(hud->level, slider->value, 1e-6f);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Status")->GetComponent<Text>()->text.substr(0, 8), "clicks 1");
}

TEST_F(DemoScene, TheSkidDecalDarkensTheGroundItLiesOn) {
    frames(2);
    Ref<Camera> cam = Camera::main();
    Vector3 skid = GameObject::Find("Skid")->transform().position();
    Vector3 onDecal = cam->WorldToScreenPoint(skid);
    // Moved along x only, so both samples are at the same height in the world.
    Vector3 beside = cam->WorldToScreenPoint(skid + Vector3{1.5f, 0, 0});
    Frame f = lastFrame();
    auto mark = f.at({onDecal.x, onDecal.y}), ground = f.at({beside.x, beside.y});
    EXPECT_GT(ground[1], ground[2]) << "beside the decal should be the green ground";
    // Less than half the ground's green: beside a ground of 120 the mark may be 59 at most.
    EXPECT_LT(mark[1] * 2, ground[1]) << "the decal does not show";
}

TEST_F(DemoScene, ASecondCameraDrawsInItsRectOnTopUntilDisabled) {
    // Looking straight up from the ground, into the lower left quarter of the screen.
    GameObject& up = GameObject::Create("Up Camera");
    up.transform().setPosition({0, 1, 0});
    up.transform().setRotation(Quaternion::Euler(-89, 0, 0));
    auto& cam = up.AddComponent<Camera>();
    cam.depth = 3;
    cam.rect = {0, 0, 0.5f, 0.5f};
    frames(1);
    Frame f = lastFrame();
    // The camera's rect counts from the bottom left but pixels from the top, so its quarter covers
    // x 0 to 240 and y 135 to 270. The first point, (120, 202), is its middle; the second, (48,
    // 121), lies just above it.
    Vector2 inRect{f.w * 0.25f, f.h * 0.75f}, outside{f.w * 0.1f, f.h * 0.45f};
    auto sky = f.at(inRect), ground = f.at(outside);
    EXPECT_GT(sky[2], sky[1]) << "the upward camera shows sky in its quarter";
    EXPECT_GT(ground[1], ground[2]) << "the main camera still shows the ground outside it";
    EXPECT_EQ(renderer->stats().cameras, 2);

    cam.setEnabled(false);
    frames(1);
    // Same pixel as before: ground here shows that the sky came from the second camera.
    auto back = lastFrame().at(inRect);
    EXPECT_GT(back[1], back[2]) << "a disabled camera draws nothing";
    EXPECT_EQ(renderer->stats().cameras, 1);
}

TEST_F(DemoScene, AMissingPictureIsOneErrorAndAVisiblePlaceholder) {
    Transform* canvas = &GameObject::Find("Canvas")->transform();
    auto picture = [&](const std::string& name, float x) -> GameObject& {
        GameObject& go = GameObject::Create(name);
        go.transform().setParent(canvas, false);
        auto& rt = go.AddComponent<RectTransform>();
        // Anchor and pivot are both the top left corner, so x runs right and a negative y runs
        // down. With a width of 160, the pictures at 20 and 200 do not overlap.
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0, 1};
        rt.anchoredPosition = {x, -100};
        rt.sizeDelta = {160, 160};
        return go;
    };
    // Both components ask for the same missing path and are drawn for two frames, yet only one
    // error may be logged.
    picture("Raw", 20).AddComponent<RawImage>().texture = AssetPath{"textures/no_such_picture.png"};
    picture("Sprite", 200).AddComponent<Image>().sprite = AssetPath{"textures/no_such_picture.png"};
    frames(2);
    Frame f = lastFrame();
    ASSERT_EQ(errors.size(), 1u) << errors.front();
    EXPECT_NE(errors.front().find("textures/no_such_picture.png"), std::string::npos) << errors.front();
    for (const char* name : {"Raw", "Sprite"}) {
        Rect r = rectOf(std::string("Canvas/") + name);
        int magenta = 0, samples = 0;
        // The 2 pixel margin keeps samples off the picture's border.
        for (float y = r.y + 2; y < r.y + r.height - 2; y += 4)
            for (float x = r.x + 2; x < r.x + r.width - 2; x += 4, ++samples) {
                auto c = f.at({x, y});
                if (c[0] > 200 && c[1] < 60 && c[2] > 200) ++magenta;
            }
        // More than a quarter must be magenta, not all, because a checkerboard has squares of
        // another colour too.
        EXPECT_GT(magenta * 4, samples) << name << ": no placeholder checkerboard";
    }
}

}  // namespace
}  // namespace gorge
