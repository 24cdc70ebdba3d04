#include "app/sim/ComponentDoc.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/scene_io/FieldCodec.h"
#include "platform/reflect.h"

namespace gorge::sim {

namespace {
// "N5gorge9RigidbodyE" -> "Rigidbody".
std::string readableTypeName(const std::string& mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                      &std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string kindName(const FieldInfo& f) {
    switch (f.kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::Double: return "double";
        case FieldKind::String: return "string";
        case FieldKind::Vector2: return "vector [x, y]";
        case FieldKind::Vector3: return "vector [x, y, z]";
        case FieldKind::Vector4: return "vector [x, y, z, w]";
        case FieldKind::Quaternion: return "rotation, Euler degrees [x, y, z]";
        case FieldKind::Color: return "colour [r, g, b, a]";
        case FieldKind::LayerMask: return "layer mask (bits)";
        case FieldKind::Asset: return "asset path";
        case FieldKind::Curve: return "curve [[time, value, inTangent, outTangent], ...]";
        case FieldKind::ObjectRef: return "object path";
        case FieldKind::ComponentRef: return "path to a " + readableTypeName(f.refTypeName);
        case FieldKind::Action: return "calls [{target, component, method, arg}]";
        case FieldKind::BoolList: return "list of bool";
        case FieldKind::IntList: return "list of int";
        case FieldKind::FloatList: return "list of float";
        case FieldKind::StringList: return "list of string";
        case FieldKind::Vector3List: return "list of [x, y, z]";
        case FieldKind::ColorList: return "list of colours";
        case FieldKind::AssetList: return "list of asset paths";
        case FieldKind::ObjectRefList: return "list of object paths";
        case FieldKind::ComponentRefList: return "list of paths to " + readableTypeName(f.refTypeName);
    }
    return "?";
}

// Floats are stored as float: print them as such (0.05, not 0.05000000074505806).
nlohmann::json floatsAsWritten(nlohmann::json v) {
    if (v.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", v.get<double>());
        return std::strtod(text, nullptr);
    }
    if (v.is_structured())
        for (auto& item : v) item = floatsAsWritten(item);
    return v;
}

std::string defaultText(const FieldInfo& f, Component& c) {
    if (isReferenceKind(f.kind) && f.kind != FieldKind::Action) return "";
    nlohmann::json v = floatsAsWritten(writeFieldValue(f, f.address(c)));
    if ((v.is_array() && v.empty()) || v == "") return "";
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string escaped;
    for (char ch : text) escaped += ch == '|' ? std::string("\\|") : std::string(1, ch);
    return "`" + escaped + "`";
}

const char* argName(size_t index) {
    static const char* names[] = {"", "string", "float", "int", "bool"};
    return index < 5 ? names[index] : "?";
}
}  // namespace

void writeComponentDoc(std::ostream& out) {
    std::vector<const TypeInfo*> types;
    for (const TypeInfo* t : TypeRegistry::All())
        if (t->create) types.push_back(t);  // abstract bases show through their subclasses
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });

    out << "# Components\n\n"
           "Every component a scene or prefab can use, with its fields, their types and defaults (a field left\n"
           "out of a scene keeps its default). Written by `gorgeleap-sim components > docs/components.md`;\n"
           "do not edit by hand, a test checks that it matches the code. How the files are laid out:\n"
           "`src/engine/scene_io/SceneLoader.h`. Object paths are from a scene root (\"mobileControls/accel\"),\n"
           "or, inside a prefab, from the prefab's root.\n\n";
    out << "Components:";
    for (size_t i = 0; i < types.size(); ++i) {
        std::string anchor = types[i]->name;
        std::transform(anchor.begin(), anchor.end(), anchor.begin(), [](unsigned char ch) { return std::tolower(ch); });
        out << (i ? ", " : " ") << "[" << types[i]->name << "](#" << anchor << ")";
    }
    out << ".\n";
    for (const TypeInfo* t : types) {
        out << "\n## " << t->name << "\n\n";
        std::unique_ptr<Component> sample = t->create();
        if (t->fields.empty()) {
            out << "No fields.\n";
        } else {
            out << "| field | type | default |\n|---|---|---|\n";
            for (const FieldInfo& f : t->fields)
                out << "| `" << f.name << "` | " << kindName(f) << " | " << defaultText(f, *sample) << " |\n";
        }
        if (!t->methods.empty()) {
            out << "\nMethods that calls can name:";
            for (size_t i = 0; i < t->methods.size(); ++i)
                out << (i ? ", " : " ") << "`" << t->methods[i].name << "(" << argName(t->methods[i].argIndex) << ")`";
            out << ".\n";
        }
    }
}

}  // namespace gorge::sim
