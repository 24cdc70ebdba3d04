/*
 * Owns the game objects and modules and drives them through each frame. A new tree gets Awake and
 * OnEnable in activateNewTree, while Start waits in a queue for runPendingStarts; the per-frame
 * callbacks then run from the lists that registerBehaviour fills. Destruction has two stages:
 * destroyNow and destroyComponentNow run the last callbacks and mark things dead, and compact
 * frees them later, because the lists hold raw pointers. A scene load builds the new scene beside
 * the old one and gives up the old one only when that has worked.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Guard.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TimeState.h"
#include "engine/scene_io/SceneLoader.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace gorge {

namespace {
Engine* currentEngine = nullptr;

template <class F>
void forTree(GameObject& root, F&& f) {
    // The child list is read after this call, so a child that f adds to the root is walked as
    // well.
    f(root);
    // Walk a copy: a callback may detach a child, which would shift its siblings under an index.
    // Children that callbacks add are activated or deactivated by their own setParent.
    std::vector<Transform*> kids = root.transform().children();
    for (Transform* kid : kids) forTree(kid->gameObject(), f);
}
}  // namespace

// The name is asked only of a living component; a null or dead one still gets its line, with "?"
// in place of what cannot be read.
void logCallbackError(const Component* c, std::string_view callback, std::string_view what) {
    std::string who = c ? c->typeName() : std::string("?");
    std::string obj = c && c->alive() ? c->name() : std::string("?");
    Log::Error("Engine", Log::Format("{}.{} on '{}': {}", who, callback, obj, what));
}

Engine::Engine() : routines_(std::make_unique<RoutineScheduler>()) {
    currentEngine = this;
    TimeState::get().reset();
    logListener_ = Log::AddListener([this](LogLevel level, std::string_view, std::string_view) {
        if (level == LogLevel::Error) ++stats_.errors;
    });
}

Engine::~Engine() {
    // The listener captured `this`, so it goes first and nothing logged during the teardown
    // reaches stats_.
    Log::RemoveListener(logListener_);
    // Tear down without callbacks into game code: the process or test is ending.
    routines_.reset();
    objects_.clear();  // before the modules, which components may still call on their way out
    // These lists point into objects_, which has just been emptied.
    for (auto* list : {&behaviours_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &guiDrawers_}) list->clear();
    modules_.clear();
    // A newer engine may have taken the slot since; it keeps it.
    if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::current() {
    if (!currentEngine) throw std::logic_error("no engine is running");
    return *currentEngine;
}
Engine* Engine::currentOrNull() { return currentEngine; }

void Engine::addModule(std::unique_ptr<EngineModule> module) { modules_.push_back(std::move(module)); }

void Engine::forEachModule(void (EngineModule::*hook)()) {
    for (auto& m : modules_) {
        // Caught per module, so one that throws does not keep the others from their hook.
        try {
            (m.get()->*hook)();
        } catch (const std::exception& e) {
            Log::Error(m->moduleName(), e.what());
        }
    }
}

GameObject& Engine::createObject(const std::string& name, int sceneId) {
    // The object is held by pointer, so the returned reference survives growth of objects_. No
    // callback runs here: Awake and OnEnable come from activateNewTree.
    objects_.emplace_back(EngineAccess::newObject(name));
    GameObject& go = *objects_.back();
    EngineAccess::sceneId(go) = sceneId;
    return go;
}

void Engine::registerBehaviour(Behaviour& b) {
    behaviours_.push_back(&b);
    const TypeInfo* info = TypeRegistry::Of(b);
    // A type without registered info gets all the bits and so lands in every list, since nothing
    // tells which callbacks it overrides.
    uint32_t mask = info ? info->callbacks : ~0u;
    if (mask & kFixedUpdateBit) fixedUpdaters_.push_back(&b);
    if (mask & kUpdateBit) updaters_.push_back(&b);
    if (mask & kLateUpdateBit) lateUpdaters_.push_back(&b);
    if (mask & kOnGUIBit) guiDrawers_.push_back(&b);
}
void Engine::queueStart(Behaviour& b) { pendingStart_.push_back(&b); }

namespace {
void awakeAndEnable(Engine& e, GameObject& go) {
    auto& comps = EngineAccess::components(go);
    // By index with the size read again each time, because Awake and OnEnable may add components
    // and so move the vector's storage.
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(comps[i].get());
        if (!b || !b->alive()) continue;
        if (!go.activeInHierarchy()) return;  // an Awake switched the object off
        if (!EngineAccess::awoken(*b)) {
            // Set before the call, so an Awake that leads back here for the same object does not
            // run twice. enabledCalled below is set early for the same reason.
            EngineAccess::awoken(*b) = true;
            guarded(b, "Awake", [&] { b->Awake(); });
        }
        // A disabled behaviour on an active object has had its Awake by now, but gets no OnEnable.
        if (b->alive() && b->enabled() && !EngineAccess::enabledCalled(*b)) {
            EngineAccess::enabledCalled(*b) = true;
            guarded(b, "OnEnable", [&] { b->OnEnable(); });
        }
        // The same behaviour may be queued more than once; runPendingStarts skips those already
        // started.
        if (!EngineAccess::started(*b)) e.queueStart(*b);
    }
}
}  // namespace

void Engine::activateNewTree(GameObject& root) {
    forTree(root, [&](GameObject& go) {
        if (go.alive() && go.activeInHierarchy()) awakeAndEnable(*this, go);
    });
}

void Engine::propagateActive(GameObject& root, bool wasActive) {
    bool now = root.activeInHierarchy();
    // `wasActive` is the state from before the caller's change. Without a real change, as when a
    // child is switched on under an inactive parent, nobody is called.
    if (now == wasActive) return;
    if (now) {
        activateNewTree(root);
        return;
    }
    forTree(root, [&](GameObject& go) {
        if (go.activeInHierarchy()) return;  // moved out of the tree by an OnDisable
        auto& comps = EngineAccess::components(go);
        for (size_t i = 0; i < comps.size(); ++i) {  // OnDisable may add components
            auto* b = dynamic_cast<Behaviour*>(comps[i].get());
            if (!b || !b->alive()) continue;
            routines_->stopAll(*b);
            // The flag pairs the two callbacks: only a behaviour that got OnEnable gets OnDisable,
            // and just once.
            if (EngineAccess::enabledCalled(*b)) {
                EngineAccess::enabledCalled(*b) = false;
                guarded(b, "OnDisable", [&] { b->OnDisable(); });
            }
        }
    });
}

void Engine::queueDestroy(Object& target, float delaySeconds) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        // Repeated immediate requests for one object are dropped. A delayed request does not set
        // the flag, so an immediate one made later still gets in ahead of it.
        if (EngineAccess::destroyQueued(*go) && delaySeconds <= 0) return;
        if (delaySeconds <= 0) EngineAccess::destroyQueued(*go) = true;
    }
    // At time 10 a delay of 2 is due at 12. Without a delay, minus infinity makes it due at the
    // next pass whatever the clock says.
    double due = delaySeconds > 0 ? TimeState::get().time + delaySeconds : -std::numeric_limits<double>::infinity();
    pendingDestroy_.push_back(PendingDestroy{target.liveness(), &target, due});
}

void Engine::destroyComponentNow(Component& c) {
    if (!c.alive()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // Routines stop before the callbacks, and the component still counts as alive during
        // OnDisable and OnDestroy; it is marked dead only after them.
        routines_->stopAll(*b);
        if (EngineAccess::enabledCalled(*b)) {
            EngineAccess::enabledCalled(*b) = false;
            guarded(b, "OnDisable", [&] { b->OnDisable(); });
        }
        // A behaviour that never had its Awake, say on an object that was never active, goes
        // without OnDestroy.
        if (EngineAccess::awoken(*b)) guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    EngineAccess::kill(c);
    needsCompact_ = true;
}

void Engine::destroyNow(GameObject& root) {
    if (!root.alive()) return;
    // OnDisable / OnDestroy may parent new objects into the dying tree: they go with it, or they
    // would outlive the parent they point at. A few passes settle it. Whatever was in the tree
    // goes, even if a callback moved it out.
    std::vector<GameObject*> tree;
    std::unordered_set<GameObject*> inTree;
    // Adds what is under the root now and has not been seen yet. `tree` keeps the order of
    // discovery, parents first, and `inTree` keeps out duplicates. Nothing is taken out again,
    // which is how an object moved away by a callback still goes.
    auto gather = [&] {
        forTree(root, [&](GameObject& go) {
            if (inTree.insert(&go).second) tree.push_back(&go);
        });
    };
    gather();
    for (int pass = 0; pass < 8; ++pass) {
        bool calledBack = false;
        for (size_t t = 0; t < tree.size(); ++t) {
            auto& comps = EngineAccess::components(*tree[t]);
            for (size_t i = 0; i < comps.size(); ++i)
                if (comps[i]->alive()) {
                    calledBack = true;
                    destroyComponentNow(*comps[i]);
                }
        }
        size_t before = tree.size();
        gather();
        // Settled once a pass has found no living component and no new object. After eight passes
        // whatever is left is killed below without callbacks.
        if (!calledBack && tree.size() == before) break;
    }
    for (GameObject* go : tree) {
        Transform* p = go->transform().parent();
        // Links between two dying objects can stay, as both go together; only a living parent must
        // forget its child.
        if (!p || inTree.count(&p->gameObject())) continue;
        // The root, or one a callback moved under a living object: let go of it.
        auto& sib = EngineAccess::children(*p);
        sib.erase(std::remove(sib.begin(), sib.end(), &go->transform()), sib.end());
        EngineAccess::parent(go->transform()) = nullptr;
    }
    for (GameObject* go : tree) {
        for (auto& c : EngineAccess::components(*go)) EngineAccess::kill(*c);  // any left after the passes
        EngineAccess::kill(go->transform());
        EngineAccess::kill(*go);
    }
    GORGE_ASSERT(!root.alive(), "a destroyed tree takes its root");
    needsCompact_ = true;
}

void Engine::processDestroys(bool all) {
    // OnDestroy may destroy more; a few passes settle it.
    for (int pass = 0; pass < 8 && !pendingDestroy_.empty(); ++pass) {
        // Each pass takes the due entries out into a list of their own, because OnDestroy may add
        // to pendingDestroy_ while they are worked through. `all` takes the delayed ones as well.
        double now = TimeState::get().time;
        std::vector<PendingDestroy> due;
        auto keep = std::stable_partition(pendingDestroy_.begin(), pendingDestroy_.end(),
                                          [&](const PendingDestroy& p) { return !all && p.dueTime > now; });
        due.assign(keep, pendingDestroy_.end());
        pendingDestroy_.erase(keep, pendingDestroy_.end());
        if (due.empty()) break;
        for (auto& p : due) {
            auto life = p.life.lock();
            // The target may have gone with its parent earlier in this batch, or been freed since
            // it was queued. Its raw pointer is used only after this check.
            if (!life || !life->alive) continue;
            if (auto* go = dynamic_cast<GameObject*>(p.target)) destroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(p.target)) destroyComponentNow(*c);
        }
    }
    compact();
}

void Engine::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // The lists of raw pointers are cleaned first: alive() can be asked only while the dead
    // behaviours are still in memory, and the loops below free them.
    auto deadB = [](Behaviour* b) { return !b->alive(); };
    for (auto* list : {&behaviours_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &guiDrawers_})
        list->erase(std::remove_if(list->begin(), list->end(), deadB), list->end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), deadB), pendingStart_.end());
    for (auto& go : objects_) {
        auto& comps = EngineAccess::components(*go);
        comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& c) { return !c->alive(); }), comps.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& go) { return !go->alive(); }),
                   objects_.end());
}

void Engine::runPendingStarts() {
    // Start may create objects that queue their own Start: run until none is left.
    while (!pendingStart_.empty()) {
        std::vector<Behaviour*> batch;
        // Swapped out, so a Start that queues others fills a fresh list and does not disturb the
        // loop over this one.
        batch.swap(pendingStart_);
        for (Behaviour* b : batch) {
            if (!b->alive() || EngineAccess::started(*b)) continue;
            if (!b->isActiveAndEnabled()) continue;  // re-queued when it gets enabled
            EngineAccess::started(*b) = true;
            guarded(b, "Start", [&] { b->Start(); });
        }
    }
}

namespace {
template <class F>
void forEachLive(const std::vector<Behaviour*>& list, std::string_view callback, F&& call) {
    size_t n = list.size();  // behaviours added during the loop wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // A behaviour whose Start has not run yet gets no per-frame callback. The state is read
        // anew for each one, so switching off a later behaviour takes effect within the same loop.
        if (!b->alive() || !EngineAccess::started(*b) || !b->enabled() || !b->gameObject().activeInHierarchy())
            continue;
        guarded(b, callback, [&] { call(*b); });
    }
}
}  // namespace

void Engine::runFixedStep() {
    auto& t = TimeState::get();
    // Moved on before the callbacks, so they see the time at the end of their step.
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    forEachLive(fixedUpdaters_, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
    for (auto& m : modules_) {
        try {
            m->fixedStep(t.fixedDeltaTime);
        } catch (const std::exception& e) {
            Log::Error(m->moduleName(), e.what());
        }
    }
    t.inFixedStep = false;
    ++stats_.fixedSteps;
    // Behaviours created in this step get their Start before a following step of the same frame.
    runPendingStarts();
}

void Engine::frame(float realDeltaSeconds) {
    auto& t = TimeState::get();
    // Written as a negation so that NaN becomes 0 along with negative times.
    if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;
    ++t.frameCount;
    ++stats_.frames;
    t.unscaledDeltaTime = realDeltaSeconds;
    t.unscaledTime += realDeltaSeconds;

    forEachModule(&EngineModule::beginFrame);

    // The cap comes before the scale: 0.5 s of real time with a maximum of 0.1 and a scale of 0.5
    // gives 0.05. Unscaled time has already taken the full 0.5.
    t.deltaTime = std::min(realDeltaSeconds, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    runPendingStarts();
    // With fixedTime 0.10, a step of 0.02 and time 0.15, two steps run, to 0.12 and 0.14, and the
    // remaining 0.01 carries over to later frames. At scale 0 the loop is skipped outright, so the
    // tolerance cannot let a step through during a pause.
    if (t.timeScale > 0) {
        // A small tolerance so that a frame time equal to the step does not drift a step late.
        while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) runFixedStep();
    }
    forEachModule(&EngineModule::afterFixedSteps);

    runPendingStarts();
    forEachLive(updaters_, "Update", [](Behaviour& b) { b.Update(); });
    routines_->resumeReady();
    forEachModule(&EngineModule::afterUpdate);
    forEachLive(lateUpdaters_, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
    forEachModule(&EngineModule::lateUpdate);

    // Objects destroyed up to here are gone before the render hooks. A request made from OnGUI
    // waits for this point in the next frame.
    processDestroys(false);

    forEachModule(&EngineModule::render);
    forEachModule(&EngineModule::beginGui);
    if (guiEnabled_) forEachLive(guiDrawers_, "OnGUI", [](Behaviour& b) { b.OnGUI(); });
    forEachModule(&EngineModule::endGui);

    if (hasPendingScene_) {
        // Cleared before the load, so a scene requested by a callback during it is kept for the
        // next frame.
        hasPendingScene_ = false;
        loadSceneNow(pendingScene_);
    }
}

void Engine::unloadSceneObjects(int keepSceneId) {
    // Gathered first, because destroyNow runs callbacks that may create objects and so grow
    // objects_ under the loop.
    std::vector<GameObject*> roots;
    for (auto& go : objects_) {
        int id = EngineAccess::sceneId(*go);
        // Scene id 0 marks objects that outlive scene loads. Only roots are picked, since
        // destroyNow takes their children along, whatever id those carry.
        if (go->alive() && id != 0 && id != keepSceneId && !go->transform().parent()) roots.push_back(go.get());
    }
    for (GameObject* r : roots) destroyNow(*r);
    // Pending delayed destroys of the old scene are moot now.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const PendingDestroy& p) {
                                             auto l = p.life.lock();
                                             return !l || !l->alive;
                                         }),
                          pendingDestroy_.end());
    compact();
}

bool Engine::loadSceneNow(const std::string& name) {
    std::optional<SceneFile> file = readSceneFile(name);
    if (!file) {
        Log::Error("SceneManager", "no scene named '" + name + "'; the current scene stays");
        return false;
    }
    return loadSceneFromText(file->name, file->text);
}

bool Engine::loadSceneFromText(const std::string& label, const std::string& jsonText) {
    // The id is used up even when the load fails, so what a failed build left behind can be told
    // by it from everything else.
    int sceneId = nextSceneId_++;
    std::string error;
    std::vector<GameObject*> roots;
    std::string settings;
    if (!buildScene(label, jsonText, sceneId, roots, settings, error)) {
        // Nothing of the new scene was awoken, so it goes without callbacks.
        for (auto& go : objects_)
            if (EngineAccess::sceneId(*go) == sceneId) {
                for (auto& c : EngineAccess::components(*go)) EngineAccess::kill(*c);
                EngineAccess::kill(go->transform());
                EngineAccess::kill(*go);
            }
        needsCompact_ = true;
        compact();
        GORGE_ASSERT(std::none_of(objects_.begin(), objects_.end(),
                                  [&](auto& go) { return EngineAccess::sceneId(*go) == sceneId; }),
                     "a failed scene load leaves none of its objects");
        Log::Error("SceneLoader", error);
        return false;
    }
    // The old scene is still whole when the modules hear this hook.
    forEachModule(&EngineModule::sceneUnloading);
    unloadSceneObjects(sceneId);
    // Set after the old scene's last callbacks and before the new scene's first ones, so an Awake
    // already sees the new name and settings, and so do the modules in sceneLoaded.
    activeSceneId_ = sceneId;
    activeScene_ = label;
    sceneSettings_ = settings;
    for (GameObject* r : roots)
        if (r->alive()) activateNewTree(*r);
    forEachModule(&EngineModule::sceneLoaded);
    return true;
}

}  // namespace gorge
