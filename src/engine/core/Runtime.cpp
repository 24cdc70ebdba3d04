/*
 * Collects module factories in a process-wide list and builds an engine's modules from it.
 * Registering only stores a factory; installModules saves the options, then calls the factories in
 * order.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <vector>

namespace gorge {

namespace {
struct Entry {
    int order;
    std::string name;
    ModuleFactory factory;
};
std::vector<Entry>& factories() {
    // Built on first use, so registrations from static initialisers work in whatever sequence they
    // run.
    static std::vector<Entry> list;
    return list;
}
RuntimeOptions& options() {
    static RuntimeOptions o;
    return o;
}
}  // namespace

bool registerModuleFactory(int order, const std::string& name, ModuleFactory factory) {
    factories().push_back(Entry{order, name, std::move(factory)});
    return true;
}

void installModules(Engine& engine, const RuntimeOptions& opts) {
    options() = opts;
    auto list = factories();
    // Stable, so modules of equal order keep their registration order.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (auto& e : list)
        if (auto m = e.factory(opts)) engine.addModule(std::move(m));
}

const RuntimeOptions& runtimeOptions() { return options(); }

}  // namespace gorge
