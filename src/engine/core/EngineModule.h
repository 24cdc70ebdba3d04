#pragma once
// A service that plugs into the main loop (physics, rendering, audio, input, network pumps).
// Hooks run in the order the modules were added; see Engine.h for where each hook sits.

namespace gorge {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual const char* moduleName() const = 0;

    virtual void beginFrame() {}
    virtual void fixedStep(float fixedDeltaTime) {}
    // Once per frame after the fixed steps (also when none ran), before Update: interpolated poses.
    virtual void afterFixedSteps() {}
    // Once per frame after every Update and the routines, before LateUpdate: animation poses.
    virtual void afterUpdate() {}
    virtual void lateUpdate() {}
    virtual void render() {}
    virtual void beginGui() {}
    virtual void endGui() {}
    // Before the objects of the scene that is going away are destroyed.
    virtual void sceneUnloading() {}
    // After the objects of a new scene have been awoken.
    virtual void sceneLoaded() {}
};

}  // namespace gorge
