/*
 * Turns a text such as "door/Transform.position" into a live value that can be read as JSON or set
 * from text. parseFieldPath splits the text; locate then finds what it names in the running engine
 * and wraps it in an Accessor, a pair of read and write functions fitted to that kind of target:
 * the time scale, an active flag, a Transform pose or a registered component field. readField and
 * writeField look the path up anew on each call, so no object is held between calls and a path may
 * name a new object after a scene change. A target that cannot be found is reported through
 * `error`.
 */
#include "app/sim/FieldPath.h"

#include <cmath>
#include <functional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/scene_io/FieldCodec.h"
#include "engine/scene_io/NearestName.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/limits.h"
#include "platform/time.h"

namespace gorge::sim {

namespace {
bool isActiveFlag(const std::string& field) { return field == "active" || field == "activeInHierarchy"; }
}  // namespace

// Splits at the last '/' and then at the first '.' after it: "a/b/Transform.position" gives object
// "a/b", component "Transform" and field "position". Dots in the object part do no harm, and a
// later dot in the last segment stays in the field. This checks the form of the text; whether the
// object exists is found out in locate.
std::optional<FieldPath> parseFieldPath(const std::string& text) {
    size_t slash = text.rfind('/');
    std::string object = slash == std::string::npos ? "" : text.substr(0, slash);
    std::string rest = slash == std::string::npos ? text : text.substr(slash + 1);
    size_t dot = rest.find('.');
    // Both sides of the dot must hold something, so "Transform", ".active" and "door." are all
    // refused.
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) return std::nullopt;
    if (slash != std::string::npos && object.empty()) return std::nullopt;
    FieldPath p{object, rest.substr(0, dot), rest.substr(dot + 1)};
    bool timeScale = object.empty() && p.component == "Time" && p.field == "timeScale";
    // Without an object part just two forms make sense: "Time.timeScale", and "door.active", where
    // the object's name ends up in `component`. locate puts that name back into the object path.
    if (object.empty() && !timeScale && !isActiveFlag(p.field)) return std::nullopt;
    return p;
}

GameObject* findAnyObject(const std::string& nameOrPath) {
    Engine* engine = Engine::currentOrNull();
    if (!engine || nameOrPath.empty()) return nullptr;
    GameObject* inactive = nullptr;
    // Returns true for an active object, which ends the search at once. The first inactive one is
    // remembered as the fallback, so it is returned only when the whole search meets no active
    // match.
    auto consider = [&](GameObject* go) {
        if (go && go->activeInHierarchy()) return true;
        if (go && !inactive) inactive = go;
        return false;
    };
    if (nameOrPath.find('/') != std::string::npos) {
        std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        for (auto& go : engine->objects()) {
            // A path starts at a root, so objects with a parent are passed over. Several roots may
            // share a name; the loop goes on to the next one when the rest of the path is not
            // found, or is inactive, under this one.
            if (!go->alive() || go->transform().parent() || go->name() != rootName) continue;
            Ref<Transform> t = go->transform().Find(rest);
            if (t && consider(&t->gameObject())) return &t->gameObject();
        }
        return inactive;
    }
    for (auto& go : engine->objects())
        if (go->alive() && go->name() == nameOrPath && consider(go.get())) return go.get();
    return inactive;
}

