/*
 * Stores descriptions of types and finds them by name or by std::type_index. The map by name owns
 * the entries and the map by type points into them, which works because std::map does not move its
 * nodes. The lookups call resolveInheritance first, which merges the fields and methods of base
 * types into the derived ones.
 */
#include <functional>
#include <map>
#include <unordered_map>

#include "platform/reflect.h"

namespace gorge {

namespace {
struct Registry {
    std::map<std::string, TypeInfo> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    bool resolved = false;
};
Registry& registry() {
    static Registry r;
    return r;
}

// Base fields go first, as if declared in the base; done once, after static registration.
void resolveInheritance() {
    auto& r = registry();
    if (r.resolved) return;
    r.resolved = true;
    std::map<TypeInfo*, bool> done;
    std::function<void(TypeInfo&)> resolve = [&](TypeInfo& t) {
        if (done[&t]) return;
        // Marked before the recursion, so a type is merged once even when several derived types
        // lead to it.
        done[&t] = true;
        // A base of void stands for no base at all.
        if (t.baseType == std::type_index(typeid(void))) return;
        auto it = r.byType.find(t.baseType);
        // If the base was not registered, the type keeps just its own members.
        if (it == r.byType.end()) return;
        // The base is completed first, so its lists already hold what it inherits. For A with x, B
        // from A with y and C from B with z, C ends up with x, y, z.
        resolve(*it->second);
        std::vector<FieldInfo> fields = it->second->fields;
        for (auto& f : t.fields) fields.push_back(f);
        t.fields = std::move(fields);
        std::vector<MethodInfo> methods = it->second->methods;
        for (auto& m : t.methods) methods.push_back(m);
        t.methods = std::move(methods);
    };
    for (auto& [name, info] : r.byName) resolve(info);
}
}  // namespace

const FieldInfo* TypeInfo::Field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::Method(const std::string& n) const {
    // Later entries belong to the derived type and win over the base's.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

namespace TypeRegistry {
void Add(TypeInfo info) {
    auto& r = registry();
    std::string name = info.name;
    // Registering a name again replaces the contents but keeps the map node, so pointers to the
    // entry still point at valid storage.
    auto [it, inserted] = r.byName.insert_or_assign(name, std::move(info));
    r.byType[it->second.type] = &it->second;
    r.resolved = false;
}

const TypeInfo* Find(const std::string& name) {
    resolveInheritance();
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &it->second;
}

const TypeInfo* Find(std::type_index type) {
    resolveInheritance();
    auto& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

// typeid on a reference to a polymorphic class gives the object's actual type, so a derived
// component finds its own entry.
const TypeInfo* Of(const Component& c) { return Find(std::type_index(typeid(c))); }

// The result is sorted by name, as it follows the order of the map.
std::vector<const TypeInfo*> All() {
    resolveInheritance();
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : registry().byName) out.push_back(&t);
    return out;
}
}  // namespace TypeRegistry

}  // namespace gorge
