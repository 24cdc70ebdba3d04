#include "SlightJump.h"

#include "GorgeLayout.h"

namespace stagegen {

Json slightJumpScene() {
    Layout l;
    Json& o = l.objects;
    o.push_back({{"name", "gameScenario"}, {"components", Json::array({{{"type", "controlHub"}}})}});
    o.push_back(sun());
    o.push_back(bike());
    o.push_back(prefab("cameraRig", "CameraRig", {0, 3, -4}));
    Json controls = prefab("mobileControls", "mobileControls", {0, 0, 0});
    controls["overrides"] = {{"StageTitle/Text.text", "STAGE 2  SLIGHT JUMP"}};
    o.push_back(controls);
    o.push_back(prefab("soundManager", "SoundManager", {0, 0, 0}));
    o.push_back(prefab("stageAds", "StageAds", {0, 0, 0}));
    scenery(o);

    l.cursor().position = {0, 0, -6};
    l.pennants(9, 4.2f);
    l.flagPole(3, -5.6f, 0);
    l.grassAlong(30, 2);
    l.road(30, 0);
    // The first jump: a gentle kicker and a short hop over the river.
    l.road(5, 8);
    l.gap(3);
    l.cursor().position[1] -= 0.2f;
    l.flagPole(3, 5.6f, 1);
    l.road(22, 0);
    // The river beside the road, with nothing to stop a fall.
    l.riverside(26);
    // The second jump, a little longer.
    l.road(6, 9);
    l.gap(3.5f);
    l.cursor().position[1] -= 0.3f;
    l.flagPole(4, -5.6f, 2);
    l.road(18, 0);
    l.pennants(4, 4.8f);
    Vec3 goal = l.cursor().at(12, 0);
    l.road(24, 0);
    o.push_back(prefab("goal", "goal", goal, {0, l.cursor().heading, 0}));
    o.push_back(shape("end_rocks", "Box", l.cursor().at(2, 0, 3), {0, l.cursor().heading + 4, 0},
                      {kRoadWidth + 2 * kShoulder + 4, 12, 4}, kRocks[1], true, 0.05f));

    Json scene;
    scene["settings"] = settings();
    scene["objects"] = o;
    return scene;
}

}  // namespace stagegen
