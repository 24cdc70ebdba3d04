/*
 * Builds live objects from scene and prefab JSON in two passes. Builder::build walks the entries
 * depth-first, creating objects and setting plain fields while reference fields are queued;
 * resolve then turns the queued paths into pointers, which is possible only once every object
 * exists. Prefab entries are expanded on the way and then adjusted by the entry that uses them.
 * The first problem is thrown as a LoadError and becomes the error text of buildScene or
 * buildPrefab. Parsed prefabs and the last parsed scene are kept in static storage across loads.
 */
#include "engine/scene_io/SceneLoader.h"

#include <filesystem>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/EngineAccess.h"
#include "engine/scene_io/FieldCodec.h"
#include "platform/limits.h"
#include "engine/scene_io/JsonSyntax.h"
#include "engine/scene_io/NearestName.h"
#include "platform/resources.h"

namespace gorge {

namespace {

// Thrown by Builder with a finished message, file and object included. buildScene and buildPrefab
// catch it, so it does not leave this file's entry points.
struct LoadError {
    std::string message;
};

// A reference field waiting for every object of the build to exist.
struct PendingRef {
    // A raw pointer, so the entry must be resolved while the component still exists, before
    // anything built by this load is destroyed.
    Component* component;
    const FieldInfo* field;
    // A copy, because the JSON it came from may be gone by then: the overrides of a prefab based
    // on another prefab are read from a temporary description in buildPrefabInstance.
    Json value;
    GameObject* base;  // prefab root the paths are relative to; null = scene roots
    std::string where;  // "scenes/s.json: object 'x', field 'T.f'" for errors
};

// The state of one load. Objects, the object count and the queue add up over all build calls, so a
// new load needs a new Builder, and resolve comes after the last build.
class Builder {
public:
    Builder(std::string file, int sceneId) : file_(std::move(file)), sceneId_(sceneId) {}

    GameObject* build(const Json& desc, Transform* parent, GameObject* base, const std::string& parentPath, int depth);
    void resolve();
    // The load's one error line for a value the JSON library refused to convert.
    std::string wrongType(const Json::exception& e) const {
        // buildPrefabInstance puts file_ back only on a normal return. After an exception in the
        // build pass it therefore still names the prefab being read, not the scene that uses it.
        return file_ + ": object '" + path_ + "': a value of the wrong type (" + e.what() + ")";
    }
    // Objects built without a parent, in file order. lookup searches them before the rest of the
    // engine's objects. A prefab built under a parent adds nothing here.
    std::vector<GameObject*> roots;
    GameObject* first = nullptr;  // the first object built: the top of a prefab build

private:
    // Marked noreturn because callers go on to use what they have just checked, such as a type or
    // field pointer, without another branch.
    [[noreturn]] void fail(const std::string& objectPath, const std::string& what) {
        throw LoadError{file_ + ": object '" + objectPath + "': " + what};
    }
    GameObject* buildPrefabInstance(const Json& desc, Transform* parent, GameObject* base, const std::string& path, int depth);
    void applyObjectKeys(GameObject& go, const Json& desc, const std::string& path);
    void addComponents(GameObject& go, const Json& list, GameObject* base, const std::string& path);
    void setField(Component& c, const std::string& typeName, const std::string& fieldName, const Json& value,
                  GameObject* base, const std::string& path);
    void applyOverrides(GameObject& root, const Json& overrides, const std::string& path);
    GameObject* lookup(const std::string& refPath, GameObject* base) const;
    void resolveOne(PendingRef& p);

