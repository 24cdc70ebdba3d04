// The rider as a player sees him: drawn on the bike, and gone from it once he has fallen off.

#include <gtest/gtest.h>

#include <vector>

#include "bike/BikeController.h"
#include "e2e/DemoWindow.h"

namespace gorge::test {
namespace {

class RiderPicture : public DemoWindow {
protected:
    RiderPicture() : DemoWindow(480, 270) {}
    void SetUp() override {
        ASSERT_NE(renderer, nullptr) << render::Renderer::startupError();
        ASSERT_TRUE(engine.loadSceneNow("tests/rider_closeup")) << (errors.empty() ? "" : errors.back());
    }
    // Per row of the frame: which pixels are the blue of the sky.
    std::vector<std::vector<bool>> skyMask() {
        int w = 0, h = 0;
        std::vector<unsigned char> px = renderer->readPixels(w, h);
        std::vector<std::vector<bool>> rows(static_cast<size_t>(h), std::vector<bool>(static_cast<size_t>(w)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* c = &px[(size_t(y) * w + size_t(x)) * 4];
                rows[size_t(y)][size_t(x)] = c[2] > 150 && c[2] > c[0] + 30;
            }
        return rows;
    }
};

TEST_F(RiderPicture, TheRiderStandsAgainstTheSkyUntilHeFallsOff) {
    frames(30);
    const auto riding = skyMask();
    GameObject::Find("rigid_bike")->GetComponent<BikeController>()->crashed = true;
    frames(60);
    const auto fallen = skyMask();
    ASSERT_TRUE(errors.empty()) << errors.front();

    // In the rows that are all sky once he has gone, count what stood in front of the sky before.
    int skyRows = 0, riderPixels = 0;
    for (size_t y = 0; y < fallen.size(); ++y) {
        int sky = 0;
        for (bool s : fallen[y]) sky += s;
        if (sky < int(fallen[y].size())) continue;
        ++skyRows;
        for (bool s : riding[y]) riderPixels += !s;
    }
    EXPECT_GT(skyRows, 20);
    EXPECT_GT(riderPixels, 800) << "no helmet or jersey against the sky";
}

}  // namespace
}  // namespace gorge::test
