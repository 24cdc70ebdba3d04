#pragma once
// The wooden stages' kit: a narrow plank road on posts over a forest river (deck pieces, bends,
// gaps, rails where they help), the route markers along its centre line, and the wooded banks.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GorgeLayout.h"

namespace stagegen {

inline const Rgb kDeck{0.36f, 0.25f, 0.16f};
inline const Rgb kPlanks[] = {{0.66f, 0.47f, 0.29f}, {0.6f, 0.42f, 0.26f}, {0.71f, 0.52f, 0.33f}};
inline const Rgb kPost{0.3f, 0.21f, 0.14f};
inline const Rgb kBark{0.33f, 0.24f, 0.17f};
inline const Rgb kLeaves[] = {{0.2f, 0.42f, 0.18f}, {0.15f, 0.34f, 0.16f}, {0.27f, 0.48f, 0.2f}, {0.36f, 0.5f, 0.17f}};

class Boardwalk {
public:
    Json objects = Json::array();

    // `width` metres of planks between the edges; the stages narrow it as they get harder.
    explicit Boardwalk(float width, unsigned seed) : width_(width), rng_(seed) {}

    // A straight piece of deck, `length` metres climbing at `pitch` degrees, with a rail on the
    // sides asked for.
    void deck(float length, float pitch = 0, bool leftRail = false, bool rightRail = false) {
        Vec3 fwd = cursor_.forward(pitch);
        float p = pitch * kDeg, h = cursor_.heading * kDeg;
        Vec3 up{-std::sin(p) * std::sin(h), std::cos(p), -std::sin(p) * std::cos(h)};
        Vec3 mid = add(add(cursor_.position, scaled(fwd, length / 2)), scaled(up, -kBeam / 2));
        // Level pieces overlap so bends have no notch at their outer edge.
        float overlap = pitch == 0 ? 0.3f : 0.0f;
        objects.push_back(shape("deck_" + std::to_string(piece_++), "Box", mid, {-pitch, cursor_.heading, 0},
                                {width_, kBeam, length + 2 * overlap}, kDeck, true, 0.05f));
        // Planks across the beam, a hand's width apart, so the road reads as wood at speed.
        for (float d = 0.25f; d < length; d += kPlankPitch) {
            Vec3 c = add(add(cursor_.position, scaled(fwd, d)), scaled(up, 0.015f));
            objects.push_back(shape("plank", "Box", c, {-pitch, cursor_.heading + rng_.range(-1.5f, 1.5f), 0},
                                    {width_ + 0.3f, 0.05f, kPlankPitch - 0.09f}, kPlanks[plank_++ % 3], false, 0.1f));
        }
        for (float d = 0; d < length; d += kPostPitch) posts(d, pitch);
        if (leftRail) rail(length, pitch, -1);
        if (rightRail) rail(length, pitch, 1);
        // A marker every few metres along the centre line: the autopilot steers from one to the next.
        Vec3 start = cursor_.position;
        for (float d = 0; d < length - 2; d += kMarkerPitch) {
            cursor_.position = add(start, scaled(fwd, d));
            marker();
        }
        cursor_.position = add(start, scaled(fwd, length));
    }
    // Equal level pieces turning by `turn` degrees each.
    void bend(int pieces, float pieceLength, float turn, bool outerRail = false) {
        for (int i = 0; i < pieces; ++i) {
            cursor_.heading += turn / 2;
            // The rail goes on the outside of the bend, where a bike drifts.
            deck(pieceLength, 0, outerRail && turn < 0, outerRail && turn > 0);
            cursor_.heading += turn / 2;
        }
    }
    // Open air over the river: the deck is broken and the landing `drop` metres lower.
    void gap(float length, float drop) {
        marker();
        cursor_.position = cursor_.at(length, 0, -drop);
    }
    // A route marker on the centre line here; the extras are the RouteMarker's fields.
    void marker(Json extras = Json()) {
        if (!route_.empty() && extras.is_null()) {
            Vec3 last = route_.back().position;
            float dx = last[0] - cursor_.position[0], dz = last[2] - cursor_.position[2];
            if (dx * dx + dz * dz < 9) return;
        }
        route_.push_back({cursor_.position, std::move(extras)});
    }
    // The route root, one marker past the last one laid.
    Json route() {
        Json r = object("route", {0, 0, 0});
        Json children = Json::array();
        route_.push_back({cursor_.at(6, 0), Json()});
        for (size_t i = 0; i < route_.size(); ++i) {
            Json m = object(std::to_string(i), route_[i].position);
            if (!route_[i].extras.is_null()) {
                Json c = {{"type", "RouteMarker"}};
                c.update(route_[i].extras);
                m["components"] = Json::array({c});
            }
            children.push_back(m);
        }
        r["children"] = children;
        return r;
    }
    // Trees and reeds on the banks either side, kept clear of every part of the deck.
    void forest(int trees, float reach) {
        for (int i = 0; i < trees; ++i) {
            const Vec3& along = route_[static_cast<size_t>(rng_.next() * static_cast<float>(route_.size() - 1))].position;
            float angle = rng_.range(0, 360) * kDeg, r = rng_.range(width_ / 2 + 5, reach);
            Vec3 base{along[0] + std::sin(angle) * r, kWaterLevel - 0.3f, along[2] + std::cos(angle) * r};
            if (nearDeck(base, width_ / 2 + 4)) continue;
            objects.push_back(tree(base, i));
        }
        for (size_t i = 0; i < route_.size(); i += 2) {
            float side = i % 4 == 0 ? 1.0f : -1.0f;
            Vec3 base = add(route_[i].position, {side * (width_ / 2 + 2.5f), kWaterLevel - 0.05f, 0});
            if (nearDeck(base, width_ / 2 + 1)) continue;
            objects.push_back(reeds(base, static_cast<int>(i)));
        }
    }
    RoadCursor& cursor() { return cursor_; }
    float width() const { return width_; }

private:
    struct Marker {
        Vec3 position;
        Json extras;
    };
    static constexpr float kBeam = 0.5f;
    static constexpr float kPlankPitch = 0.6f;
    static constexpr float kPostPitch = 4.0f;
    static constexpr float kMarkerPitch = 7.0f;