    std::string file_;
    int sceneId_;
    std::string path_;  // the object being built, for errors
    // Objects created so far, those inside prefabs included.
    int built_ = 0;
    std::vector<PendingRef> pending_;
};

// The checks every scene and prefab text passes before it is parsed; "" when it may be parsed.
std::string refusedText(const std::string& text) {
    // The size comes first: it costs nothing, while the nesting check has to look at the text
    // itself.
    if (text.size() > Limits::kMaxSceneFileBytes)
        return "larger than " + std::to_string(Limits::kMaxSceneFileBytes) + " bytes";
    if (Limits::JsonNestsTooDeep(text)) return Limits::kJsonTooDeepMessage;
    return "";
}

// Types without a create function are left out, so a suggestion never names a component that a
// scene could not create.
std::vector<std::string> componentNames() {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::All())
        if (t->create) names.push_back(t->name);
    return names;
}

// "enabled" is added by hand because addComponents handles that key itself and not through a field
// description. info may be null, which leaves only that name.
std::vector<std::string> fieldNames(const TypeInfo* info) {
    std::vector<std::string> names{"enabled"};
    if (info)
        for (const FieldInfo& f : info->fields) names.push_back(f.name);
    return names;
}

std::vector<std::string> methodNames(const TypeInfo& info) {
    std::vector<std::string> names;
    for (const MethodInfo& m : info.methods) names.push_back(m.name);
    return names;
}

// Returns the parsed prefab, or a null value with error set. On success error is not cleared, so
// it must be empty on entry if the caller tests it. The reference stays good while nested prefabs
// are added during a build, as std::map does not move its elements. Only successes are cached: a
// failed name is tried again next time, while a loaded file is not read again.
const Json& prefabJson(const std::string& name, std::string& error) {
    static std::map<std::string, Json> cache;
    static const Json null;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto text = Resources::ReadText("prefabs/" + name + ".json");
    if (!text) {
        error = "no prefab named '" + name + "'";
        return null;
    }
    if (std::string refused = refusedText(*text); !refused.empty()) {
        error = "prefabs/" + name + ".json: " + refused;
        return null;
    }
    // Parsed without exceptions; a failure gives a discarded value, and only then is the text
    // parsed again to find the place of the error.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        error = "prefabs/" + name + ".json: " + jsonSyntaxError(*text);
        return null;
    }
    if (!j.is_object()) {
        error = "prefabs/" + name + ".json: not a valid JSON object";
        return null;
    }
    return cache.emplace(name, std::move(j)).first->second;
}

