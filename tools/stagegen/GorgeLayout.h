#pragma once
// The gorge stages' kit: the road layout (road pieces, curves, gaps over the river, a riverside
// without a wall, flags, pennants and grass) and the parts every gorge stage shares (sun, sky,
// bike with its camera anchors, scenery).

#include <algorithm>
#include <cmath>
#include <string>

#include "SceneWriter.h"

namespace stagegen {


inline constexpr float kRoadWidth = 8.0f;
inline constexpr float kShoulder = 1.2f;
inline constexpr float kRoadDepth = 6.0f;    // the road is the top of an embankment down to the river bed
inline constexpr float kWaterLevel = -2.6f;  // metres below the road
inline constexpr float kDeg = 3.14159265f / 180;
// Spacing of the route markers on the centre line: closer in bends, so the line between two of
// them stays on the road.
inline constexpr float kMarkerStep = 6.0f;
inline constexpr float kBendMarkerStep = 3.0f;

inline const Rgb kAsphalt{0.4f, 0.39f, 0.4f};
inline const Rgb kEdge{0.93f, 0.93f, 0.9f};
inline const Rgb kLine{0.95f, 0.88f, 0.55f};
inline const Rgb kRocks[] = {{0.69f, 0.42f, 0.28f}, {0.62f, 0.36f, 0.24f}, {0.76f, 0.5f, 0.33f}, {0.56f, 0.33f, 0.25f}};
inline const Rgb kFlagColours[] = {{0.9f, 0.18f, 0.16f}, {1.0f, 0.78f, 0.15f}, {0.16f, 0.45f, 0.9f}, {0.95f, 0.95f, 0.95f}};
inline const Rgb kGrass[] = {{0.52f, 0.62f, 0.22f}, {0.68f, 0.66f, 0.28f}, {0.42f, 0.55f, 0.2f}};

inline Vec3 add(Vec3 a, Vec3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 scaled(Vec3 a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }

class Layout {
public:
    Json objects = Json::array();

    // A straight piece of road of `length` metres climbing at `pitch` degrees.
    void road(float length, float pitch, bool leftWall = true, bool rightWall = true) {
        // Level pieces overlap their neighbours so curves have no gaps at the outer edge.
        float overlap = pitch == 0 ? 0.4f : 0.0f;
        Vec3 fwd = cursor_.forward(pitch);
        float p = pitch * kDeg, h = cursor_.heading * kDeg;
        Vec3 up{-std::sin(p) * std::sin(h), std::cos(p), -std::sin(p) * std::cos(h)};
        Vec3 mid = add(add(cursor_.position, scaled(fwd, length / 2)), scaled(up, -kRoadDepth / 2));
        std::string n = std::to_string(piece_++);
        objects.push_back(shape("road_" + n, "Box", mid, {-pitch, cursor_.heading, 0},
                                {kRoadWidth + 2 * kShoulder, kRoadDepth, length + 2 * overlap}, kAsphalt, true, 0.1f));
        if (pitch == 0) centreLine(length);
        walls(length, leftWall, rightWall);
        dropMarkers(length, pitch, "");
        cursor_.position = add(cursor_.position, scaled(fwd, length));
    }
    // Equal level pieces turning by `turn` degrees each.
    void curve(int pieces, float pieceLength, float turn) {
        markerStep_ = kBendMarkerStep;
        for (int i = 0; i < pieces; ++i) {
            cursor_.heading += turn / 2;
            road(pieceLength, 0);
            cursor_.heading += turn / 2;
        }
        markerStep_ = kMarkerStep;
    }
    // Open air over the river: walls on both sides, no road.
    void gap(float length) {
        walls(length, true, true);
        Vec3 centre = cursor_.at(length / 2, 0, kWaterLevel - 1.5f);
        objects.push_back(water("water_jump", centre, {kRoadWidth + 12, 3, length + 2}));
        // The run-up is ridden flat out and straight, and the kicker with it.
        if (!route_.empty()) setAction(route_.back(), "jump");
        dropMarkers(length, 0, "jump");
        cursor_.position = cursor_.at(length, 0);
    }
    // The river beside the road on the right, where there is no wall; with `bothSides` on the left
    // too, a causeway with nothing to stop a fall either way.
    void riverside(float length, bool bothSides = false) {
        for (int side = 1; side >= (bothSides ? -1 : 1); side -= 2) {
            const float s = static_cast<float>(side), edge = kRoadWidth / 2 + kShoulder;
            objects.push_back(water("water_river", cursor_.at(length / 2, s * (edge + 8), kWaterLevel - 1.5f), {16, 3, length + 6}));
            objects.push_back(shape("far_bank", "Box", cursor_.at(length / 2, s * (edge + 19), 4), {0, cursor_.heading, 0},
                                    {6, 20, length + 12}, kRocks[2], true));
            for (int i = 0; i < 5; ++i) {
                float along = length * (0.1f + 0.2f * static_cast<float>(i));
                objects.push_back(reedTuft(cursor_.at(along, s * (edge + 15), kWaterLevel), side > 0 ? i : i + 5));
            }
        }
        road(length, 0, !bothSides, false);
    }
    // Open air between the gorge walls, with no road and no markers: something else spans it.
    void pit(float length) {
        walls(length, true, true);
        cursor_.position = cursor_.at(length, 0);
    }
    void flagPole(float along, float across, int colour) {
        Json flagpole = object("flagpole_" + std::to_string(deco_++), cursor_.at(along, across), {0, cursor_.heading, 0});
        Json pole = shape("pole", "Cylinder", {0, 2, 0}, {0, 0, 0}, {0.12f, 2, 0.12f}, {0.85f, 0.85f, 0.88f}, false, 0.6f);
        // The cloth hangs from a pivot at the top of the pole and flutters about it, away from the road.
        Json pivot = object("flag", {0, 3.9f, 0});
        pivot["components"] = Json::array({windSway({0, 1, 0}, 18, 1.3f, along * 0.37f)});
        float away = across > 0 ? 1.0f : -1.0f;
        pivot["children"] = Json::array({shape("cloth", "Box", {away * 0.6f, -0.35f, 0}, {0, 0, 0}, {1.2f, 0.7f, 0.04f},
                                               kFlagColours[colour % 4], false)});
        flagpole["children"] = Json::array({pole, pivot});
        objects.push_back(flagpole);
    }
    // A line of pennants strung across the road between the gorge walls.
    void pennants(float along, float height) {
        Json line = object("pennants_" + std::to_string(deco_++), cursor_.at(along, 0, height), {0, cursor_.heading, 0});
        Json children = Json::array();
        children.push_back(shape("string", "Box", {0, 0.05f, 0}, {0, 0, 0}, {kRoadWidth + 2 * kShoulder + 1, 0.03f, 0.03f},
                                 {0.2f, 0.2f, 0.2f}, false));
        for (int i = 0; i < 11; ++i) {
            float x = -kRoadWidth / 2 - kShoulder + (kRoadWidth + 2 * kShoulder) * static_cast<float>(i) / 10;
            Json pivot = object("pennant_" + std::to_string(i), {x, 0, 0});
            pivot["components"] = Json::array({windSway({1, 0, 0}, 22, 0.9f, static_cast<float>(i) * 0.21f)});
            pivot["children"] = Json::array({shape("cloth", "Box", {0, -0.3f, 0}, {0, 0, 45}, {0.42f, 0.42f, 0.03f},
                                                   kFlagColours[i % 3], false)});
            children.push_back(pivot);
        }
        line["children"] = children;
        objects.push_back(line);
    }
    void grassAlong(float length, float along0) {
        for (float along = along0; along < length; along += 4.5f) {
            for (int side = -1; side <= 1; side += 2) {
                float across = static_cast<float>(side) * (kRoadWidth / 2 + kShoulder - 0.35f);
                if (rng_.next() < 0.35f) continue;
                objects.push_back(grassTuft(cursor_.at(along + rng_.range(-1, 1), across), static_cast<int>(along) + side));
            }
        }
    }
    // A route marker here, at the cursor, that says how to ride on from it: `speed` in km/h
    // (0 keeps the last aim), `action` "jump" or "wait", and for "wait" the longest stand.
    void marker(float speed, const std::string& action = "", float waitSeconds = 0) {
        // A road that ends on a multiple of the marker step has dropped one here already: two
        // markers in one place would make a route segment of no length.
        if (route_.empty() || route_.back()["position"] != vec(cursor_.position))
            route_.push_back(object(std::to_string(route_.size()), cursor_.position));
        route_.back()["components"] = Json::array({{{"type", "RouteMarker"}, {"speed", tidy(speed)}, {"action", action},
                                                    {"waitSeconds", tidy(waitSeconds)}}});
        sinceMarker_ = 0;
    }
    // A wait marker here that watches `waitFor` (an object path): the autopilot stands until it
    // heads for `cue` and is within `cueDistance` metres of it, or `waitSeconds` have passed, then
    // rides on at `speed`.
    void waitMarker(float speed, const std::string& waitFor, Vec3 cue, float cueDistance, float waitSeconds) {
        marker(speed, "wait", waitSeconds);
        Json& m = route_.back()["components"][0];
        m["waitFor"] = waitFor;
        m["cue"] = vec(cue);
        m["cueDistance"] = tidy(cueDistance);
    }
    // The "route" object the autopilot follows: the markers in riding order.
    Json route() const {
        Json r = object("route", {0, 0, 0});
        r["children"] = route_;
        return r;
    }
    RoadCursor& cursor() { return cursor_; }
    // Height range of the gorge walls laid from now on, in metres above the river bed.
    void wallHeights(float low, float high) {
        wallLow_ = low;
        wallHigh_ = high;
    }

private:
    // Markers every step along the next `length` metres of centre line, counting on from the last one.
    void dropMarkers(float length, float pitch, const std::string& action) {
        Vec3 fwd = cursor_.forward(pitch);
        float d = route_.empty() ? 0 : markerStep_ - sinceMarker_;
        for (; d <= length; d += markerStep_) {
            Json m = object(std::to_string(route_.size()), add(cursor_.position, scaled(fwd, std::max(d, 0.0f))));
            if (!action.empty()) setAction(m, action);
            route_.push_back(m);
            sinceMarker_ = 0;
        }
        sinceMarker_ = length - (d - markerStep_);
    }
    static void setAction(Json& marker, const std::string& action) {
        if (!marker.contains("components"))
            marker["components"] = Json::array({{{"type", "RouteMarker"}, {"speed", 0}, {"action", action}, {"waitSeconds", 0}}});
        else
            marker["components"][0]["action"] = action;
    }
    Json water(const std::string& name, Vec3 centre, Vec3 size) {
        Json w = prefab("water", name, centre, {0, cursor_.heading, 0});
        w["scale"] = vec(size);
        return w;
    }
    void centreLine(float length) {
        for (int side = -1; side <= 1; side += 2)
            objects.push_back(shape("edge_" + std::to_string(deco_++), "Box",
                                    cursor_.at(length / 2, static_cast<float>(side) * (kRoadWidth / 2 - 0.2f), 0.005f),
                                    {0, cursor_.heading, 0}, {0.16f, 0.02f, length + 0.8f}, kEdge, false));
        for (float d = 1.5f; d + 1.5f <= length; d += 5) {
            objects.push_back(shape("line_" + std::to_string(deco_++), "Box", cursor_.at(d + 0.75f, 0, 0.005f),
                                    {0, cursor_.heading, 0}, {0.18f, 0.02f, 1.5f}, kLine, false));
        }
    }
    void walls(float length, bool left, bool right) {
        for (int side = -1; side <= 1; side += 2) {
            if ((side < 0 && !left) || (side > 0 && !right)) continue;
            // Uneven blocks of sandstone: each piece of road gets two, of different heights.
            for (int half = 0; half < 2; ++half) {
                float h = rng_.range(wallLow_, wallHigh_), thick = rng_.range(3.5f, 6);
                float across = static_cast<float>(side) * (kRoadWidth / 2 + kShoulder + thick / 2);
                Vec3 c = cursor_.at(length * (0.25f + 0.5f * static_cast<float>(half)), across, h / 2 - kRoadDepth);
                c[1] = h / 2 - kRoadDepth;
                objects.push_back(shape("wall_" + std::to_string(deco_++), "Box", c,
                                        {0, cursor_.heading + rng_.range(-3, 3), 0}, {thick, h, length / 2 + 2.5f},
                                        kRocks[static_cast<int>(rng_.next() * 3.99f)], true, 0.05f));
            }
        }
    }
    Json grassTuft(Vec3 base, int seed) {
        Json tuft = object("grass_" + std::to_string(deco_++), base, {0, static_cast<float>(seed * 37 % 360), 0});
        tuft["components"] = Json::array({windSway({0, 0, 1}, 9, 0.7f, static_cast<float>(seed) * 0.53f)});
        Json blades = Json::array();
        for (int i = 0; i < 4; ++i) {
            float tilt = -24 + 16 * static_cast<float>(i);
            float hgt = 0.35f + 0.1f * static_cast<float>(i % 2);
            blades.push_back(shape("blade", "Box", {0.08f * static_cast<float>(i - 1.5f), hgt / 2, 0}, {0, 0, tilt},
                                   {0.06f, hgt, 0.06f}, kGrass[(seed + i) % 3], false));
        }
        tuft["children"] = blades;
        return tuft;
    }
    Json reedTuft(Vec3 base, int seed) {
        Json tuft = object("reeds_" + std::to_string(deco_++), base);
        tuft["components"] = Json::array({windSway({1, 0, 0}, 7, 0.55f, static_cast<float>(seed) * 0.9f)});
        Json reeds = Json::array();
        for (int i = 0; i < 5; ++i) {
            float x = 0.3f * static_cast<float>(i - 2);
            reeds.push_back(shape("reed", "Cylinder", {x, 0.9f, 0.2f * static_cast<float>(i % 2)}, {0, 0, x * 10},
                                  {0.05f, 0.9f, 0.05f}, kGrass[i % 3], false));
        }
        tuft["children"] = reeds;
        return tuft;
    }

    RoadCursor cursor_;
    Json route_ = Json::array();
    float markerStep_ = kMarkerStep;
    float sinceMarker_ = 0;  // metres of centre line since the last marker
    Rng rng_{7};
    float wallLow_ = 9, wallHigh_ = 22;
    int piece_ = 0;
    int deco_ = 0;
};

inline Json settings() {
    Json render;
    render["ambientLight"] = colour({0.62f, 0.58f, 0.56f});
    render["skyTop"] = colour({0.2f, 0.45f, 0.82f});
    render["skyHorizon"] = colour({0.96f, 0.82f, 0.64f});
    render["skyBottom"] = colour({0.7f, 0.55f, 0.42f});
    render["fogColor"] = colour({0.93f, 0.8f, 0.66f});
    render["fogStart"] = 70;
    render["fogEnd"] = 420;
    return {{"render", render}};
}

inline Json bike() {
    Json b = prefab("bike", "rigid_bike", {0, 0.36f, 4});
    // Where the cameras ride: the anchors behind and above the rider and the point they look at.
    b["children"] = Json::array({{{"prefab", "cameraMounts"}}});
    return b;
}

inline Json sun() {
    Json s = object("Sun", {0, 30, 0}, {42, -38, 0});
    s["components"] = Json::array({{{"type", "Light"}, {"color", colour({1.0f, 0.93f, 0.8f})}, {"intensity", 1.15f},
                                    {"shadowStrength", 0.7f}, {"shadowDistance", 70}}});
    return s;
}

inline void scenery(Json& objects) {
    // The river bed far below, and mesas beyond the gorge that fade into the haze.
    objects.push_back(shape("river_bed", "Box", {0, -kRoadDepth - 0.5f, 150}, {0, 0, 0}, {400, 1, 500}, {0.36f, 0.3f, 0.25f},
                            true, 0.05f));
    Rng rng(11);
    for (int i = 0; i < 14; ++i) {
        float angle = static_cast<float>(i) / 14 * 360;
        float r = rng.range(300, 360);
        Vec3 c{-35 + std::sin(angle * kDeg) * r, rng.range(-25, -5), 150 + std::cos(angle * kDeg) * r};
        float s = rng.range(50, 90);
        // Flat-topped mesas, the shape the sandstone of a gorge country weathers into.
        objects.push_back(shape("mesa_" + std::to_string(i), "Box", c, {0, angle + rng.range(-20, 20), 0},
                                {s * 1.6f, s * rng.range(0.7f, 1.1f), s}, kRocks[i % 4], false, 0.0f));
    }
}

// What every stage opens with: the control record, the sun, the bike, the cameras, the touch
// controls (with the stage's title when one is given), the sounds and the ads.
inline void stageKit(Json& o, const std::string& title) {
    o.push_back({{"name", "gameScenario"}, {"components", Json::array({{{"type", "controlHub"}}})}});
    o.push_back(sun());
    o.push_back(bike());
    o.push_back(prefab("cameraRig", "CameraRig", {0, 3, -4}));
    Json controls = prefab("mobileControls", "mobileControls", {0, 0, 0});
    if (!title.empty()) controls["overrides"] = {{"StageTitle/Text.text", title}};
    o.push_back(controls);
    o.push_back(prefab("soundManager", "SoundManager", {0, 0, 0}));
    o.push_back(prefab("stageAds", "StageAds", {0, 0, 0}));
}

// The kit and the gorge's scenery.
inline void stageParts(Layout& l, const std::string& title = "") {
    stageKit(l.objects, title);
    scenery(l.objects);
}

// The finish straight: the goal gate `goalAt` metres along a straight of `length`, and a rock
// fall past it that closes the gorge, so a bike that rides on stops there. Returns the scene.
inline Json finish(Layout& l, float goalAt, float length) {
    Vec3 goal = l.cursor().at(goalAt, 0);
    l.road(length, 0);
    l.objects.push_back(prefab("goal", "goal", goal, {0, l.cursor().heading, 0}));
    l.objects.push_back(shape("end_rocks", "Box", l.cursor().at(2, 0, 3), {0, l.cursor().heading + 4, 0},
                              {kRoadWidth + 2 * kShoulder + 4, 12, 4}, kRocks[1], true, 0.05f));
    l.objects.push_back(l.route());
    Json scene;
    scene["settings"] = settings();
    scene["objects"] = l.objects;
    return scene;
}

}  // namespace stagegen
