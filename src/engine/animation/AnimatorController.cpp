/*
 * Turns a controller's JSON text into a Controller, then answers which clips a state blends and
 * what their keys give at a time. ParseController drives a one-use Reader, which fills parameters,
 * then clips, then layers, because states and transitions look up names read before them. A broken
 * rule throws BadEntry, so the caller gets a complete controller or none. The result refers to
 * clips and states by index and to parameters by name. For a pose, BlendWeights gives clip shares,
 * Clip::LocalTime maps state time into a clip, and the BoneCurve samplers interpolate between keys
 * sorted at load.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace gorge::anim {

using Json = nlohmann::json;

namespace {

// A parse failure with the entry it happened in; ParseController turns it into `error`.
struct BadEntry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float number(const Json& v, const std::string& what) {
    if (!v.is_number()) throw BadEntry(what + " must be a number");
    float f = v.get<float>();
    // A value such as 1e39 fits the parser's double but not a float, and an infinity here would
    // turn later interpolation into NaN.
    if (!std::isfinite(f)) throw BadEntry(what + " must be finite");
    return f;
}

// Keys [time, x, y, z]: sorted by time, at least one.
template <class Key, class Make>
std::vector<Key> readKeys(const Json& list, const std::string& what, Make make) {
    if (!list.is_array() || list.empty()) throw BadEntry(what + " must be a list of [time, x, y, z] keys");
    std::vector<Key> keys;
    for (const Json& k : list) {
        if (!k.is_array() || k.size() != 4) throw BadEntry(what + " keys are [time, x, y, z]");
        Vector3 v{number(k[1], what), number(k[2], what), number(k[3], what)};
        keys.push_back(make(number(k[0], what), v));
    }
    // The sampling search relies on ascending times. Being stable, the sort leaves keys of equal
    // time in file order, so two keys at 0.5 make a jump: the curve runs up to the first and
    // continues from the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

Clip readClip(const std::string& name, const Json& j) {
    const std::string where = "clip '" + name + "'";
    if (!j.is_object()) throw BadEntry(where + " must be an object");
    Clip clip;
    clip.name = name;
    clip.length = number(j.value("length", Json(1.0)), where + " length");
    // LocalTime wraps looping time by this length, so zero or less cannot be allowed.
    if (clip.length <= 0) throw BadEntry(where + " length must be above 0");
    // Fetched as Json, not bool, so that a value of the wrong type is reported with the clip's
    // name.
    const Json loop = j.value("loop", Json(true));
    if (!loop.is_boolean()) throw BadEntry(where + " loop must be true or false");
    clip.loop = loop.get<bool>();
    const Json bones = j.value("bones", Json::object());
    if (!bones.is_object()) throw BadEntry(where + " bones must be an object of bone paths");
    for (auto& [path, curves] : bones.items()) {
        const std::string bone = where + " bone '" + path + "'";
        BoneCurve curve;
        curve.path = path;
        if (curves.contains("rotation"))
            curve.rotations = readKeys<RotationKey>(curves["rotation"], bone + " rotation",
                                                    [](float t, Vector3 e) { return RotationKey{t, Quaternion::Euler(e)}; });
        if (curves.contains("position"))
            curve.positions = readKeys<PositionKey>(curves["position"], bone + " position",
                                                    [](float t, Vector3 p) { return PositionKey{t, p}; });
        // A curve may still have only one of the two tracks, so check a track for keys before
        // sampling it.
        if (curve.rotations.empty() && curve.positions.empty()) throw BadEntry(bone + " has no rotation or position keys");
        clip.bones.push_back(std::move(curve));
    }
    return clip;
}

// Returns the first match or -1. If two states of a layer share a name, transitions and the
// default reach the earlier one.
int findIndex(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// Builds one Controller across its methods: out_ collects the result while the readers look back
// into it. Use each Reader for a single read.
class Reader {
public:
    Reader(AssetReader readAsset) : readAsset_(readAsset) {}

    Controller read(const Json& root) {
        if (!root.is_object()) throw BadEntry("the controller must be an object");
        readParameters(root.value("parameters", Json::object()));
        readClips(root.value("clips", Json::object()));
        const Json layers = root.value("layers", Json::array());
        if (!layers.is_array() || layers.empty()) throw BadEntry("layers must be a list of at least one layer");
        for (const Json& l : layers) out_.layers.push_back(readLayer(l));
        // A member is not moved implicitly on return. The move leaves out_ spent, hence one read
        // per Reader.
        return std::move(out_);
    }

private:
    void readParameters(const Json& params) {
        if (!params.is_object()) throw BadEntry("parameters must be an object");
        for (auto& [name, v] : params.items()) {
            Parameter p;
            // The JSON type alone decides the parameter's kind: false makes a bool, 0 makes a
            // float that no transition can test.
            if (v.is_boolean()) {
                p.isBool = true;
                p.boolValue = v.get<bool>();
            } else {
                p.floatValue = number(v, "parameter '" + name + "'");
            }
            out_.parameters[name] = p;
        }
    }

    void readClips(const Json& clips) {
        if (!clips.is_object()) throw BadEntry("clips must be an object of clip names");
        for (auto& [name, v] : clips.items()) {
            // A string is a path whose file holds just the clip's body; the name still comes from
            // the key. Other values go to readClip, which rejects non-objects.
            if (v.is_string()) {
                const std::string path = v.get<std::string>();
                auto text = readAsset_(path);
                if (!text) throw BadEntry("clip '" + name + "': cannot read '" + path + "'");
                // With exceptions turned off, a syntax error comes back as a discarded value, so
                // the message can name both clip and path.
                Json j = Json::parse(*text, nullptr, false);
                if (j.is_discarded()) throw BadEntry("clip '" + name + "': '" + path + "' is not valid JSON");
                out_.clips.push_back(readClip(name, j));
            } else {
                out_.clips.push_back(readClip(name, v));
            }
            // Grows in step with out_.clips, so a position found here is also the index into
            // Controller::clips.
            clipNames_.push_back(name);
        }
    }

    int clipIndex(const Json& v, const std::string& where) {
        if (!v.is_string()) throw BadEntry(where + ": clips are named by string");
        int i = findIndex(clipNames_, v.get<std::string>());
        if (i < 0) throw BadEntry(where + ": no clip '" + v.get<std::string>() + "'");
        return i;
    }

    // Checks a blend axis at load and keeps the name, since the value is looked up afresh at each
    // BlendWeights call.
    std::string floatParameter(const Json& v, const std::string& where) {
        if (!v.is_string()) throw BadEntry(where + " must name a parameter");
        const std::string name = v.get<std::string>();
        auto it = out_.parameters.find(name);
        if (it == out_.parameters.end()) throw BadEntry(where + ": no parameter '" + name + "'");
        if (it->second.isBool) throw BadEntry(where + ": parameter '" + name + "' is a bool, a blend needs a float");
        return name;
    }

    std::vector<float> positions(const Json& v, const std::string& where) {
        if (!v.is_array() || v.empty()) throw BadEntry(where + " must be a list of numbers");
        std::vector<float> out;
        for (const Json& x : v) out.push_back(number(x, where));
        // segment does a binary search, which needs this order. Equal neighbours are accepted.
        if (!std::is_sorted(out.begin(), out.end())) throw BadEntry(where + " must be in ascending order");
        return out;
    }

    State readState(const Json& j, const std::string& layer) {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
            throw BadEntry("layer '" + layer + "': every state needs a name");
        State s;
        s.name = j["name"].get<std::string>();
        const std::string where = "layer '" + layer + "' state '" + s.name + "'";
        s.speed = number(j.value("speed", Json(1.0)), where + " speed");
        // A single clip is stored as a 1 by 1 grid, keeping the rule that clips holds ys.size()
        // times xs.size() entries. It takes precedence: blend keys beside it are ignored.
        if (j.contains("clip")) {
            s.xs = {0};
            s.ys = {0};
            s.clips = {clipIndex(j["clip"], where)};
            return s;
        }
        // The const lookups of x and clips below require the keys to exist, so this check must
        // come first.
        if (!j.contains("x") || !j.contains("clips")) throw BadEntry(where + " needs a clip, or x, xs and clips");
        s.xParameter = floatParameter(j["x"], where + " x");
        // A missing xs becomes null, which positions rejects as not being a list.
        s.xs = positions(j.value("xs", Json()), where + " xs");
        const Json& clips = j["clips"];
        if (j.contains("y")) {
            s.yParameter = floatParameter(j["y"], where + " y");
            s.ys = positions(j.value("ys", Json()), where + " ys");
            if (!clips.is_array() || clips.size() != s.ys.size())
                throw BadEntry(where + " clips must have one row per ys entry");
            // Rows are flattened one after another, as BlendWeights indexes them: with two
            // columns, row 1 column 0 lands at 1 * 2 + 0 = 2.
            for (const Json& row : clips) {
                if (!row.is_array() || row.size() != s.xs.size())
                    throw BadEntry(where + " each clip row must have one clip per xs entry");
                for (const Json& c : row) s.clips.push_back(clipIndex(c, where));
            }
        } else {
            // A one-axis blend is a single row, so the y axis always resolves to row 0 with no
            // fraction.
            s.ys = {0};
            if (!clips.is_array() || clips.size() != s.xs.size()) throw BadEntry(where + " clips must have one clip per xs entry");
            for (const Json& c : clips) s.clips.push_back(clipIndex(c, where));
        }
        return s;
    }

    // Needs the names of all the layer's states, in order, because from and to are stored as
    // positions in that list.
    Transition readTransition(const Json& j, const std::string& layer, const std::vector<std::string>& states) {
        const std::string where = "layer '" + layer + "' transition";
        if (!j.is_object()) throw BadEntry(where + " must be an object");
        Transition t;
        auto stateIndex = [&](const Json& v, const char* key) {
            if (!v.is_string()) throw BadEntry(where + " " + key + " must name a state");
            int i = findIndex(states, v.get<std::string>());
            if (i < 0) throw BadEntry(where + " " + key + ": no state '" + v.get<std::string>() + "'");
            return i;
        };
        const Json from = j.value("from", Json("*"));
        t.from = from == "*" ? -1 : stateIndex(from, "from");
        t.to = stateIndex(j.value("to", Json()), "to");
        t.duration = number(j.value("duration", Json(0.25)), where + " duration");
        const Json when = j.value("when", Json::object());
        // At least one condition is required; an empty list would place no limit on when the
        // transition applies.
        if (!when.is_object() || when.empty()) throw BadEntry(where + " to '" + states[t.to] + "' needs a when of bool parameters");
        for (auto& [name, v] : when.items()) {
            auto it = out_.parameters.find(name);
            if (it == out_.parameters.end()) throw BadEntry(where + " to '" + states[t.to] + "': no parameter '" + name + "'");
            // Both sides must be bools: a float parameter, or a bool compared with 1, is refused.
            if (!it->second.isBool || !v.is_boolean())
                throw BadEntry(where + " to '" + states[t.to] + "': parameter '" + name + "' must be a bool compared with true or false");
            t.when.push_back({name, v.get<bool>()});
        }
        return t;
    }

    Layer readLayer(const Json& j) {
        if (!j.is_object()) throw BadEntry("every layer must be an object");
        Layer l;
        // out_.layers holds only the layers finished before this one, so the first unnamed layer
        // is "layer 0". The same count gives the first layer a default weight of 1 and later ones
        // 0.
        l.name = j.value("name", std::string("layer ") + std::to_string(out_.layers.size()));
        l.weight = Mathf::Clamp01(number(j.value("weight", Json(out_.layers.empty() ? 1.0 : 0.0)), "layer '" + l.name + "' weight"));
        const Json states = j.value("states", Json::array());
        if (!states.is_array() || states.empty()) throw BadEntry("layer '" + l.name + "' needs at least one state");
        std::vector<std::string> names;
        // All states are read before any transition, so a transition may name a state listed
        // anywhere in the layer.
        for (const Json& s : states) {
            l.states.push_back(readState(s, l.name));
            names.push_back(l.states.back().name);
        }
        if (j.contains("default")) {
            const Json& d = j["default"];
            // A default that is not a string takes the same error path as an unknown name. Without
            // the key, defaultState stays 0, the first state.
            l.defaultState = d.is_string() ? findIndex(names, d.get<std::string>()) : -1;
            if (l.defaultState < 0) throw BadEntry("layer '" + l.name + "': no default state " + d.dump());
        }
        for (const Json& t : j.value("transitions", Json::array())) l.transitions.push_back(readTransition(t, l.name, names));
        return l;
    }

    AssetReader readAsset_;
    Controller out_;
    std::vector<std::string> clipNames_;
};

// Index of the segment [i, i + 1] holding v, and where v sits in it (0..1), clamped at the ends.
std::pair<int, float> segment(const std::vector<float>& xs, float v) {
    if (xs.size() == 1 || v <= xs.front()) return {0, 0};
    // Returns the last segment at its far end, not the last index: three entries give {1, 1}. The
    // single-entry case has already returned, so the index cannot go below 0.
    if (v >= xs.back()) return {static_cast<int>(xs.size()) - 2, 1};
    // upper_bound finds the first entry above v, so the one before it starts the segment. For xs
    // -1, 0, 1 and v 0.25 that is entry 2, giving {1, 0.25}.
    int i = static_cast<int>(std::upper_bound(xs.begin(), xs.end(), v) - xs.begin()) - 1;
    float span = xs[i + 1] - xs[i];
    return {i, span > 0 ? (v - xs[i]) / span : 0};
}

// Finds the key at or before `time` and the fraction towards the next one. Needs at least one key,
// sorted by time.
template <class Key>
std::pair<int, float> bracket(const std::vector<Key>& keys, float time) {
    if (keys.size() == 1 || time <= keys.front().time) return {0, 0};
    // Unlike segment, this gives the last key itself with fraction 0, which tells the samplers not
    // to read a following key.
    if (time >= keys.back().time) return {static_cast<int>(keys.size()) - 1, 0};
    // The loop stops in range because `time` is now below the last key's. Among keys of equal time
    // it settles on the last.
    int i = 0;
    while (keys[i + 1].time <= time) ++i;
    float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0 ? (time - keys[i].time) / span : 0};
}

}  // namespace

Quaternion BoneCurve::SampleRotation(float time) const {
    auto [i, f] = bracket(rotations, time);
    // At the last key there is no i + 1, so this return must come before the interpolation.
    if (f == 0) return rotations[i].offset;
    return Quaternion::Slerp(rotations[i].offset, rotations[i + 1].offset, f);
}

Vector3 BoneCurve::SamplePosition(float time) const {
    auto [i, f] = bracket(positions, time);
    if (f == 0) return positions[i].position;
    return Vector3::LerpUnclamped(positions[i].position, positions[i + 1].position, f);
}

float Clip::LocalTime(float stateTime) const {
    // Only the upper end is held here; a time before the first key is handled by bracket.
    if (!loop) return std::min(stateTime, length);
    return Mathf::Repeat(stateTime, length);
}

// Shares sum to 1, apart from rounding. Clips with no share are left out, and a clip named by two
// grid cells can appear twice.
std::vector<ClipWeight> BlendWeights(const State& state, const std::map<std::string, Parameter>& parameters) {
    auto value = [&](const std::string& name) {
        auto it = parameters.find(name);
        // An unknown parameter reads as 0 instead of failing.
        return it == parameters.end() ? 0.0f : it->second.floatValue;
    };
    if (state.clips.size() == 1) return {{state.clips[0], 1}};
    auto [xi, xf] = segment(state.xs, state.xParameter.empty() ? 0 : value(state.xParameter));
    auto [yi, yf] = segment(state.ys, state.yParameter.empty() ? 0 : value(state.yParameter));
    const int columns = static_cast<int>(state.xs.size());
    std::vector<ClipWeight> out;
    auto add = [&](int row, int column, float w) {
        // On a one-row or one-column grid, or at index 0 of an axis, the neighbour has no weight;
        // dropping it here also keeps the lookup inside clips.
        if (w <= 0 || row >= static_cast<int>(state.ys.size()) || column >= columns) return;
        out.push_back({state.clips[row * columns + column], w});
    };
    // The four corners around the point. With xs and ys both -1, 1, x at -0.5 and y at 0, xf is
    // 0.25 and yf 0.5, so the shares are 0.375, 0.125, 0.375 and 0.125.
    add(yi, xi, (1 - xf) * (1 - yf));
    add(yi, xi + 1, xf * (1 - yf));
    add(yi + 1, xi, (1 - xf) * yf);
    add(yi + 1, xi + 1, xf * yf);
    if (out.empty()) out.push_back({state.clips[yi * columns + xi], 1});
    return out;
}

// `error` is written only on failure. Exceptions other than the two caught below pass through to
// the caller.
std::optional<Controller> ParseController(const std::string& text, AssetReader readAsset, std::string& error) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    try {
        return Reader(readAsset).read(root);
    } catch (const BadEntry& e) {
        // Checks made by the Reader arrive here with the entry's name; the handler below takes
        // type errors raised by the JSON library itself, such as a layer name that is a number.
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        error = std::string("wrong type of value: ") + e.what();
    }
    return std::nullopt;
}

}  // namespace gorge::anim