// Builds one entry with everything below it and returns its object. A null parent makes it a root.
// base is the prefab root that reference paths in this entry are relative to, and is handed down
// unchanged to the children. parentPath serves the error messages: "Body" and the name "Arm" give
// "Body/Arm".
GameObject* Builder::build(const Json& desc, Transform* parent, GameObject* base, const std::string& parentPath,
                           int depth) {
    if (!desc.is_object()) fail(parentPath, "an object entry must be a JSON object");
    // A name that is not a string gets the default only for now, so that there is a path to
    // report; applyObjectKeys then rejects it.
    std::string name = desc.contains("name") && desc["name"].is_string() ? desc["name"].get<std::string>() : "GameObject";
    if (!desc.contains("name") && desc.contains("prefab") && desc["prefab"].is_string()) {
        // This early look at the prefab only finds a name. Its error is dropped because
        // buildPrefabInstance loads the prefab again and reports it with the object's path.
        std::string ignored;
        const Json& prefab = prefabJson(desc["prefab"].get<std::string>(), ignored);
        if (prefab.is_object() && prefab.contains("name") && prefab["name"].is_string()) name = prefab["name"].get<std::string>();
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    path_ = path;
    // Each use of a prefab takes a level of its own besides that of its root's place in the tree,
    // so a prefab that includes itself ends here instead of recursing without end.
    if (depth > 64) fail(path, "objects nest too deep (a prefab that includes itself?)");
    // Leaves before the count below, since a prefab entry creates no object itself. Its root comes
    // back through build and is counted there.
    if (desc.contains("prefab")) return buildPrefabInstance(desc, parent, base, path, depth);
    // The depth limit does not bound the total: five levels of prefabs that each hold the next ten
    // times stay shallow but make 10^5 = 100000 objects at the bottom.
    if (++built_ > Limits::kMaxObjectsPerLoad)
        fail(path, "the load builds more than " + std::to_string(Limits::kMaxObjectsPerLoad) +
                       " objects (prefabs that hold each other several times?)");

    GameObject& go = Engine::current().createObject(name, sceneId_);
    if (!first) first = &go;
    if (parent) go.transform().setParent(parent, false);
    else roots.push_back(&go);
    applyObjectKeys(go, desc, path);
    if (desc.contains("components")) addComponents(go, desc["components"], base, path);
    if (desc.contains("children")) {
        if (!desc["children"].is_array()) fail(path, "'children' must be a list");
        for (auto& child : desc["children"]) build(child, &go.transform(), base, path, depth + 1);
    }
    return &go;
}

// Builds the prefab's own content first and then applies the using entry on top, so the entry's
// values win. Paths in the prefab's content and in the overrides are relative to the new root;
// those in the entry's added components and children keep the base of the surrounding file.
GameObject* Builder::buildPrefabInstance(const Json& desc, Transform* parent, GameObject* base, const std::string& path,
                                         int depth) {
    if (!desc["prefab"].is_string()) fail(path, "'prefab' must be a prefab name");
    std::string prefabName = desc["prefab"].get<std::string>();
    std::string error;
    const Json& prefab = prefabJson(prefabName, error);
    if (!error.empty()) fail(path, error);
    std::string savedFile = file_;
    // Errors from here on belong to the prefab's file. The old name returns before the entry's own
    // keys are applied, as those stand in the outer file.
    file_ = "prefabs/" + prefabName + ".json";
    // Inside the prefab, paths are relative to its root; the root is built first.
    GameObject* root = nullptr;
    {
        // The root's own keys only: a copy of the whole prefab (the bike's hundred-odd parts) to
        // drop most of it again was a large share of every restart.
        Json rootDesc = Json::object();
        // Other keys are copied, "prefab" included, so a prefab can be based on another one: build
        // then expands that first. Unknown keys are copied too and are rejected by
        // applyObjectKeys.
        for (auto it = prefab.begin(); it != prefab.end(); ++it)
            if (it.key() != "children" && it.key() != "components") rootDesc[it.key()] = it.value();
        // Cuts the last name off the path, as build appends one again: "Body/Arm" gives "Body",
        // and "Arm" gives "". The base can be null because rootDesc holds no components whose
        // references would use it.
        root = build(rootDesc, parent, nullptr, path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/')),
                     depth + 1);
        // Components and children could not go through the build call above: their references need
        // the root as base, and it exists only now.
        if (prefab.contains("components")) addComponents(*root, prefab["components"], root, path);
        if (prefab.contains("children")) {
            if (!prefab["children"].is_array()) fail(path, "'children' must be a list");
            for (auto& child : prefab["children"]) build(child, &root->transform(), root, path, depth + 1);
        }
    }
    file_ = savedFile;
    // Only keys present in the entry are applied, so a prefab's tag or scale stays unless the
    // entry sets its own.
    applyObjectKeys(*root, desc, path);
    // Overrides find their targets by path, so the prefab's children must exist. The entry's own
    // components and children come later and cannot be targets.
    if (desc.contains("overrides")) applyOverrides(*root, desc["overrides"], path);
    // These are additional components. Listing a type the prefab already has attaches another one;
    // changing the existing one takes an override.
    if (desc.contains("components")) addComponents(*root, desc["components"], base, path);
    if (desc.contains("children")) {
        if (!desc["children"].is_array()) fail(path, "'children' must be a list");
        for (auto& child : desc["children"]) build(child, &root->transform(), base, path, depth + 1);
    }
    return root;
}

// Sets only the keys that are present, which lets it run twice on a prefab root: first with the
// prefab's keys, then with those of the entry using it. "components", "children", "prefab" and
// "overrides" are accepted here but handled by the callers.
void Builder::applyObjectKeys(GameObject& go, const Json& desc, const std::string& path) {
    static const char* known[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "prefab", "overrides"};
    // All keys are checked before any is applied, so a misspelt "positon" stops the load instead
    // of being ignored.
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) fail(path, "unknown key '" + it.key() + "'" + didYouMean(it.key(), {std::begin(known), std::end(known)}));
    }
    if (desc.contains("name")) {
        if (!desc["name"].is_string()) fail(path, "'name' must be a string");
        go.setName(desc["name"].get<std::string>());
    }
    if (desc.contains("tag")) {
        if (!desc["tag"].is_string()) fail(path, "'tag' must be a string");
        go.setTag(desc["tag"].get<std::string>());
    }
    if (desc.contains("layer")) {
        auto& l = desc["layer"];
        if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31) fail(path, "'layer' must be 0..31");
        go.setLayer(l.get<int>());
    }
    if (desc.contains("active")) {
        if (!desc["active"].is_boolean()) fail(path, "'active' must be true or false");
        EngineAccess::setActiveSelfQuietly(go, desc["active"].get<bool>());
    }
    Vector3 v;
    if (desc.contains("position")) {
        if (!readVector3(desc["position"], v)) fail(path, "'position' must be [x, y, z]");
        go.transform().setLocalPosition(v);
    }
    if (desc.contains("rotation")) {
        // Three angles only; the four-number quaternion form that component fields take is not
        // accepted for an object.
        if (!readVector3(desc["rotation"], v)) fail(path, "'rotation' must be Euler angles [x, y, z]");
        go.transform().setLocalRotation(Quaternion::Euler(v));
    }
    if (desc.contains("scale")) {
        if (!readVector3(desc["scale"], v)) fail(path, "'scale' must be [x, y, z]");
        go.transform().setLocalScale(v);
    }
}

