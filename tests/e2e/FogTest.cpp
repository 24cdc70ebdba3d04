// Meshes take fog by their depth in the view: what stands before the fog's start keeps its colour,
// what stands past its end is the fog's colour, and two meshes at one depth are fogged alike
// wherever they are on the screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "e2e/DemoWindow.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gorge {
namespace {

// Unlit red boxes in blue fog from 20 to 50 m, the camera looking along -z.
const char* const kScene = R"({
 "settings": {"render": {"fogColor": [0, 0, 1], "fogStart": 20, "fogEnd": 50}},
 "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, 0], "rotation": [0, 180, 0],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "near", "position": [0, -4, -10], "components": [{"type": "MeshFilter", "primitive": "Box"},
      {"type": "MeshRenderer", "color": [1, 0, 0], "unlit": true}]},
  {"name": "middle", "position": [0, 0, -35], "scale": [4, 4, 0.1], "components": [{"type": "MeshFilter", "primitive": "Box"},
      {"type": "MeshRenderer", "color": [1, 0, 0], "unlit": true}]},
  {"name": "beside", "position": [14, 0, -35], "scale": [4, 4, 0.1], "components": [{"type": "MeshFilter", "primitive": "Box"},
      {"type": "MeshRenderer", "color": [1, 0, 0], "unlit": true}]},
  {"name": "far", "position": [0, 12, -90], "scale": [12, 12, 0.1], "components": [{"type": "MeshFilter", "primitive": "Box"},
      {"type": "MeshRenderer", "color": [1, 0, 0], "unlit": true}]}
 ]})";

class Fog : public test::SceneWindow {
protected:
    Fog() : SceneWindow(480, 270, "fog", kScene) {}
    std::array<int, 3> colourOf(const char* name) { return colourAt(GameObject::Find(name)->transform().position()); }
};

TEST_F(Fog, FollowsTheDepthInTheView) {
    frames(1);
    auto near = colourOf("near"), middle = colourOf("middle"), beside = colourOf("beside"), far = colourOf("far");
    EXPECT_GT(near[0], 240) << "before the fog's start: the box's own red";
    EXPECT_LT(near[2], 15);
    EXPECT_LT(far[0], 15) << "past the fog's end: the fog's blue";
    EXPECT_GT(far[2], 240);
    EXPECT_GT(middle[0], 60) << "in between: some of each";
    EXPECT_GT(middle[2], 60);
    // 14 m off the axis the distance is 2.7 m more than the depth: fogged by distance, the box
    // beside would be about 20 levels bluer.
    EXPECT_LE(std::abs(middle[0] - beside[0]), 4);
    EXPECT_LE(std::abs(middle[2] - beside[2]), 4);
}

}  // namespace
}  // namespace gorge
