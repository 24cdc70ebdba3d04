/*
 * Converts single component fields between memory and JSON, choosing the conversion by the field's
 * kind. readFieldValue handles plain values and writeFieldValue emits shapes that it accepts back;
 * references are written as object paths and must be turned into pointers by the caller once the
 * objects exist. The read helpers report a wrong type or shape by returning false, and
 * readFieldValue adds the message. copyFieldValue bypasses JSON and copies member to member.
 * Members arrive as untyped pointers, so the kind in the FieldInfo must match the real type of the
 * storage.
 */
#include "engine/scene_io/FieldCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace gorge {

namespace {
// The range test is a negated <=, so NaN fails it as well as values such as 1e39. On failure out
// is not touched.
bool readFloat(const Json& v, float& out) {
    // A double beyond the float range has no float value (converting it is undefined).
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())) return false;
    out = v.get<float>();
    return true;
}

// Accepts only numbers stored as integers: 3 passes, 3.0 and "3" do not. On failure out keeps its
// value.
bool readInt(const Json& v, int& out) {
    if (!v.is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned, and these are compared as unsigned:
    // read as int64, 18446744073709551615 would wrap to -1 and pass the range test. So 3000000000
    // fails in the first branch, and -3000000000 in the second.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                               : v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                     v.get<std::int64_t>() > std::numeric_limits<int>::max())
        return false;
    out = v.get<int>();
    return true;
}

// A value as it stands in the file, cut short: an error line should not carry a whole file.
std::string shortDump(const Json& v) {
    // The replace handler puts a substitute character where the text is not valid UTF-8; the
    // default handler would throw while the error message is being made.
    std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    // 77 bytes plus the three dots keep a shortened text at 80 bytes, the same as the longest one
    // shown whole.
    return text.size() <= 80 ? text : text.substr(0, 77) + "...";
}

// Needs exactly n numbers. A bad element stops the loop with the earlier ones already written, so
// callers pass a local array and copy it to the member only on success.
bool readFloats(const Json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!readFloat(v[i], out[i])) return false;
    return true;
}

// Takes "#rrggbb" or "#rrggbbaa" and scales each byte to 0..1. "#ff800080" gives r = 255/255 = 1,
// g = 128/255 = about 0.5, b = 0, and alpha from the two digits at index 7, again about 0.5. With
// seven characters alpha stays 255, that is 1.
bool readHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned r, g, b, a = 255;
    if (std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
    if (s.size() == 9 && std::sscanf(s.c_str() + 7, "%2x", &a) != 1) return false;
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
}

// Keys are gathered in a local list and handed to the curve at the end, so one bad key leaves the
// old curve whole.
bool readCurve(const Json& v, AnimationCurve& out) {
    // [[time, value], [time, value, inTangent, outTangent], ...] or {"keys": [{time, value, ...}]}
    const Json* keys = &v;
    if (v.is_object() && v.contains("keys")) keys = &v["keys"];
    if (!keys->is_array()) return false;
    std::vector<Keyframe> out_keys;
    for (auto& k : *keys) {
        Keyframe kf;
        if (k.is_array()) {
            // A key has both tangents or neither; with two numbers the tangents are the zeros of
            // vals. Three numbers are refused, as it would be unclear which tangent is missing.
            if (k.size() != 2 && k.size() != 4) return false;
            float vals[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < k.size(); ++i)
                if (!readFloat(k[i], vals[i])) return false;
            kf = {vals[0], vals[1], vals[2], vals[3]};
        } else if (k.is_object()) {
            // Time and value are required here. A tangent left out keeps whatever a default
            // Keyframe has, and one that is present but not a number fails the whole curve.
            if (!k.contains("time") || !k.contains("value")) return false;
            if (!readFloat(k["time"], kf.time) || !readFloat(k["value"], kf.value)) return false;
            if (k.contains("inTangent") && !readFloat(k["inTangent"], kf.inTangent)) return false;
            if (k.contains("outTangent") && !readFloat(k["outTangent"], kf.outTangent)) return false;
        } else {
            return false;
        }
        out_keys.push_back(kf);
    }
    out.setKeys(std::move(out_keys));
    return true;
}