// Attaches the components in list order and fills each one's fields before the next is made.
// References may still name components or objects that come later, since they are only queued.
void Builder::addComponents(GameObject& go, const Json& list, GameObject* base, const std::string& path) {
    if (!list.is_array()) fail(path, "'components' must be a list");
    for (auto& cdesc : list) {
        if (!cdesc.is_object() || !cdesc.contains("type") || !cdesc["type"].is_string())
            fail(path, "each component needs a \"type\"");
        std::string typeName = cdesc["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info) fail(path, "unknown component '" + typeName + "'" + didYouMean(typeName, componentNames()));
        if (!info->create) fail(path, "component '" + typeName + "' cannot be created from a scene");
        Component& c = EngineAccess::attach(go, info->create(), false);
        for (auto it = cdesc.begin(); it != cdesc.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                // The flag belongs to Behaviour. For any other component the cast gives null, and
                // "enabled" is refused with the same message as a value that is not a bool.
                auto* b = dynamic_cast<Behaviour*>(&c);
                if (!b || !it.value().is_boolean()) fail(path, "field '" + typeName + ".enabled': expected true or false");
                EngineAccess::enabledFlag(*b) = it.value().get<bool>();
                continue;
            }
            setField(c, typeName, it.key(), it.value(), base, path);
        }
    }
}

// Shared by component entries and overrides. Plain values are written at once, references are
// queued with their base.
void Builder::setField(Component& c, const std::string& typeName, const std::string& fieldName, const Json& value,
                       GameObject* base, const std::string& path) {
    // The field is looked up by the component's actual type; typeName is used only in messages.
    const TypeInfo* info = TypeRegistry::Of(c);
    const FieldInfo* f = info ? info->Field(fieldName) : nullptr;
    std::string where = "field '" + typeName + "." + fieldName + "'";
    if (!f) fail(path, "unknown " + where + didYouMean(fieldName, fieldNames(info)));
    if (isReferenceKind(f->kind)) {
        // Resolved after the whole build: note the file now, which may be a prefab's.
        pending_.push_back(PendingRef{&c, f, value, base, file_ + ": object '" + path + "', " + where});
        return;
    }
    std::string error;
    if (!readFieldValue(*f, f->address(c), value, error)) fail(path, where + ": " + error);
}

