#include "SpinningBars.h"

#include <cmath>

#include "GorgeLayout.h"

namespace stagegen {

namespace {

// A bar spinning about a hub `across` metres off the centre line, `along` metres ahead, timed to
// lie along the road `arrival` seconds into the ride. It starts across the road, so it lies along
// it after 90, 270, ... degrees; pick the turn nearest the prefab's own pace.
void spinningBar(Layout& l, float along, float across, float arrival, int index) {
    float halfTurns = std::round((60 * arrival - 90) / 180);
    float speed = (90 + 180 * std::fmax(halfTurns, 0)) / arrival;
    Json bar = prefab("level/spinning_bar", "spinning_bar_" + std::to_string(index), l.cursor().at(along, across),
                      {0, l.cursor().heading, 0});
    bar["overrides"] = {{"bar/Rotate.speed", tidy(speed)}};
    l.objects.push_back(bar);
}

void tornadoBlock(Layout& l, float along, float across, float height, int index) {
    l.objects.push_back(prefab("level/tornado_block", "tornado_block_" + std::to_string(index),
                               l.cursor().at(along, across, height), {0, l.cursor().heading, 0}));
}

}  // namespace

Json spinningBarsScene() {
    Layout l;
    stageParts(l, "STAGE 9  SPINNING BARS");
    l.wallHeights(8, 18);

    // The flood under the whole gorge rises from far below the river bed and tops the road about
    // half a minute in: the rider has to keep going.
    Json flood = prefab("water", "water_flood", {-10, -16.5f, 110});
    flood["scale"] = vec({120, 3, 260});
    l.objects.push_back(flood);
    l.objects.push_back({{"name", "flood_riser"}, {"components", Json::array({{{"type", "WaterUp"}, {"waterObj", "water_flood"}}})}});

    l.cursor().position = {0, 0, -6};
    // The obstacles are timed to a ride flat out from the start.
    l.marker(90);
    l.pennants(9, 4.4f);
    l.flagPole(3, -5.6f, 0);
    l.flagPole(3, 5.6f, 3);
    l.grassAlong(40, 2);
    spinningBar(l, 28, -3.5f, 2.72f, 0);
    l.road(40, 0);
    spinningBar(l, 20, 3.5f, 4.85f, 1);
    l.road(30, 0);
    l.road(20, 0);
    // The jump, with blocks whirling in the air over it.
    l.road(6, 9);
    tornadoBlock(l, 6, -4.4f, 2.6f, 0);
    tornadoBlock(l, 9, 4.4f, 3.2f, 1);
    // A shark circles in the pool under the jump.
    l.objects.push_back(prefab("level/shark", "shark", l.cursor().at(8, 2, -3.2f), {0, 70, 0}));
    l.gap(3.5f);
    l.cursor().position[1] -= 0.3f;
    l.flagPole(3, 5.6f, 1);
    l.grassAlong(40, 3);
    spinningBar(l, 12, -3.5f, 7.7f, 2);
    spinningBar(l, 26, 3.5f, 8.45f, 3);
    l.road(40, 0);
    l.pennants(4, 4.8f);
    l.marker(30);
    Json scene = finish(l, 12, 24);
    // A grey, stormy afternoon: low light, a heavy sky and fog close in.
    Json& render = scene["settings"]["render"];
    render["ambientLight"] = colour({0.5f, 0.52f, 0.56f});
    render["skyTop"] = colour({0.32f, 0.38f, 0.48f});
    render["skyHorizon"] = colour({0.72f, 0.72f, 0.7f});
    render["skyBottom"] = colour({0.45f, 0.45f, 0.44f});
    render["fogColor"] = colour({0.66f, 0.67f, 0.66f});
    render["fogStart"] = 40;
    render["fogEnd"] = 260;
    scene["settings"]["stage"] = {{"par", 25}};
    return scene;
}

}  // namespace stagegen
