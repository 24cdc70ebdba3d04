/*
 * Runs the list of calls stored in an Action and converts their arguments between text, number and
 * bool. Invoke finds each call's target object, then either sends it a message or looks up the
 * component's method by name through TypeRegistry. A call that cannot be resolved is logged and
 * skipped, so the later ones still run.
 */
#include <string>

#include "engine/core/Guard.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace gorge {

namespace detail {
std::string argToString(const MethodArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    // std::to_string writes six decimals, so 0.5 becomes "0.500000".
    if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
    return {};
}
float argToFloat(const MethodArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1.0f : 0.0f;
    // std::stof throws when the text does not start with a number, and so does std::stoi in
    // argToInt.
    if (auto* s = std::get_if<std::string>(&a)) return std::stof(*s);
    return 0;
}
int argToInt(const MethodArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&a)) return std::stoi(*s);
    return 0;
}
bool argToBool(const MethodArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    if (auto* f = std::get_if<float>(&a)) return *f != 0;
    // Just the exact text "true" counts: "True" and "1" give false.
    if (auto* s = std::get_if<std::string>(&a)) return *s == "true";
    return false;
}
}  // namespace detail

void Action::Invoke() const { Invoke(MethodArg{}); }

void Action::Invoke(const MethodArg& dynamicValue) const {
    for (const ActionCall& call : calls) {
        GameObject* go = call.target.getOrNull();
        if (!go) {
            Log::Error("Action", "the target of " + call.component + "." + call.method + " is missing");
            continue;
        }
        // An argument stored with the call wins over the one passed to Invoke, which fills in
        // where none was stored.
        const MethodArg& arg = std::holds_alternative<std::monostate>(call.argument) ? dynamicValue : call.argument;
        if (call.component.empty()) {
            go->SendMessage(call.method, detail::argToString(arg));
            continue;
        }
        Ref<Component> c = go->GetComponentByName(call.component);
        const TypeInfo* info = c ? TypeRegistry::Of(*c) : nullptr;
        const MethodInfo* m = info ? info->Method(call.method) : nullptr;
        if (!m) {
            Log::Error("Action", "'" + go->name() + "' has no " + call.component + "." + call.method);
            continue;
        }
        guarded(c.get(), call.method, [&] { m->invoke(*c, arg); });
    }
}

}  // namespace gorge