namespace {
// One readable (and maybe writable) value behind a path.
struct Accessor {
    // Both functions capture the target found by locate, so an Accessor is meant to be used
    // straight away and not stored across frames or scene loads.
    std::function<nlohmann::json()> read;
    std::function<bool(const std::string& text, std::string& error)> write;
};

nlohmann::json vectorJson(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// "1 2 3", "1, 2, 3" or "[1, 2, 3]".
bool parseVector(const std::string& text, Vector3& out) {
    std::string s = text;
    for (char& c : s)
        if (c == ',' || c == '[' || c == ']') c = ' ';
    std::istringstream in(s);
    std::string rest;
    // The attempt to read one more word makes "1 2 3 4" and "1 2 3 m" fail instead of dropping the
    // tail. On failure `out` may already be partly filled, so callers must not use it then.
    if (!(in >> out.x >> out.y >> out.z) || (in >> rest)) return false;
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

nlohmann::json parseValue(const std::string& text) {
    // Parsing without exceptions: 'true' becomes a boolean and '2.5' a number, while a bare word
    // such as 'hello' is not JSON and is kept as a string. A string that looks like a number needs
    // its own quotes.
    nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
    return v.is_discarded() ? nlohmann::json(text) : v;
}

// A teleport leaves no speed behind, or the bike would fly on from where it was put.
void teleport(GameObject& go, Vector3 position) {
    go.transform().setPosition(position);
    for (auto& body : go.GetComponentsInChildren<Rigidbody>(true)) {
        // Bodies further down the tree lose their speed too, but only a body on the moved object
        // itself is given the new position; giving it to the children would pile them all up on
        // one point.
        if (&body->gameObject() == &go) body->setPosition(position);
        body->setVelocity(Vector3());
        body->setAngularVelocity(Vector3());
    }
}

std::optional<Accessor> timeAccessor() {
    return Accessor{[] { return nlohmann::json(Time::timeScale()); },
                    [](const std::string& text, std::string& error) {
                        // The number is checked for being finite and not negative before it
                        // reaches the engine; 0 is allowed and stops scaled time.
                        nlohmann::json v = parseValue(text);
                        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0) {
                            error = "Time.timeScale needs a number >= 0";
                            return false;
                        }
                        Time::setTimeScale(v.get<float>());
                        return true;
                    }};
}

std::optional<Accessor> activeAccessor(GameObject& go, const std::string& field) {
    Ref<GameObject> ref(&go);
    bool own = field == "active";
    return Accessor{[ref, own] { return nlohmann::json(own ? ref->activeSelf() : ref->activeInHierarchy()); },
                    [ref, own](const std::string& text, std::string& error) {
                        nlohmann::json v = parseValue(text);
                        // activeInHierarchy is worked out from the object and its parents, so it
                        // can be read but not set; each refusal has its own message.
                        if (!own || !v.is_boolean()) {
                            error = own ? "'active' needs true or false" : "activeInHierarchy follows the parents; set 'active'";
                            return false;
                        }
                        ref->setActive(v.get<bool>());
                        return true;
                    }};
}

std::optional<Accessor> transformAccessor(GameObject& go, const std::string& field, std::string& error) {
    Ref<GameObject> ref(&go);
    if (field != "position" && field != "eulerAngles") {
        error = "Transform has position and eulerAngles, not '" + field + "'";
        return std::nullopt;
    }
    bool position = field == "position";
    return Accessor{[ref, position] { return vectorJson(position ? ref->transform().position() : ref->transform().eulerAngles()); },
                    [ref, position](const std::string& text, std::string& error) {
                        Vector3 v;
                        if (!parseVector(text, v)) {
                            error = "expected three numbers X Y Z";
                            return false;
                        }
                        if (position) teleport(*ref, v);
                        else ref->transform().setEulerAngles(v);
                        return true;
                    }};
}

std::optional<Accessor> locate(const FieldPath& p, std::string& error) {
    if (p.object.empty() && p.component == "Time") return timeAccessor();
    GameObject* owner = p.object.empty() ? nullptr : findAnyObject(p.object);
    bool ownerHasComponent = owner && owner->GetComponentByName(p.component);
    // "menu/Panel.active" can mean a field of a component Panel on menu, or the flag of the object
    // menu/Panel. A component of that name on the owner wins; otherwise the two parts are joined
    // again and looked up as an object. This has to come before the check for a missing owner,
    // because "door.active" has none.
    if (isActiveFlag(p.field) && !ownerHasComponent) {
        std::string path = p.object.empty() ? p.component : p.object + "/" + p.component;
        if (GameObject* go = findAnyObject(path)) return activeAccessor(*go, p.field);
        error = "no object '" + path + "'";
        return std::nullopt;
    }
    if (!owner) {
        error = "no object '" + p.object + "'";
        return std::nullopt;
    }
    // Transform is answered ahead of the component lookup and offers its two pose values instead
    // of registered fields. That is also why the list of suggestions below starts with it.
    if (p.component == "Transform") return transformAccessor(*owner, p.field, error);
    Ref<Component> c = owner->GetComponentByName(p.component);
    if (!c) {
        std::vector<std::string> present{"Transform"};
        for (auto& other : owner->components())
            if (const TypeInfo* t = TypeRegistry::Of(*other)) present.push_back(t->name);
        error = "'" + p.object + "' has no component '" + p.component + "'" + didYouMean(p.component, present);
        return std::nullopt;
    }
    const TypeInfo* info = TypeRegistry::Of(*c);
    // The pointer `f` is captured by the functions below and points into the registry's
    // description of the type, not into the component.
    const FieldInfo* f = info ? info->Field(p.field) : nullptr;
    if (!f) {
        std::vector<std::string> fields;
        if (info)
            for (const FieldInfo& known : info->fields) fields.push_back(known.name);
        error = p.component + " has no field '" + p.field + "'" + didYouMean(p.field, fields);
        return std::nullopt;
    }
    return Accessor{[c, f] { return writeFieldValue(*f, f->address(*c)); },
                    [c, f](const std::string& text, std::string& error) {
                        if (isReferenceKind(f->kind)) {
                            error = "reference fields cannot be set from a script";
                            return false;
                        }
                        // The depth is measured on the raw text, before parseValue builds a JSON
                        // tree from it; checking afterwards would come too late to limit the
                        // parsing.
                        if (Limits::JsonNestsTooDeep(text)) {
                            error = Limits::kJsonTooDeepMessage;
                            return false;
                        }
                        return readFieldValue(*f, f->address(*c), parseValue(text), error);
                    }};
}
}  // namespace

std::optional<nlohmann::json> readField(const FieldPath& p, std::string& error) {
    auto a = locate(p, error);
    if (!a) return std::nullopt;
    return a->read();
}

bool writeField(const FieldPath& p, const std::string& valueText, std::string& error) {
    auto a = locate(p, error);
    // If locate fails, write is not called and `error` keeps the message from the lookup.
    return a && a->write(valueText, error);
}

// The result is keyed by the watch text, so a text given twice yields one entry. An unreadable
// watch gets its error object and the rest are still read.
nlohmann::json readWatches(const std::vector<std::string>& watches) {
    nlohmann::json values = nlohmann::json::object();
    for (const std::string& w : watches) {
        std::string error;
        auto path = parseFieldPath(w);
        if (!path) {
            values[w] = {{"error", "not OBJECT/Component.field, OBJECT.active or Time.timeScale"}};
            continue;
        }
        auto value = readField(*path, error);
        values[w] = value ? *value : nlohmann::json{{"error", error}};
    }
    return values;
}

}  // namespace gorge::sim
