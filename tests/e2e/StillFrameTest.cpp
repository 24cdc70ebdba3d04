// A still screen rests: once nothing changes, frames are not drawn again (the loop then only
// sleeps), and the first change is drawn in the very next frame.
#include <gtest/gtest.h>

#include "e2e/DemoWindow.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gorge {
namespace {

class StillMenu : public test::DemoWindow {
protected:
    StillMenu() : DemoWindow(480, 270) {}
    void SetUp() override {
        ASSERT_NE(renderer, nullptr) << render::Renderer::startupError();
        ASSERT_TRUE(engine.loadSceneNow("tests/still_menu")) << (errors.empty() ? "" : errors.back());
        frames(2);
    }
    void TearDown() override { Graphics::setQuality(GraphicsQuality::Medium); }
    std::vector<unsigned char> pixels() {
        int w = 0, h = 0;
        return renderer->readPixels(w, h);
    }
};

TEST_F(StillMenu, StopsDrawingWhileNothingChangesAndKeepsTheLastFrame) {
    long drawn = renderer->framesDrawn();
    std::vector<unsigned char> shown = pixels();
    frames(30);
    EXPECT_EQ(renderer->framesDrawn(), drawn);
    EXPECT_FALSE(renderer->stats().drawn);
    EXPECT_EQ(pixels(), shown) << "a skipped frame must leave the last one on screen";
}

TEST_F(StillMenu, DrawsAChangeInTheNextFrame) {
    long drawn = renderer->framesDrawn();
    std::vector<unsigned char> before = pixels();
    GameObject::Find("Canvas/Panel/Status")->GetComponent<Text>()->text = "3 of 13 stages open";
    frames(1);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
    EXPECT_NE(pixels(), before);
    frames(5);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 1) << "and then rests again";

    Graphics::setQuality(GraphicsQuality::Low);  // a setting changes the picture too
    frames(1);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 2);
}

// Physics leaves a resting body trembling by nanometres every step; that is no change to show.
TEST_F(StillMenu, ATrembleNoPixelShowsIsNoChangeButAMillimetreIs) {
    GameObject& box = GameObject::Create("box");
    box.transform().setPosition({0, 0, 5});
    box.AddComponent<MeshFilter>();
    box.AddComponent<MeshRenderer>();
    frames(1);
    long drawn = renderer->framesDrawn();
    for (int i = 0; i < 5; ++i) {
        box.transform().setPosition({i % 2 ? 3e-8f : 0.0f, 0, 5});
        frames(1);
    }
    EXPECT_EQ(renderer->framesDrawn(), drawn);
    box.transform().setPosition({0.001f, 0, 5});
    frames(1);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
}

TEST_F(StillMenu, DrawsEveryFrameWhenAskedTo) {
    renderer->setRestsWhenStill(false);
    long drawn = renderer->framesDrawn();
    frames(4);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 4);
    renderer->setRestsWhenStill(true);
}

}  // namespace
}  // namespace gorge