// Splits each key at the last '/' and then at the first '.' after it: "Arm/Hand/Grip.force" means
// child "Arm/Hand", component "Grip", field "force". Dots in child names do no harm, as only the
// last part is searched. A key without '/' is about the root itself.
void Builder::applyOverrides(GameObject& root, const Json& overrides, const std::string& path) {
    if (!overrides.is_object()) fail(path, "'overrides' must be an object of \"[child/path/]Component.field\": value");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& key = it.key();
        size_t slash = key.rfind('/');
        std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
        std::string compField = slash == std::string::npos ? key : key.substr(slash + 1);
        size_t dot = compField.find('.');
        if (dot == std::string::npos) fail(path, "override '" + key + "' must name Component.field");
        std::string typeName = compField.substr(0, dot), fieldName = compField.substr(dot + 1);
        Ref<Transform> target = root.transform().Find(childPath);
        if (!target) fail(path, "override '" + key + "': no child '" + childPath + "'");
        Ref<Component> c = target->gameObject().GetComponentByName(typeName);
        if (!c) fail(path + (childPath.empty() ? "" : "/" + childPath), "override '" + key + "': no component '" + typeName + "'");
        // The root is passed as base, so an overriding reference is written just like one inside
        // the prefab, relative to its root.
        setField(*c, typeName, fieldName, it.value(), &root, path + (childPath.empty() ? "" : "/" + childPath));
    }
}

// Within a prefab "Arm/Hand" is searched below its root and nowhere else, "." is that root, and a
// leading '/' leaves the prefab: "/Arm/Hand" means "Hand" under a scene root "Arm". Without a base
// the '/' makes no difference. refPath must not be empty, as its first character is read;
// resolveOne filters out empty strings.
GameObject* Builder::lookup(const std::string& refPath, GameObject* base) const {
    if (base && refPath[0] != '/') {
        if (refPath == ".") return base;
        Ref<Transform> t = base->transform().Find(refPath);
        return t ? &t->gameObject() : nullptr;
    }
    std::string p = refPath[0] == '/' ? refPath.substr(1) : refPath;
    size_t slash = p.find('/');
    std::string rootName = p.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    // Roots can share a name, so a root without the rest of the path does not end the search. The
    // first one that has it wins.
    for (GameObject* r : roots)
        if (r->name() == rootName) {
            Ref<Transform> t = r->transform().Find(rest);
            if (t) return &t->gameObject();
        }
    // Roots already in the scene (a prefab instanced at run time) and objects kept from an earlier
    // scene can be referred to as well.
    for (auto& go : Engine::current().objects())
        if (go->alive() && (EngineAccess::sceneId(*go) == 0 || EngineAccess::sceneId(*go) == sceneId_) &&
            !go->transform().parent() && go->name() == rootName) {
            Ref<Transform> t = go->transform().Find(rest);
            if (t) return &t->gameObject();
        }
    return nullptr;
}

