// The sky is drawn first, over each sky camera's viewport, in place of the colour clear; the
// sun's disc goes on top afterwards. What must hold: the disc shows where the sun is and meshes
// in front hide it, and what no camera covers still gets the clear colour.
#include <gtest/gtest.h>

#include <array>

#include "e2e/DemoWindow.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gorge {
namespace {

// Looking along -z, a little up, into a sun low in the sky behind a box that stands to one side.
const char* const kScene = R"({
 "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, 0], "rotation": [-8, 180, 0],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "rotation": [15, 0, 0], "components": [{"type": "Light"}]},
  {"name": "ground", "scale": [50, 1, 50], "components": [{"type": "MeshFilter", "primitive": "Plane"},
                                                         {"type": "MeshRenderer", "color": [0.5, 0.7, 0.4]}]},
  {"name": "box", "position": [3, 3, -12], "components": [{"type": "MeshFilter", "primitive": "Box"},
                                                         {"type": "MeshRenderer", "color": [0.8, 0.3, 0.2]}]}
 ]})";

class Sky : public test::SceneWindow {
protected:
    Sky() : SceneWindow(480, 270, "sky", kScene) {}
    Vector3 sunOnScreen() {
        Transform& cam = Camera::main()->transform();
        Vector3 toSun = -GameObject::Find("Sun")->transform().forward();
        return Camera::main()->WorldToScreenPoint(cam.position() + toSun * 100);
    }
};

TEST_F(Sky, TheSunsDiscShowsWhereTheSunIsAndMeshesInFrontHideIt) {
    frames(1);
    Vector3 sun = sunOnScreen();
    ASSERT_GT(sun.z, 0);
    auto disc = colourAtPixel(static_cast<int>(sun.x), static_cast<int>(sun.y));
    auto away = colourAtPixel(static_cast<int>(sun.x) + 120, static_cast<int>(sun.y) - 40);
    EXPECT_GT(disc[0], 240) << "the disc is white hot";
    EXPECT_GT(disc[0], away[0] + 40) << "the sky away from the sun is darker";
    EXPECT_GT(away[2], away[0]) << "and blue";

    // The box moved onto the line to the sun covers the disc with its own colour.
    Transform& cam = Camera::main()->transform();
    Vector3 toSun = -GameObject::Find("Sun")->transform().forward();
    GameObject::Find("box")->transform().setPosition(cam.position() + toSun * 12);
    frames(1);
    auto hidden = colourAtPixel(static_cast<int>(sun.x), static_cast<int>(sun.y));
    EXPECT_LT(hidden[0], 230);
    EXPECT_GT(hidden[0], hidden[2] + 40) << "the box's red, not the sun";
}

TEST_F(Sky, WhatNoCameraCoversIsClearedAndTheSkyKeepsToItsViewport) {
    frames(1);  // sky over the whole window first: a frame that skipped the clear would keep it
    Camera::main()->rect = {0, 0, 0.5f, 1};
    frames(1);
    auto sky = colourAtPixel(120, 20), uncovered = colourAtPixel(360, 20);
    EXPECT_GT(sky[2], 150) << "the left half shows the sky";
    for (int c : uncovered) EXPECT_LT(c, 40) << "the right half keeps the dark clear colour";
}

}  // namespace
}  // namespace gorge
