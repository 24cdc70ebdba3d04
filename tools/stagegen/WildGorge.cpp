#include "WildGorge.h"

#include "GorgeLayout.h"

namespace stagegen {

namespace {

const Rgb kFerryWood{0.36f, 0.22f, 0.12f};
const Rgb kPlank{0.55f, 0.38f, 0.2f};

// A log on each verge `along` metres ahead, rocking about its length.
void vergeLogs(Layout& l, float along, int index) {
    for (int side = -1; side <= 1; side += 2) {
        Json log = prefab("level/rocking_log", "rocking_log_" + std::to_string(index) + (side < 0 ? "l" : "r"),
                          l.cursor().at(along, static_cast<float>(side) * 4.6f, 0.8f), {0, l.cursor().heading, 0});
        l.objects.push_back(log);
    }
}

// A crate on the shoulder that leaps `fireAt` seconds into the stage.
void launchCrate(Layout& l, float along, float across, float fireAt, int index) {
    Json crate = prefab("level/launch_crate", "launch_crate_" + std::to_string(index), l.cursor().at(along, across, 0.5f),
                        {0, l.cursor().heading, 0});
    crate["overrides"] = {{"JumpForce.fire_delay", tidy(fireAt)}};
    l.objects.push_back(crate);
}

// The bridge over the river: a wooden ferry that slides a little way across the current and
// carries the bike, switching to the damped chase camera while it is aboard.
Json ferry(Vec3 centre, float heading, float length) {
    Json f = object("ferry", centre, {0, heading, 0});
    f["layer"] = 10;
    f["components"] = Json::array(
        {{{"type", "BoxCollider"}, {"size", Json::array({8, 0.4f, length})}},
         {{"type", "MovingObject"}, {"moving_terrain_layermask", 1024}, {"MSCamera", "/CameraRig/Main Camera"},
          {"DamperCamera", "/CameraRig/ChaseCamera"}},
         {{"type", "WariGari"}, {"axis", "x"}, {"speed", 0.4f}, {"length", 0.012f}}});
    Json parts = Json::array();
    Json hull = shape("hull", "Box", {0, -0.3f, 0}, {0, 0, 0}, {8.2f, 0.6f, length + 0.2f}, kFerryWood, false, 0.1f);
    hull["layer"] = 10;
    parts.push_back(hull);
    for (int i = 0; i < 6; ++i) {
        float z = -length / 2 + length * (static_cast<float>(i) + 0.5f) / 6;
        Json plank = shape("board" + std::to_string(i), "Box", {0, 0.01f, z}, {0, 0, 0}, {7.8f, 0.03f, length / 6 - 0.15f},
                           kPlank, false, 0.1f);
        plank["layer"] = 10;
        parts.push_back(plank);
    }
    f["children"] = parts;
    return f;
}

}  // namespace

Json wildGorgeScene() {
    Layout l;
    stageParts(l, "STAGE 10  WILD GORGE");
    l.wallHeights(10, 20);

    l.cursor().position = {0, 0, -6};
    l.marker(60);
    l.pennants(9, 4.4f);
    l.flagPole(3, -5.6f, 1);
    l.flagPole(3, 5.6f, 0);
    l.grassAlong(20, 2);
    vergeLogs(l, 22, 0);
    vergeLogs(l, 34, 1);
    l.road(40, 0);
    // Crates that leap off the shoulders just after the bike goes by.
    launchCrate(l, 8, -4.4f, 3.6f, 0);
    launchCrate(l, 16, 4.4f, 4.1f, 1);
    launchCrate(l, 24, -4.4f, 4.6f, 2);
    l.road(30, 0);
    // The ferry bridges a wide stretch of river.
    float gapLength = 10;
    l.objects.push_back(ferry(l.cursor().at(gapLength / 2, 0, -0.2f), l.cursor().heading, gapLength + 2));
    l.gap(gapLength);
    l.flagPole(3, 5.6f, 2);
    // The shelf on the left where the creatures pace, too high for them to come down.
    Json shelf = shape("creature_shelf", "Box", l.cursor().at(20, -9.4f, 0.8f - kRoadDepth / 2 - 0.5f),
                       {0, l.cursor().heading, 0}, {8, kRoadDepth + 1 + 2.6f, 36}, kRocks[3], true, 0.05f);
    l.objects.push_back(shelf);
    l.objects.push_back({{"name", "navmesh"}, {"components", Json::array({{{"type", "NavMeshSurface"}, {"cellSize", 0.8f}}})}});
    for (int i = 0; i < 2; ++i) {
        Json creature = prefab("level/creature", "creature_" + std::to_string(i), l.cursor().at(14 + 10 * i, -9, 2.1f),
                               {0, l.cursor().heading + 150, 0});
        creature["overrides"] = {{"enemy_ai.trace_target", "/rigid_bike"}};
        l.objects.push_back(creature);
    }
    l.grassAlong(40, 3);
    l.road(40, 0, false, true);
    l.pennants(4, 4.8f);
    l.marker(30);
    Json scene = finish(l, 12, 24);
    // Late afternoon: warm, low light and long shadows, a golden haze down the gorge.
    Json& render = scene["settings"]["render"];
    render["ambientLight"] = colour({0.6f, 0.52f, 0.46f});
    render["skyTop"] = colour({0.28f, 0.42f, 0.72f});
    render["skyHorizon"] = colour({1.0f, 0.72f, 0.45f});
    render["fogColor"] = colour({0.95f, 0.72f, 0.5f});
    render["fogStart"] = 50;
    render["fogEnd"] = 330;
    scene["settings"]["stage"] = {{"par", 50}};
    return scene;
}

}  // namespace stagegen