    void posts(float along, float pitch) {
        for (int side = -1; side <= 1; side += 2) {
            Vec3 top = cursor_.at(along, static_cast<float>(side) * (width_ / 2 - 0.15f));
            top[1] += along * std::tan(pitch * kDeg);
            float h = top[1] - kWaterLevel + 1.5f;
            objects.push_back(shape("post", "Cylinder", {top[0], top[1] - h / 2 - kBeam / 2, top[2]}, {0, 0, 0},
                                    {0.22f, h / 2, 0.22f}, kPost, false, 0.05f));
        }
    }
    void rail(float length, float pitch, int side) {
        float across = static_cast<float>(side) * (width_ / 2 - 0.1f);
        float rise = std::tan(pitch * kDeg);
        for (float d = 0; d <= length; d += 2) {
            Vec3 c = cursor_.at(d, across, 0.45f + d * rise);
            objects.push_back(shape("rail_post", "Box", c, {0, cursor_.heading, 0}, {0.12f, 0.9f, 0.12f}, kPost, false));
        }
        Vec3 c = cursor_.at(length / 2, across, 0.85f + length / 2 * rise);
        objects.push_back(shape("rail", "Box", c, {-pitch, cursor_.heading, 0}, {0.12f, 0.12f, length + 0.2f},
                                kPlanks[0], true, 0.1f));
    }
    bool nearDeck(Vec3 p, float clearance) const {
        for (const Marker& m : route_) {
            float dx = m.position[0] - p[0], dz = m.position[2] - p[2];
            if (dx * dx + dz * dz < clearance * clearance) return true;
        }
        return false;
    }
    Json tree(Vec3 base, int seed) {
        float h = rng_.range(9, 17);
        Json t = object("tree_" + std::to_string(seed), base, {0, rng_.range(0, 360), 0});
        Json parts = Json::array();
        parts.push_back(shape("trunk", "Cylinder", {0, h / 2, 0}, {0, 0, 0}, {0.5f, h / 2, 0.5f}, kBark, false, 0.02f));
        // Three stacked crowns, narrower towards the top: a conifer of the river woods.
        for (int k = 0; k < 3; ++k) {
            float s = rng_.range(3.2f, 4.4f) * (1 - 0.25f * static_cast<float>(k));
            parts.push_back(shape("crown", "Sphere", {0, h * (0.55f + 0.2f * static_cast<float>(k)), 0}, {0, 0, 0},
                                  {s, s * 1.3f, s}, kLeaves[(seed + k) % 4], false, 0.02f));
        }
        t["children"] = parts;
        return t;
    }
    // Bulrushes: tall stems with their brown heads, stirring in the wind off the river.
    Json reeds(Vec3 base, int seed) {
        Json tuft = object("bulrushes_" + std::to_string(seed), base);
        tuft["components"] = Json::array({windSway({1, 0, 0}, 6, 0.5f, static_cast<float>(seed) * 0.7f)});
        Json stems = Json::array();
        for (int i = 0; i < 4; ++i) {
            float x = 0.35f * static_cast<float>(i) - 0.5f, h = 1.3f + 0.25f * static_cast<float>(i % 2);
            stems.push_back(shape("stem", "Cylinder", {x, h / 2, 0}, {0, 0, x * 8}, {0.04f, h / 2, 0.04f}, kGrass[i % 3],
                                  false));
            stems.push_back(shape("head", "Capsule", {x * 1.1f, h, 0}, {0, 0, x * 8}, {0.1f, 0.16f, 0.1f},
                                  {0.36f, 0.22f, 0.12f}, false, 0.05f));
        }
        tuft["children"] = stems;
        return tuft;
    }

