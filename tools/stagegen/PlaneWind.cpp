#include "PlaneWind.h"

#include <string>

#include "StageDress.h"

namespace stagegen {

namespace {

// The stone scatter works at one fixed height, so the plain is laid out at it: the flat strip
// is at the middle of the terrain's height range and the stones fall on the peaks above it.
constexpr float kPlain = 5402.46f;
constexpr int kTerrainDepth = 20;
constexpr int kTerrainSize = 400;

const Look kPlainLook{
    {0.3f, 0.52f, 0.8f},  {0.88f, 0.9f, 0.8f},  {0.5f, 0.58f, 0.42f}, {0.8f, 0.84f, 0.76f}, {0.62f, 0.64f, 0.6f},
    {1.0f, 0.95f, 0.82f}, 90,
    520,                  {{{0.56f, 0.54f, 0.5f}, {0.5f, 0.48f, 0.45f}, {0.62f, 0.6f, 0.55f}, {0.46f, 0.45f, 0.43f}}},
    {0.36f, 0.42f, 0.3f}, {0.95f, 0.8f, 0.15f}};

const Rgb kHills[] = {{0.42f, 0.56f, 0.28f}, {0.5f, 0.6f, 0.3f}, {0.6f, 0.6f, 0.34f}, {0.36f, 0.5f, 0.26f}};

void dropScenery(Json& objects) {
    Json kept = Json::array();
    for (Json& o : objects) {
        std::string name = o.value("name", "");
        if (name != "river_bed" && name.rfind("mesa_", 0) != 0) kept.push_back(o);
    }
    objects = kept;
}

Json terrain() {
    Json t = prefab("level/terrain", "terrain", {-kTerrainSize / 2.0f, kPlain - kTerrainDepth / 2.0f, -20});
    // The first rows stay level for the road and the finish; the hills rise past them.
    t["overrides"] = {{"TerrainNoise.width", kTerrainSize},     {"TerrainNoise.height", kTerrainSize},
                      {"TerrainNoise.depth", kTerrainDepth},    {"TerrainNoise.flat_length", 300},
                      {"TerrainNoise.flat_gradient_length", 60}};
    return t;
}

// A pond beside the road: its surface just above the plain, so riding off the road ends in it.
Json pond(const std::string& name, Vec3 centre, float width, float length) {
    Json w = prefab("water", name, {centre[0], centre[1] + 0.05f - 1.5f, centre[2]});
    w["scale"] = vec({width, 3, length});
    return w;
}

void stones(Layout& l) {
    Rng rng(31);
    for (int i = 0; i < 26; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        Vec3 at{side * rng.range(7, 30), 0.25f, rng.range(0, 280)};
        // The first one is the template the scatter copies.
        Json s = prefab("level/stone", i == 0 ? "stone" : "stone_" + std::to_string(i), at,
                        {0, rng.range(0, 360), 0});
        float k = rng.range(0.6f, 2.2f);
        s["scale"] = vec({1.4f * k, 0.8f * k, 1.1f * k});
        l.objects.push_back(s);
    }
    l.objects.push_back({{"name", "stones"}, {"components", Json::array({{{"type", "GenStones"}, {"origin", "stone"}}})}});
}

void hills(Layout& l) {
    Rng rng(41);
    for (int i = 0; i < 18; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        float w = rng.range(50, 110);
        Vec3 at{side * rng.range(70, 190), -rng.range(2, 6), -40 + 26 * static_cast<float>(i)};
        l.objects.push_back(shape("hill_" + std::to_string(i), "Sphere", at, {0, rng.range(0, 360), 0},
                                  {w, rng.range(14, 30), w * 0.7f}, kHills[i % 4], false, 0.0f));
    }
}

}  // namespace

Json planeWindScene() {
    Layout l;
    stageParts(l, "STAGE 7  PLANE WIND");
    dropScenery(l.objects);

    // The road sits a little proud of the plain, so the two surfaces never fight for a pixel.
    l.cursor().position = {0, 0.08f, -6};
    l.flagPole(3, -5.6f, 0);
    l.flagPole(3, 5.6f, 1);
    for (float z = 20; z < 250; z += 40) {
        l.flagPole(z, z / 40 > 3 ? 5.6f : -5.6f, static_cast<int>(z / 40));
    }
    l.grassAlong(260, 3);
    l.road(100, 0, false, false);
    l.objects.push_back(pond("pond_left", {-14, 0, 60}, 12, 40));
    l.objects.push_back(pond("pond_right", {11, 0, 130}, 8, 50));
    l.objects.push_back(pond("pond_narrows_left", {-10, 0, 190}, 6, 36));
    l.objects.push_back(pond("pond_narrows_right", {10, 0, 196}, 6, 30));
    l.road(120, 0, false, false);
    stones(l);
    hills(l);
    Json scene = dressed(finish(l, 14, 70), kPlainLook, 24);
    for (Json& o : scene["objects"])
        if (o.contains("position")) o["position"][1] = tidy(o["position"][1].get<float>() + kPlain);
    scene["objects"].push_back(terrain());
    return scene;
}

}  // namespace stagegen
