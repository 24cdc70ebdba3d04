#pragma once
// The engine: object store, main loop, routines and scene switching.
//
// Frame order (one call of Engine::frame):
//   1. modules' beginFrame (input sampled once, network pumped)
//   2. time advances: dt = min(real dt, maximumDeltaTime) * timeScale
//   3. pending Start calls
//   4. zero or more fixed steps while fixedTime + fixedDeltaTime <= time; each step runs every
//      FixedUpdate, then the modules' fixedStep (physics step, then trigger callbacks); then the
//      modules' afterFixedSteps once (interpolated body poses)
//   5. pending Start calls, then every Update
//   6. routines whose wait is over resume, then the modules' afterUpdate (animators pose bones)
//   7. every LateUpdate, then the modules' lateUpdate (camera-relative work, audio listener)
//   8. destruction of objects whose Destroy is due
//   9. modules' render, then the GUI pass (modules' beginGui, every OnGUI, modules' endGui)
//  10. a requested scene load happens last
// Time scale 0 runs no fixed step and gives a frame time of 0; Update, LateUpdate and OnGUI
// still run and unscaled time still advances.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "platform/object.h"

namespace gorge {

struct EngineStats {
    long frames = 0;
    long fixedSteps = 0;
    long errors = 0;  // error lines logged since the engine was created
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that game code talks to; there is one at a time.
    static Engine& current();
    static Engine* currentOrNull();

    void addModule(std::unique_ptr<EngineModule> module);
    template <class M>
    M* module() const {
        for (auto& m : modules_)
            if (auto* p = dynamic_cast<M*>(m.get())) return p;
        return nullptr;
    }

    // Runs one whole frame with this much real time passed since the last one.
    void frame(float realDeltaSeconds);

    // Loads a scene at once (tools and tests); false, with one logged error, when it cannot.
    bool loadSceneNow(const std::string& name);
    // Loads a scene from already parsed JSON text; `label` names it in errors and as the active scene.
    bool loadSceneFromText(const std::string& label, const std::string& jsonText);
    void requestSceneLoad(const std::string& name) { pendingScene_ = name; hasPendingScene_ = true; }
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneId() const { return activeSceneId_; }
    // The "settings" object of the active scene file as JSON text ("{}" when it has none);
    // modules read their own sections from it when a scene loads.
    const std::string& sceneSettings() const { return sceneSettings_; }

    const EngineStats& stats() const { return stats_; }
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }
    // The OnGUI pass (immediate-mode readouts); off for pictures taken without the HUD.
    bool guiEnabled() const { return guiEnabled_; }
    void setGuiEnabled(bool on) { guiEnabled_ = on; }

    // ----- used by the engine's own parts (GameObject, loaders, modules) -----
    std::vector<std::unique_ptr<GameObject>>& objects() { return objects_; }
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    GameObject& createObject(const std::string& name, int sceneId);
    // Runs Awake / OnEnable for a freshly built tree (and queues Start).
    void activateNewTree(GameObject& root);
    void registerBehaviour(Behaviour& b);
    void queueStart(Behaviour& b);
    void queueDestroy(Object& target, float delaySeconds);
    // Calls OnEnable / OnDisable through the tree when activeInHierarchy changes.
    void propagateActive(GameObject& root, bool wasActive);
    class RoutineScheduler& routines() { return *routines_; }
    void forEachModule(void (EngineModule::*hook)());

private:
    void runPendingStarts();
    void runFixedStep();
    void processDestroys(bool all);
    void destroyNow(GameObject& go);
    void destroyComponentNow(Component& c);
    void compact();
    // Destroys every object of earlier scenes (not those kept across loads, nor the new scene).
    void unloadSceneObjects(int keepSceneId);

    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // Behaviours by the per-frame callbacks their type overrides, in creation order.
    std::vector<Behaviour*> fixedUpdaters_, updaters_, lateUpdaters_, guiDrawers_;
    std::vector<Behaviour*> pendingStart_;
    struct PendingDestroy {
        std::weak_ptr<Liveness> life;
        Object* target;
        double dueTime;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::unique_ptr<class RoutineScheduler> routines_;
    std::string activeScene_;
    std::string sceneSettings_ = "{}";
    int activeSceneId_ = 1;
    int nextSceneId_ = 2;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool quitRequested_ = false;
    bool guiEnabled_ = true;
    bool needsCompact_ = false;
    EngineStats stats_;
    int logListener_ = -1;
};

}  // namespace gorge