    float width_;
    Rng rng_;
    RoadCursor cursor_;
    std::vector<Marker> route_;
    int piece_ = 0;
    int plank_ = 0;
};

// The finish: the goal gate `goalAt` metres along a railed straight of `length`, and a log pile
// at its end that stops a bike riding on. Then the river under the whole stage, the route and the
// woods. Returns the scene.
inline Json woodFinish(Boardwalk& w, float goalAt, float length, int trees, Json settings) {
    Vec3 goal = w.cursor().at(goalAt, 0);
    float heading = w.cursor().heading;
    w.deck(length, 0, true, true);
    w.objects.push_back(prefab("goal", "goal", goal, {0, heading, 0}));
    for (int i = 0; i < 3; ++i)
        w.objects.push_back(shape("end_log_" + std::to_string(i), "Cylinder", w.cursor().at(1, 0, 0.35f + 0.6f * static_cast<float>(i)),
                                  {0, heading, 90}, {0.7f, w.width() / 2 + 1.5f - 0.5f * static_cast<float>(i), 0.7f}, kBark,
                                  true, 0.02f));
    Json route = w.route();
    w.forest(trees, 40);
    // One river under every plank: a fall anywhere ends in the water.
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const Json& m : route["children"]) {
        for (int k = 0; k < 2; ++k) {
            float v = m["position"][k * 2];
            lo[k] = std::min(lo[k], v);
            hi[k] = std::max(hi[k], v);
        }
    }
    Vec3 centre{(lo[0] + hi[0]) / 2, kWaterLevel - 1.5f, (lo[1] + hi[1]) / 2};
    Json water = prefab("water", "water_river", centre);
    water["scale"] = vec({hi[0] - lo[0] + 120, 3, hi[1] - lo[1] + 120});
    w.objects.push_back(water);
    w.objects.push_back(shape("river_bed", "Box", {centre[0], kWaterLevel - 4, centre[2]}, {0, 0, 0},
                              {hi[0] - lo[0] + 400, 1, hi[1] - lo[1] + 400}, {0.2f, 0.24f, 0.18f}, true, 0.02f));
    w.objects.push_back(route);
    Json scene;
    scene["settings"] = std::move(settings);
    scene["objects"] = w.objects;
    return scene;
}

// The river woods' light: a green-grey sky, soft low sun and a close mist over the water.
inline Json woodSettings(float par, Rgb fog) {
    Json render;
    render["ambientLight"] = colour({0.5f, 0.56f, 0.52f});
    render["skyTop"] = colour({0.28f, 0.46f, 0.62f});
    render["skyHorizon"] = colour({0.78f, 0.84f, 0.76f});
    render["skyBottom"] = colour({0.3f, 0.38f, 0.32f});
    render["fogColor"] = colour(fog);
    render["fogStart"] = 40;
    render["fogEnd"] = 260;
    return {{"render", render}, {"stage", {{"par", par}}}};
}

}  // namespace stagegen
