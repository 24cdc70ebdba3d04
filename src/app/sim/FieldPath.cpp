#include "app/sim/FieldPath.h"

#include "engine/scene_io/FieldCodec.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge::sim {

std::optional<FieldPath> parseFieldPath(const std::string& text) {
    size_t slash = text.rfind('/');
    std::string object = slash == std::string::npos ? "" : text.substr(0, slash);
    std::string rest = slash == std::string::npos ? text : text.substr(slash + 1);
    size_t dot = rest.find('.');
    if (object.empty() || dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) return std::nullopt;
    return FieldPath{object, rest.substr(0, dot), rest.substr(dot + 1)};
}

namespace {
struct Target {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
};

std::optional<Target> locate(const FieldPath& p, std::string& error) {
    Ref<GameObject> go = GameObject::Find(p.object);
    if (!go) {
        error = "no active object '" + p.object + "'";
        return std::nullopt;
    }
    Ref<Component> c = go->GetComponentByName(p.component);
    if (!c) {
        error = "'" + p.object + "' has no component '" + p.component + "'";
        return std::nullopt;
    }
    const TypeInfo* info = TypeRegistry::Of(*c);
    const FieldInfo* f = info ? info->Field(p.field) : nullptr;
    if (!f) {
        error = p.component + " has no field '" + p.field + "'";
        return std::nullopt;
    }
    return Target{c.get(), f};
}
}  // namespace

std::optional<nlohmann::json> readField(const FieldPath& p, std::string& error) {
    auto t = locate(p, error);
    if (!t) return std::nullopt;
    return writeFieldValue(*t->field, t->field->address(*t->component));
}

bool writeField(const FieldPath& p, const std::string& valueText, std::string& error) {
    auto t = locate(p, error);
    if (!t) return false;
    if (isReferenceKind(t->field->kind)) {
        error = "reference fields cannot be set from a script";
        return false;
    }
    nlohmann::json v = nlohmann::json::parse(valueText, nullptr, false);
    if (v.is_discarded()) v = valueText;
    return readFieldValue(*t->field, t->field->address(*t->component), v, error);
}

}  // namespace gorge::sim