// Replaces the field's whole value, lists included, by what the JSON names. A path that leads
// nowhere ends the load rather than leaving an empty reference.
void Builder::resolveOne(PendingRef& p) {
    // Uses the place noted when the field was queued; by now file_ and path_ no longer say where
    // the value came from.
    auto err = [&](const std::string& what) { throw LoadError{p.where + ": " + what}; };
    auto object = [&](const Json& v) -> GameObject* {
        // Null and an empty string both mean "no object" on purpose and are not dangling
        // references.
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return nullptr;
        if (!v.is_string()) err("expected an object path, got " + std::string(v.type_name()));
        GameObject* go = lookup(v.get<std::string>(), p.base);
        if (!go) err("dangling reference '" + v.get<std::string>() + "'");
        return go;
    };
    auto component = [&](const Json& v) -> Component* {
        GameObject* go = object(v);
        if (!go) return nullptr;
        // The path names only an object, so the field's type picks the component: the transform is
        // tried first, then the components in their order, and the first that fits is taken.
        if (p.field->accepts(go->transform())) return &go->transform();
        for (auto& c : go->components())
            if (p.field->accepts(*c)) return c.get();
        err("'" + v.get<std::string>() + "' has no component of the field's type");
        return nullptr;
    };
    void* m = p.field->address(*p.component);
    switch (p.field->kind) {
        case FieldKind::ObjectRef: {
            GameObject* go = object(p.value);
            *static_cast<Ref<GameObject>*>(m) = Ref<GameObject>(go);
            break;
        }
        case FieldKind::ObjectRefList: {
            if (!p.value.is_array()) err("expected a list of object paths");
            auto& list = *static_cast<std::vector<Ref<GameObject>>*>(m);
            list.clear();
            // Null entries become empty references, so the list keeps its length and order.
            for (auto& e : p.value) list.emplace_back(object(e));
            break;
        }
        case FieldKind::ComponentRef:
            p.field->clearComponents(m);
            p.field->assignComponent(m, component(p.value));
            break;
        case FieldKind::ComponentRefList:
            if (!p.value.is_array()) err("expected a list of object paths");
            p.field->clearComponents(m);
            for (auto& e : p.value) p.field->assignComponent(m, component(e));
            break;
        case FieldKind::Action: {
            if (!p.value.is_array()) err("expected a list of calls {\"target\", \"component\", \"method\", \"arg\"}");
            Action& action = *static_cast<Action*>(m);
            action.calls.clear();
            for (auto& c : p.value) {
                if (!c.is_object() || !c.contains("method") || !c["method"].is_string())
                    err("each call needs a \"method\"");
                // Checked before c.value below, which throws on another type; the error would then
                // lack the field's place.
                if (c.contains("component") && !c["component"].is_string())
                    err("a call's \"component\" must be a component name");
                ActionCall call;
                call.target = Ref<GameObject>(object(c.value("target", Json(nullptr))));
                call.component = c.value("component", "");
                call.method = c["method"].get<std::string>();
                if (c.contains("arg")) {
                    auto& a = c["arg"];
                    // The type in the file picks the type of the argument. Integers are tested
                    // before numbers in general, because is_number holds for both: 3 is stored as
                    // an int, 3.0 as a float.
                    if (a.is_string()) call.argument = a.get<std::string>();
                    else if (a.is_boolean()) call.argument = a.get<bool>();
                    else if (a.is_number_integer()) call.argument = a.get<int>();
                    else if (a.is_number()) call.argument = a.get<float>();
                    else err("a call's \"arg\" must be a string, number or bool");
                }
                // The names are checked only when the call has both a target and a component;
                // otherwise the call is stored with no check of its method.
                if (call.target && !call.component.empty()) {
                    const TypeInfo* info = TypeRegistry::Find(call.component);
                    if (!info) err("unknown component '" + call.component + "' in a call" + didYouMean(call.component, componentNames()));
                    if (!info->Method(call.method))
                        err("'" + call.component + "' has no bound method '" + call.method + "'" + didYouMean(call.method, methodNames(*info)));
                }
                action.calls.push_back(std::move(call));
            }
            break;
        }
        default: break;
    }
}

void Builder::resolve() {
    // The order matters: an overriding reference is queued after the prefab's own value and so
    // replaces it. Both are resolved, so a dangling path in the prefab fails the load even if it
    // is overridden.
    for (auto& p : pending_) resolveOne(p);
    pending_.clear();
}

}  // namespace

