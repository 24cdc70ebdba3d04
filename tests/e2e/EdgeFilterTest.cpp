// Medium's anti-aliasing filters only the cells of the view that hold an edge: the slanted
// outline of a black box on a white ground comes out smoothed, and the flat rest of the view is
// left exactly as drawn.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/DemoWindow.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gorge {
namespace {

const char* const kScene = R"({
 "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -3], "rotation": [60, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "ground", "scale": [4, 1, 4], "components": [{"type": "MeshFilter", "primitive": "Plane"},
                                    {"type": "MeshRenderer", "color": [1, 1, 1], "unlit": true}]},
  {"name": "box", "position": [0.4, 0.5, 0], "rotation": [0, 27, 0],
   "components": [{"type": "MeshFilter", "primitive": "Box"},
                  {"type": "MeshRenderer", "color": [0, 0, 0], "unlit": true}]}
 ]})";

class EdgeFilterInCells : public test::SceneWindow {
protected:
    EdgeFilterInCells() : SceneWindow(320, 180, "edges", kScene) {}
    std::vector<unsigned char> frameWithFilter(bool on) {
        GraphicsSettings s = GraphicsSettings::ForQuality(GraphicsQuality::Medium);
        s.edgeFilter = on;
        Graphics::setSettings(s);
        frames(1);
        int w = 0, h = 0;
        return renderer->readPixels(w, h);
    }
    static bool grey(const unsigned char* p) { return p[0] > 24 && p[0] < 232; }
};

TEST_F(EdgeFilterInCells, SmoothsTheOutlineAndLeavesTheFlatPixelsAsDrawn) {
    const std::vector<unsigned char> raw = frameWithFilter(false), filtered = frameWithFilter(true);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(raw.size(), filtered.size());
    EXPECT_EQ(renderer->stats().screenPasses, 2) << "the copy and the filter in cells";
    int greyBefore = 0, greyAfter = 0, changed = 0, changedFarFromGrey = 0;
    const int w = 320, h = 180;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            greyBefore += grey(&raw[i]);
            greyAfter += grey(&filtered[i]);
            if (raw[i] == filtered[i]) continue;
            ++changed;
            // A changed pixel has a black and a white one within two pixels in the raw view.
            bool black = false, white = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                    unsigned char v = raw[(static_cast<size_t>(ny) * w + nx) * 4];
                    black |= v < 128;
                    white |= v >= 128;
                }
            changedFarFromGrey += !(black && white);
        }
    EXPECT_LT(greyBefore, 10) << "the raw view should be black and white";
    EXPECT_GT(greyAfter, greyBefore + 100) << "the outline was not smoothed";
    EXPECT_EQ(changedFarFromGrey, 0) << "the filter changed pixels away from any edge";
    EXPECT_LT(changed, w * h / 10);
}

}  // namespace
}  // namespace gorge
