// Drops the baked mesh with its scene, so that a stage never walks on the last stage's ground.

#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshWorld.h"

namespace gorge {
namespace {

class NavigationModule final : public EngineModule {
public:
    const char* moduleName() const override { return "Navigation"; }
    void sceneUnloading() override { NavMeshWorld::get().Clear(); }
};

const bool registered = registerModuleFactory(40, "navigation", [](const RuntimeOptions&) {
    return std::unique_ptr<EngineModule>(new NavigationModule());
});

}  // namespace
}  // namespace gorge
