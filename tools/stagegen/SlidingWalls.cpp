#include "SlidingWalls.h"

#include <cmath>

#include "GorgeLayout.h"

namespace stagegen {

namespace {

constexpr float kStep = 0.02f;  // the physics step the wall's per-step displacement is counted in

// A wall sliding across the road `along` metres ahead, `amplitude` metres each way about the
// centre line, timed to stand at the far end of its swing `arrival` seconds into the ride.
void slidingWall(Layout& l, float along, float amplitude, float arrival, int index) {
    // The swing starts at the centre heading right; it is at an end after a quarter, three
    // quarters, ... of a turn. Pick the end nearest the wall prefab's own pace.
    float quarters = std::round(1.2f * arrival / (3.14159265f / 2));
    if (static_cast<int>(quarters) % 2 == 0) quarters += 1;
    float speed = quarters * (3.14159265f / 2) / arrival;
    Json wall = prefab("level/sliding_wall", "sliding_wall_" + std::to_string(index), l.cursor().at(along, 0, 1.5f),
                       {0, l.cursor().heading, 0});
    wall["overrides"] = {{"WariGari.speed", tidy(speed)}, {"WariGari.length", tidy(amplitude * speed * kStep)}};
    l.objects.push_back(wall);
}

}  // namespace

Json slidingWallsScene() {
    Layout l;
    stageParts(l, "STAGE 4  SLIDING WALLS");
    l.wallHeights(12, 26);

    l.cursor().position = {0, 0, -6};
    // The obstacles are timed to a ride flat out from the start.
    l.marker(90);
    l.pennants(9, 4.4f);
    l.flagPole(3, -5.6f, 2);
    l.flagPole(3, 5.6f, 2);
    l.grassAlong(40, 2);
    l.road(40, 0);
    // The first wall, on a long straight, so the rider sees the swing before reaching it.
    slidingWall(l, 20, 3.4f, 4.85f, 0);
    l.flagPole(14, -5.6f, 1);
    l.road(40, 0);
    l.road(6, 8);
    l.gap(3);
    l.cursor().position[1] -= 0.2f;
    l.riverside(30);
    // Two walls close together that swing the same way.
    slidingWall(l, 12, 3.4f, 8.75f, 1);
    slidingWall(l, 26, 3.4f, 9.45f, 2);
    l.grassAlong(36, 3);
    l.road(36, 0);
    l.pennants(4, 4.8f);
    l.marker(30);
    Json scene = finish(l, 12, 24);
    // A cool, clear morning in a deeper gorge: the walls stand in their own shade.
    Json& render = scene["settings"]["render"];
    render["ambientLight"] = colour({0.55f, 0.58f, 0.64f});
    render["skyTop"] = colour({0.12f, 0.36f, 0.78f});
    render["skyHorizon"] = colour({0.78f, 0.86f, 0.92f});
    render["fogColor"] = colour({0.74f, 0.8f, 0.86f});
    scene["settings"]["stage"] = {{"par", 45}};
    return scene;
}

}  // namespace stagegen