// Reads each element with the callback into a separate list and moves that into out only when all
// succeeded, so a bad element never leaves a half-filled member. An empty array is valid and
// empties the list.
template <class T, class F>
bool readList(const Json& v, std::vector<T>& out, F&& one) {
    if (!v.is_array()) return false;
    std::vector<T> tmp;
    for (auto& e : v) {
        // A separate item, not a reference into the vector, is needed for T = bool: the elements
        // of std::vector<bool> are packed bits that cannot bind to a bool&.
        T item{};
        if (!one(e, item)) return false;
        tmp.push_back(std::move(item));
    }
    out = std::move(tmp);
    return true;
}

// A component is written as the path of its object only. Its type is not in the JSON; the loader
// finds the component again by the type the field accepts.
Json pathOrNull(const Component* c) { return c ? Json(objectPath(c->gameObject())) : Json(nullptr); }
Json colorJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
Json vec3Json(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

bool readVector3(const Json& v, Vector3& out) {
    float f[3];
    if (!readFloats(v, f, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

// Takes a hex string or three or four numbers. The array starts as {0, 0, 0, 1}, so [1, 0.5, 0]
// becomes an opaque colour. Numbers are not clamped to 0..1.
bool readColor(const Json& v, Color& out) {
    if (v.is_string()) return readHexColor(v.get<std::string>(), out);
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i)
        if (!readFloat(v[i], f[i])) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// The loader queues these kinds until all objects are built and sends the others to
// readFieldValue, which refuses the kinds listed here. A new kind must be placed on one side in
// both functions.
bool isReferenceKind(FieldKind k) {
    return k == FieldKind::ObjectRef || k == FieldKind::ComponentRef || k == FieldKind::ObjectRefList ||
           k == FieldKind::ComponentRefList || k == FieldKind::Action;
}

// Walks up the parents and puts each name in front: "Hand", then "Arm/Hand", then "Body/Arm/Hand".
// The result has no leading '/', and an object without a parent gives just its name.
std::string objectPath(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

// Each case sets what it expected before trying the value, so the shared line at the end can build
// the message, such as: expected a whole number, got 1.5. The member is written only when the
// value was accepted, and error only when it was not.
bool readFieldValue(const FieldInfo& f, void* m, const Json& v, std::string& error) {
    bool ok = false;
    const char* expected = "";
    switch (f.kind) {
        case FieldKind::Bool:
            expected = "true or false";
            if ((ok = v.is_boolean())) *static_cast<bool*>(m) = v.get<bool>();
            break;
        case FieldKind::Int:
            expected = "a whole number";
            ok = readInt(v, *static_cast<int*>(m));
            break;
        case FieldKind::Float:
            expected = "a number";
            ok = readFloat(v, *static_cast<float*>(m));
            break;
        case FieldKind::Double:
            expected = "a number";
            // Whole numbers count as numbers too, so 2 is stored as 2.0. No range test as for
            // Float is needed, since the value is not narrowed.
            if ((ok = v.is_number())) *static_cast<double*>(m) = v.get<double>();
            break;
        case FieldKind::String:
            expected = "a string";
            if ((ok = v.is_string())) *static_cast<std::string*>(m) = v.get<std::string>();
            break;
        case FieldKind::Vector2: {
            expected = "[x, y]";
            float t[2];
            if ((ok = readFloats(v, t, 2))) *static_cast<Vector2*>(m) = {t[0], t[1]};
            break;
        }
        case FieldKind::Vector3:
            expected = "[x, y, z]";
            ok = readVector3(v, *static_cast<Vector3*>(m));
            break;
        case FieldKind::Vector4: {
            expected = "[x, y, z, w]";
            float t[4];
            if ((ok = readFloats(v, t, 4))) *static_cast<Vector4*>(m) = {t[0], t[1], t[2], t[3]};
            break;
        }
        case FieldKind::Quaternion: {
            expected = "Euler angles [x, y, z] or a quaternion [x, y, z, w]";
            float t[4];
            // The length decides the meaning: three numbers are Euler angles, four are quaternion
            // parts. The latter are normalized, so [0, 0, 0, 2] is stored as (0, 0, 0, 1) and need
            // not have unit length in the file.
            if (readFloats(v, t, 3)) {
                *static_cast<Quaternion*>(m) = Quaternion::Euler(t[0], t[1], t[2]);
                ok = true;
            } else if (readFloats(v, t, 4)) {
                *static_cast<Quaternion*>(m) = Quaternion{t[0], t[1], t[2], t[3]}.normalized();
                ok = true;
            }
            break;
        }
        case FieldKind::Color:
            expected = "[r, g, b(, a)] or \"#rrggbb(aa)\"";
            ok = readColor(v, *static_cast<Color*>(m));
            break;
        case FieldKind::LayerMask:
            expected = "a layer mask number";
            if ((ok = v.is_number_integer())) static_cast<LayerMask*>(m)->value = v.get<int>();
            break;
        case FieldKind::Asset:
            expected = "an asset path string";
            // Null is a way to say "no asset" and stores an empty path. Lists of assets do not
            // take null: there each entry must be a string.
            if ((ok = v.is_string() || v.is_null()))
                static_cast<AssetPath*>(m)->path = v.is_null() ? "" : v.get<std::string>();
            break;
        case FieldKind::Curve:
            expected = "a list of keys [time, value(, inTangent, outTangent)]";
            ok = readCurve(v, *static_cast<AnimationCurve*>(m));
            break;
        case FieldKind::BoolList:
            expected = "a list of true/false";
            ok = readList(v, *static_cast<std::vector<bool>*>(m), [](const Json& e, bool& out) {
                if (!e.is_boolean()) return false;
                out = e.get<bool>();
                return true;
            });
            break;
        case FieldKind::IntList:
            expected = "a list of whole numbers";
            ok = readList(v, *static_cast<std::vector<int>*>(m), [](const Json& e, int& out) { return readInt(e, out); });
            break;
        case FieldKind::FloatList:
            expected = "a list of numbers";
            ok = readList(v, *static_cast<std::vector<float>*>(m), [](const Json& e, float& out) { return readFloat(e, out); });
            break;
        case FieldKind::StringList:
            expected = "a list of strings";
            ok = readList(v, *static_cast<std::vector<std::string>*>(m), [](const Json& e, std::string& out) {
                if (!e.is_string()) return false;
                out = e.get<std::string>();
                return true;
            });
            break;
        case FieldKind::Vector3List:
            expected = "a list of [x, y, z]";
            ok = readList(v, *static_cast<std::vector<Vector3>*>(m), [](const Json& e, Vector3& out) { return readVector3(e, out); });
            break;
        case FieldKind::ColorList:
            expected = "a list of colours";
            ok = readList(v, *static_cast<std::vector<Color>*>(m), [](const Json& e, Color& out) { return readColor(e, out); });
            break;
        case FieldKind::AssetList:
            expected = "a list of asset paths";
            ok = readList(v, *static_cast<std::vector<AssetPath>*>(m), [](const Json& e, AssetPath& out) {
                if (!e.is_string()) return false;
                out.path = e.get<std::string>();
                return true;
            });
            break;
        // Reference kinds end here with their own message, as a path cannot be resolved without
        // knowing which objects it is relative to.
        default:
            error = "is a reference field";
            return false;
    }
    if (!ok) error = std::string("expected ") + expected + ", got " + shortDump(v);
    return ok;
}

// The counterpart of readFieldValue for plain kinds; for reference kinds the output has the form
// that the loader's resolveOne reads. Shorthand is not reproduced: a colour read from "#ff0000"
// comes out as four numbers.
Json writeFieldValue(const FieldInfo& f, const void* m) {
    switch (f.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(m);
        case FieldKind::Int: return *static_cast<const int*>(m);
        case FieldKind::Float: return *static_cast<const float*>(m);
        case FieldKind::Double: return *static_cast<const double*>(m);
        case FieldKind::String: return *static_cast<const std::string*>(m);
        case FieldKind::Vector2: {
            auto v = *static_cast<const Vector2*>(m);
            return Json::array({v.x, v.y});
        }
        case FieldKind::Vector3: return vec3Json(*static_cast<const Vector3*>(m));
        case FieldKind::Vector4: {
            auto v = *static_cast<const Vector4*>(m);
            return Json::array({v.x, v.y, v.z, v.w});
        }
        // Written as three Euler angles, which the reader tells from a quaternion by the length.
        // The angles can differ from those in the file, as they are worked out from the stored
        // rotation.
        case FieldKind::Quaternion: return vec3Json(static_cast<const Quaternion*>(m)->eulerAngles());
        case FieldKind::Color: return colorJson(*static_cast<const Color*>(m));
        case FieldKind::LayerMask: return static_cast<const LayerMask*>(m)->value;
        case FieldKind::Asset: return static_cast<const AssetPath*>(m)->path;
        // Each key is written with all four numbers, also when both tangents are zero, so reading
        // it back does not depend on defaults.
        case FieldKind::Curve: {
            Json keys = Json::array();
            for (auto& k : static_cast<const AnimationCurve*>(m)->keys())
                keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
            return keys;
        }
        case FieldKind::BoolList: {
            Json a = Json::array();
            // Iterating std::vector<bool> yields proxy objects; naming the type bool turns each
            // into a real bool before it goes into the JSON.
            for (bool b : *static_cast<const std::vector<bool>*>(m)) a.push_back(b);
            return a;
        }
        case FieldKind::IntList: return *static_cast<const std::vector<int>*>(m);
        case FieldKind::FloatList: return *static_cast<const std::vector<float>*>(m);
        case FieldKind::StringList: return *static_cast<const std::vector<std::string>*>(m);
        case FieldKind::Vector3List: {
            Json a = Json::array();
            for (auto& v : *static_cast<const std::vector<Vector3>*>(m)) a.push_back(vec3Json(v));
            return a;
        }
        case FieldKind::ColorList: {
            Json a = Json::array();
            for (auto& c : *static_cast<const std::vector<Color>*>(m)) a.push_back(colorJson(c));
            return a;
        }
        case FieldKind::AssetList: {
            Json a = Json::array();
            for (auto& p : *static_cast<const std::vector<AssetPath>*>(m)) a.push_back(p.path);
            return a;
        }
        case FieldKind::ObjectRef: {
            auto* go = static_cast<const Ref<GameObject>*>(m)->getOrNull();
            return go ? Json(objectPath(*go)) : Json(nullptr);
        }
        case FieldKind::ObjectRefList: {
            Json a = Json::array();
            for (auto& r : *static_cast<const std::vector<Ref<GameObject>>*>(m)) {
                auto* go = r.getOrNull();
                // An empty reference is written as null and not skipped, so the entries after it
                // keep their index when the list is read again.
                a.push_back(go ? Json(objectPath(*go)) : Json(nullptr));
            }
            return a;
        }
        case FieldKind::ComponentRef: return pathOrNull(f.readComponent(m, 0));
        case FieldKind::ComponentRefList: {
            Json a = Json::array();
            for (size_t i = 0; i < f.componentCount(m); ++i) a.push_back(pathOrNull(f.readComponent(m, i)));
            return a;
        }
        case FieldKind::Action: {
            Json a = Json::array();
            for (auto& call : static_cast<const Action*>(m)->calls) {
                // A default Json is null; the first access by key below turns it into an object.
                Json c;
                auto* go = call.target.getOrNull();
                c["target"] = go ? Json(objectPath(*go)) : Json(nullptr);
                c["component"] = call.component;
                c["method"] = call.method;
                std::visit([&](auto&& arg) {
                    using A = std::decay_t<decltype(arg)>;
                    // A call without an argument gets no "arg" key at all. The loader then leaves
                    // the argument unset, which differs from passing an empty string or 0.
                    if constexpr (!std::is_same_v<A, std::monostate>) c["arg"] = arg;
                }, call.argument);
                a.push_back(c);
            }
            return a;
        }
    }
    // Reached only by a kind without a case above; such a field shows up as null.
    return nullptr;
}

// Both pointers must refer to members described by the same FieldInfo, since the casts are not
// checked. A kind without a case copies nothing. Action targets are copied as they are, like the
// other references, so after copying a tree they still point at the original's objects until the
// caller moves them.
void copyFieldValue(const FieldInfo& f, const void* from, void* to) {
    switch (f.kind) {
        case FieldKind::Bool: *static_cast<bool*>(to) = *static_cast<const bool*>(from); break;
        case FieldKind::Int: *static_cast<int*>(to) = *static_cast<const int*>(from); break;
        case FieldKind::Float: *static_cast<float*>(to) = *static_cast<const float*>(from); break;
        case FieldKind::Double: *static_cast<double*>(to) = *static_cast<const double*>(from); break;
        case FieldKind::String: *static_cast<std::string*>(to) = *static_cast<const std::string*>(from); break;
        case FieldKind::Vector2: *static_cast<Vector2*>(to) = *static_cast<const Vector2*>(from); break;
        case FieldKind::Vector3: *static_cast<Vector3*>(to) = *static_cast<const Vector3*>(from); break;
        case FieldKind::Vector4: *static_cast<Vector4*>(to) = *static_cast<const Vector4*>(from); break;
        case FieldKind::Quaternion: *static_cast<Quaternion*>(to) = *static_cast<const Quaternion*>(from); break;
        case FieldKind::Color: *static_cast<Color*>(to) = *static_cast<const Color*>(from); break;
        case FieldKind::LayerMask: *static_cast<LayerMask*>(to) = *static_cast<const LayerMask*>(from); break;
        case FieldKind::Asset: *static_cast<AssetPath*>(to) = *static_cast<const AssetPath*>(from); break;
        case FieldKind::Curve: *static_cast<AnimationCurve*>(to) = *static_cast<const AnimationCurve*>(from); break;
        case FieldKind::Action: *static_cast<Action*>(to) = *static_cast<const Action*>(from); break;
        case FieldKind::ObjectRef: *static_cast<Ref<GameObject>*>(to) = *static_cast<const Ref<GameObject>*>(from); break;
        case FieldKind::BoolList: *static_cast<std::vector<bool>*>(to) = *static_cast<const std::vector<bool>*>(from); break;
        case FieldKind::IntList: *static_cast<std::vector<int>*>(to) = *static_cast<const std::vector<int>*>(from); break;
        case FieldKind::FloatList: *static_cast<std::vector<float>*>(to) = *static_cast<const std::vector<float>*>(from); break;
        case FieldKind::StringList:
            *static_cast<std::vector<std::string>*>(to) = *static_cast<const std::vector<std::string>*>(from);
            break;
        case FieldKind::Vector3List: *static_cast<std::vector<Vector3>*>(to) = *static_cast<const std::vector<Vector3>*>(from); break;
        case FieldKind::ColorList: *static_cast<std::vector<Color>*>(to) = *static_cast<const std::vector<Color>*>(from); break;
        case FieldKind::AssetList: *static_cast<std::vector<AssetPath>*>(to) = *static_cast<const std::vector<AssetPath>*>(from); break;
        case FieldKind::ObjectRefList:
            *static_cast<std::vector<Ref<GameObject>>*>(to) = *static_cast<const std::vector<Ref<GameObject>>*>(from);
            break;
        case FieldKind::ComponentRef:
        case FieldKind::ComponentRefList:
            // The concrete component type is known only to the FieldInfo, so the copy goes through
            // its functions, one element at a time. The target is emptied before the source is
            // read, so from and to must not be the same member.
            f.clearComponents(to);
            for (size_t i = 0; i < f.componentCount(from); ++i) f.assignComponent(to, f.readComponent(from, i));
            break;
    }
}

}  // namespace gorge
