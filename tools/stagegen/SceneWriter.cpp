/*
 * Builds the JSON pieces a stage scene is made of and works out where along the road they go.
 * Floats are rounded by tidy on their way into the JSON, while the cursor and the random numbers
 * keep full precision. A position usually starts in RoadCursor::at and ends in object, shape or
 * prefab.
 */
#include "SceneWriter.h"

#include <cmath>

namespace stagegen {

namespace {
constexpr float kDeg = 3.14159265f / 180;
}

float tidy(float v) {
    float r = std::round(v * 1000) / 1000;
    return r == 0 ? 0 : r;  // no "-0" in the file
}

Json vec(Vec3 v) { return Json::array({tidy(v[0]), tidy(v[1]), tidy(v[2])}); }

Json colour(Rgb c, float alpha) {
    Json j = Json::array({tidy(c[0]), tidy(c[1]), tidy(c[2])});
    // An opaque colour stays at three numbers; only alpha below 1 adds a fourth.
    if (alpha < 1) j.push_back(tidy(alpha));
    return j;
}

Json object(const std::string& name, Vec3 position, Vec3 rotation, Vec3 scale) {
    Json o;
    o["name"] = name;
    o["position"] = vec(position);
    // Exact comparison: only an untouched default is left out, so a tiny angle is still written,
    // perhaps as zeros.
    if (rotation != Vec3{0, 0, 0}) o["rotation"] = vec(rotation);
    if (scale != Vec3{1, 1, 1}) o["scale"] = vec(scale);
    return o;
}

Json shape(const std::string& name, const std::string& primitive, Vec3 position, Vec3 rotation, Vec3 scale, Rgb rgb,
           bool solid, float smoothness) {
    Json o = object(name, position, rotation, scale);
    Json components = Json::array();
    if (solid) components.push_back({{"type", "BoxCollider"}, {"size", Json::array({1, 1, 1})}});
    components.push_back({{"type", "MeshFilter"}, {"primitive", primitive}});
    components.push_back({{"type", "MeshRenderer"}, {"color", colour(rgb)}, {"smoothness", tidy(smoothness)}});
    o["components"] = components;
    return o;
}

Json prefab(const std::string& prefab, const std::string& name, Vec3 position, Vec3 rotation) {
    Json o;
    o["prefab"] = prefab;
    o["name"] = name;
    o["position"] = vec(position);
    if (rotation != Vec3{0, 0, 0}) o["rotation"] = vec(rotation);
    return o;
}

Json windSway(Vec3 axis, float amplitude, float frequency, float phase) {
    return {{"type", "WindSway"}, {"axis", vec(axis)}, {"amplitude", tidy(amplitude)}, {"frequency", tidy(frequency)},
            {"phase", tidy(phase)}};
}

float Rng::next() {
    // Xorshift turns zero into zero for ever, so the state must not start there; the constructor's
    // + 1 gives seed 0 a state of 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // 24 bits fit a float exactly, so both 0 and 1 can come out.
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

Vec3 RoadCursor::forward(float pitch) const {
    float h = heading * kDeg, p = pitch * kDeg;
    return {std::sin(h) * std::cos(p), std::sin(p), std::cos(h) * std::cos(p)};
}

Vec3 RoadCursor::right() const {
    float h = heading * kDeg;
    return {std::cos(h), 0, -std::sin(h)};
}

Vec3 RoadCursor::at(float along, float across, float up) const {
    // Forward is taken without pitch, so height changes only through up. At heading 90, at(2, 1)
    // adds 2 to x and takes 1 from z.
    Vec3 f = forward(), r = right();
    return {position[0] + f[0] * along + r[0] * across, position[1] + up, position[2] + f[2] * along + r[2] * across};
}

}  // namespace stagegen
