#pragma once
// A controller asset as the animator uses it: parameters, clips and layers of states.
//
// File format (assets/animation/*.json):
//   { "parameters": { "lean": 0, "isRun": false },          // a number is a float, true/false a bool
//     "clips": { "sit": "animation/clips/sit.json",         // a clip file, or the clip inline
//                "wave": { "length": 1, "loop": true, "bones": { "root/Hips": {
//                    "rotation": [[0, 0, 0, 0], [0.5, 10, 0, 0]],   // [time, x, y, z degrees]
//                    "position": [[0, 0, 0.9, 0]] } } } },           // [time, x, y, z metres]
//     "layers": [ { "name": "base", "weight": 1, "default": "ride",
//       "states": [ { "name": "ride", "clip": "sit" },
//                   { "name": "lean", "x": "lean", "xs": [-1, 0, 1], "clips": ["l", "c", "r"] },
//                   { "name": "grid", "x": "lean", "xs": [-1, 1], "y": "moveAlong", "ys": [-1, 1],
//                     "clips": [["back_l", "back_r"], ["fwd_l", "fwd_r"]] } ],   // rows by y
//       "transitions": [ { "from": "*", "to": "run", "when": { "isRun": true }, "duration": 0.2 } ] } ] }
//
// Rotation keys are turns on top of the bone's bind pose, so a clip names only what it moves;
// position keys are local positions. Layers above the first blend over it by their weight, on the
// bones their clips name.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace gorge::anim {

struct RotationKey {
    float time = 0;
    Quaternion offset;
};
struct PositionKey {
    float time = 0;
    Vector3 position;
};

struct BoneCurve {
    std::string path;
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;
    Quaternion SampleRotation(float time) const;
    Vector3 SamplePosition(float time) const;
};

struct Clip {
    std::string name;
    float length = 1;  // seconds
    bool loop = true;
    std::vector<BoneCurve> bones;
    // The clip's own time for a state time: wrapped when looping, held at the end otherwise.
    float LocalTime(float stateTime) const;
};

struct Parameter {
    bool isBool = false;
    float floatValue = 0;
    bool boolValue = false;
};

// A state plays one clip, or blends clips placed on one or two float parameters.
struct State {
    std::string name;
    std::string xParameter, yParameter;  // empty for a single clip
    std::vector<float> xs, ys;           // ascending positions of the clip columns and rows
    std::vector<int> clips;              // ys.size() rows of xs.size(), indices into Controller::clips
    float speed = 1;
};

struct Condition {
    std::string parameter;
    bool value = true;
};

struct Transition {
    int from = -1;  // -1: from any other state
    int to = 0;
    std::vector<Condition> when;  // all must hold
    float duration = 0.25f;       // seconds of cross-fade
};

struct Layer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<State> states;
    std::vector<Transition> transitions;
};

struct Controller {
    std::map<std::string, Parameter> parameters;
    std::vector<Clip> clips;
    std::vector<Layer> layers;
};

// One clip and its share in a state's pose.
struct ClipWeight {
    int clip = 0;
    float weight = 0;
};
// The clips of a state weighted by the current float parameters (bilinear between neighbours).
std::vector<ClipWeight> BlendWeights(const State& state, const std::map<std::string, Parameter>& parameters);

// Parses a controller; on failure `error` names the entry ("clip 'sit': ...") and the result is empty.
// `readAsset` reads clip files named by path.
using AssetReader = std::optional<std::string> (*)(const std::string& path);
std::optional<Controller> ParseController(const std::string& text, AssetReader readAsset, std::string& error);

}  // namespace gorge::anim