// Returns the scene's path below "scenes" without the extension, or nothing if there is no such
// scene or a bare name fits several.
std::optional<std::string> resolveSceneName(const std::string& name) {
    // ".." is refused so that a name cannot lead out of the "scenes" folder.
    if (name.empty() || name.find("..") != std::string::npos) return std::nullopt;
    if (Resources::Find("scenes/" + name + ".json")) return name;
    if (name.find('/') != std::string::npos) return std::nullopt;
    // A bare name also finds a scene in a subfolder, as long as only one has that name (the same
    // relative name in the author's folder and the built-in one is one scene: the author's).
    namespace fs = std::filesystem;
    std::optional<std::string> found;
    for (const std::string& dir : Resources::searchDirs()) {
        const fs::path root = fs::path(dir) / "scenes";
        std::error_code ec;
        // The error_code forms do not throw, so a search directory without a "scenes" folder is
        // simply passed over.
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().filename() != name + ".json") continue;
            // For example "scenes/city/night.json" becomes "city/night".
            std::string relative = fs::relative(it->path(), root, ec).replace_extension().generic_string();
            if (found && *found != relative) return std::nullopt;
            found = relative;
        }
    }
    return found;
}

// Gives back the resolved name with the text, so a request for "night" can return as "city/night".
std::optional<SceneFile> readSceneFile(const std::string& name) {
    auto resolved = resolveSceneName(name);
    if (!resolved) return std::nullopt;
    auto text = Resources::ReadText("scenes/" + *resolved + ".json");
    if (!text) return std::nullopt;
    return SceneFile{*resolved, std::move(*text)};
}

// roots and settingsJson are written only on success, error only on failure. label is used for
// messages and plays no part in finding the text.
bool buildScene(const std::string& label, const std::string& jsonText, int sceneId, std::vector<GameObject*>& roots,
                std::string& settingsJson, std::string& error) {
    std::string file = "scenes/" + label + ".json";
    // A restart loads the same text again, and parsing it is the dearest part of a load: the last
    // scene parsed is kept.
    static std::string parsedText;
    static Json parsed;
    // Compared by content, so a changed file is parsed afresh under any label. The kept pair is
    // replaced only after a successful parse; a broken text leaves the last good one in place.
    if (jsonText != parsedText) {
        if (std::string refused = refusedText(jsonText); !refused.empty()) {
            error = file + ": " + refused;
            return false;
        }
        Json fresh = Json::parse(jsonText, nullptr, false);
        if (fresh.is_discarded()) {
            error = file + ": not valid JSON: " + jsonSyntaxError(jsonText);
            return false;
        }
        parsed = std::move(fresh);
        parsedText = jsonText;
    }
    const Json& scene = parsed;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        error = file + ": a scene needs an \"objects\" list";
        return false;
    }
    Builder b(file, sceneId);
    try {
        for (auto& desc : scene["objects"]) b.build(desc, nullptr, nullptr, "", 0);
        // Only after all entries, so an object may refer to one further down the file.
        b.resolve();
    } catch (const LoadError& e) {
        error = e.message;
        return false;
    } catch (const Json::exception& e) {
        error = b.wrongType(e);
        return false;
    }
    settingsJson = scene.contains("settings") ? scene["settings"].dump() : "{}";
    roots = b.roots;
    return true;
}

// Wraps the name in a small entry, {"prefab": name}, so a prefab made at run time takes the same
// path as one used in a scene. The objects go into the active scene. On failure it returns null
// with error set.
GameObject* buildPrefab(const std::string& name, Transform* parent, std::string& error) {
    Engine& e = Engine::current();
    Builder b("prefabs/" + name + ".json", e.activeSceneId());
    Json desc = {{"prefab", name}};
    try {
        GameObject* root = b.build(desc, parent, nullptr, "", 0);
        b.resolve();
        return root;
    } catch (const LoadError& err) {
        error = err.message;
    } catch (const Json::exception& err) {
        error = b.wrongType(err);
    }
    // Never awoken: drop the half-built tree without callbacks.
    if (b.first) Object::Destroy(b.first);
    return nullptr;
}

}  // namespace gorge
