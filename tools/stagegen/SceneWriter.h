#pragma once
// Helpers for writing stage scenes as the scene loader reads them: objects, primitives with
// colliders, prefab instances, and a road cursor that lays a road segment by segment.

#include <array>
#include <nlohmann/json.hpp>
#include <string>

namespace stagegen {

using Json = nlohmann::ordered_json;
using Vec3 = std::array<float, 3>;
using Rgb = std::array<float, 3>;

// Rounds to centimetre-and-a-bit precision so the committed scene stays readable and stable.
float tidy(float v);
Json vec(Vec3 v);
Json colour(Rgb c, float alpha = 1);

Json object(const std::string& name, Vec3 position, Vec3 rotation = {0, 0, 0}, Vec3 scale = {1, 1, 1});
// A primitive that is drawn; `solid` gives it a box collider of its own size.
Json shape(const std::string& name, const std::string& primitive, Vec3 position, Vec3 rotation, Vec3 scale, Rgb rgb,
           bool solid, float smoothness = 0.15f);
Json prefab(const std::string& prefab, const std::string& name, Vec3 position, Vec3 rotation = {0, 0, 0});
Json windSway(Vec3 axis, float amplitude, float frequency, float phase);

// Deterministic noise for the scenery, so every run of the generator writes the same scene.
class Rng {
public:
    explicit Rng(unsigned seed) : state_(seed * 2654435761u + 1) {}
    float next();  // 0..1
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    unsigned state_;
};

// Walks along the road's centre line at its surface.
struct RoadCursor {
    Vec3 position{0, 0, 0};
    float heading = 0;  // degrees of yaw, 0 = +z
    Vec3 forward(float pitch = 0) const;
    Vec3 right() const;
    Vec3 at(float along, float across, float up = 0) const;
};

}  // namespace stagegen
