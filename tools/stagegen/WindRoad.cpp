#include "WindRoad.h"

#include "GorgeLayout.h"

namespace stagegen {

Json windRoadScene() {
    Layout l;
    Json& o = l.objects;
    o.push_back({{"name", "gameScenario"}, {"components", Json::array({{{"type", "controlHub"}}})}});
    o.push_back(sun());
    o.push_back(bike());
    o.push_back(prefab("cameraRig", "CameraRig", {0, 3, -4}));
    o.push_back(prefab("mobileControls", "mobileControls", {0, 0, 0}));
    o.push_back(prefab("soundManager", "SoundManager", {0, 0, 0}));
    o.push_back(prefab("stageAds", "StageAds", {0, 0, 0}));
    scenery(o);

    // Start straight, with the start line pennants and flags.
    l.cursor().position = {0, 0, -6};
    l.pennants(12, 5.6f);
    l.flagPole(3, -5.6f, 0);
    l.flagPole(3, 5.6f, 1);
    l.grassAlong(34, 2);
    l.road(34, 0);
    // An S-bend along the gorge.
    l.curve(6, 6, -5);
    l.flagPole(10, 5.6f, 2);
    l.grassAlong(22, 3);
    l.road(22, 0);
    l.curve(6, 6, 5);
    l.pennants(6, 5.8f);
    l.road(24, 0);
    // The jump over the river: a kicker, open air over the water, a landing a little lower.
    l.road(7, 11);
    l.gap(4.5f);
    l.cursor().position[1] -= 0.4f;
    l.flagPole(4, -5.6f, 0);
    l.flagPole(4, 5.6f, 0);
    l.road(26, 0);
    // A bend to the left, then the river runs beside the road with nothing to stop a fall.
    l.curve(5, 6, -5);
    l.grassAlong(30, 2);
    l.riverside(32);
    l.flagPole(8, -5.6f, 3);
    l.road(18, 0);
    // The finish straight and the goal gate.
    l.pennants(4, 6.0f);
    Vec3 goal = l.cursor().at(14, 0);
    l.grassAlong(60, 18);
    // The gorge opens out at the finish, so the fireworks have sky behind them.
    l.wallHeights(7, 10);
    l.road(60, 0);
    o.push_back(prefab("goal", "goal", goal, {0, l.cursor().heading, 0}));
    // A low rock fall closes the road past the finish, so a bike that rides on stops there, with
    // open sky above it for the fireworks.
    o.push_back(shape("end_rocks", "Box", l.cursor().at(2, 0, 0.5f), {0, l.cursor().heading + 4, 0},
                      {kRoadWidth + 2 * kShoulder + 4, 3, 4}, kRocks[1], true, 0.05f));
    o.push_back(l.route());

    Json scene;
    scene["settings"] = settings();
    scene["objects"] = o;
    return scene;
}

}  // namespace stagegen
