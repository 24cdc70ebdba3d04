// The physics module in the frame (order 30) and the Physics:: functions game code calls.

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/log.h"
#include "platform/time.h"

namespace gorge {

namespace {

class PhysicsModule final : public EngineModule {
public:
    PhysicsModule() {
        PhysicsSettings::resetToConfig();
        world_.applySettings();
        Time::setFixedDeltaTime(PhysicsSettings::active().fixedDeltaTime);
    }
    const char* moduleName() const override { return "Physics"; }
    void fixedStep(float dt) override { world_.step(dt); }
    void afterFixedSteps() override { world_.interpolate(Time::fixedStepFraction()); }
    void sceneLoaded() override {
        // Each scene starts from the config file's settings, with its own section on top.
        PhysicsSettings::resetToConfig();
        std::string error;
        if (Engine* e = Engine::currentOrNull())
            if (!PhysicsSettings::active().applySceneSection(e->sceneSettings(), error))
                Log::Error("Physics", "scene '" + e->activeSceneName() + "' physics settings: " + error);
        Time::setFixedDeltaTime(PhysicsSettings::active().fixedDeltaTime);
        world_.applySettings();
    }

private:
    PhysicsWorld world_;
};

const bool registered = registerModuleFactory(30, "physics", [](const RuntimeOptions&) {
    return std::unique_ptr<EngineModule>(new PhysicsModule());
});

}  // namespace
}  // namespace gorge
