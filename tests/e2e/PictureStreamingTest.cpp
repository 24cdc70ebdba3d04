// The menu is shown before its pictures are read: the first frame has what is cheap (text, plain
// panels, the first picture), and the tiles' pictures arrive in the frames after it, each frame
// drawn while any is still to come.
#include <gtest/gtest.h>

#include "e2e/DemoWindow.h"

namespace gorge {
namespace {

class MenuPictures : public test::DemoWindow {
protected:
    MenuPictures() : DemoWindow(1280, 720) {}
    void SetUp() override {
        ASSERT_NE(renderer, nullptr) << render::Renderer::startupError();
        // No time to spare: exactly one picture a frame, whatever the machine's speed.
        renderer->setPictureLoadBudget(0);
        ASSERT_TRUE(engine.loadSceneNow("menu")) << (errors.empty() ? "" : errors.back());
    }
    // Red, green and blue of one window pixel, x and y from the top left.
    std::vector<int> pixel(int x, int y) {
        int w = 0, h = 0;
        std::vector<unsigned char> px = renderer->readPixels(w, h);
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

TEST_F(MenuPictures, ArriveOneAFrameAfterTheFirstFrame) {
    frames(1);
    ASSERT_TRUE(renderer->stats().drawn);
    const int waiting = renderer->stats().picturesPending;
    EXPECT_GE(waiting, 13) << "the thirteen tiles' pictures come after the first frame";
    // Tile 1 (open, so its picture shows) is 150x112 at (49, 234).
    const std::vector<int> before = pixel(124, 260);

    for (int left = waiting - 1; left >= 0; --left) {
        frames(1);
        ASSERT_TRUE(renderer->stats().drawn) << "a frame that loads a picture is drawn, with " << left << " to come";
        ASSERT_EQ(renderer->stats().picturesPending, left);
    }
    EXPECT_NE(pixel(124, 260), before) << "tile 1 shows its picture";
}

TEST_F(MenuPictures, AllArriveInTheFirstFramesWithTheDefaultBudget) {
    renderer->setPictureLoadBudget(0.008f);
    int framesToAll = 0;
    do {
        frames(1);
        ++framesToAll;
    } while (renderer->stats().picturesPending > 0 && framesToAll < 20);
    EXPECT_EQ(renderer->stats().picturesPending, 0);
    EXPECT_LT(framesToAll, 20);
}

}  // namespace
}  // namespace gorge
