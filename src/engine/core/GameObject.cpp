/*
 * Implements the lifetime, activation and lookup side of objects, components and behaviours. Each
 * object carries a shared liveness flag, and the searches here skip what is no longer alive.
 * Activity is cached per object and pushed down the tree, while callbacks run through guarded() so
 * that an exception ends only that one. A behaviour's awoken, enabledCalled and started flags
 * decide which callback is still due, so each flag set here is set before its callback runs.
 * Queues, routines and scene ids belong to the current Engine.
 */
#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Guard.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene_io/Cloner.h"
#include "engine/scene_io/SceneLoader.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace gorge {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

// life_ is shared, so a holder of a copy can still read the flag after the object is gone. Ids
// start at 1 and rise in creation order.
Object::Object() : life_(std::make_shared<Liveness>()), id_(nextInstanceId++) {}
Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* target, float delaySeconds) {
    // Null and already dead targets are ignored, so a repeated Destroy on a dead object does
    // nothing. Live ones are only queued here, not deleted.
    if (!target || !target->alive()) return;
    if (dynamic_cast<Transform*>(target)) {
        Log::Error("Engine", "a Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    Engine::current().queueDestroy(*target, delaySeconds);
}

void Object::Destroy(const Ref<GameObject>& target, float delaySeconds) { Destroy(target.getOrNull(), delaySeconds); }

void Object::DontDestroyOnLoad(GameObject& root) {
    if (root.transform().parent()) {
        Log::Warn("Engine", "DontDestroyOnLoad only works on root objects: '" + root.name() + "'");
        return;
    }
    // A std::function, because the lambda has to call itself by name. Scene id 0 goes on the whole
    // tree as it stands now; children added later are not marked by this call.
    std::function<void(GameObject&)> mark = [&](GameObject& go) {
        EngineAccess::sceneId(go) = 0;
        for (Transform* c : go.transform().children()) mark(c->gameObject());
    };
    mark(root);
}

std::string Component::typeName() const {
    if (const TypeInfo* info = TypeRegistry::Of(*this)) return info->name;
    // Unregistered (test or engine-internal) types: the demangled name without namespaces.
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
    // The name was copied into a string above, so the buffer that __cxa_demangle allocated can go.
    // It may be null here, which free accepts.
    std::free(demangled);
    size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// ---------------------------------------------------------------------------------------------
// Behaviour

Behaviour::~Behaviour() = default;

// alive() is tested before gameObject(), so a dead behaviour never reaches for its object.
bool Behaviour::isActiveAndEnabled() const { return enabled_ && alive() && gameObject().activeInHierarchy(); }

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The new flag is already stored, so a change made while inactive or before Awake is kept
    // without a callback; attach, for one, reads it after Awake.
    if (!gameObject().activeInHierarchy() || !awoken_) return;
    if (on && !enabledCalled_) {
        // Set before the callback, so that an OnEnable that disables its own behaviour finds the
        // flag true and gets the matching OnDisable.
        enabledCalled_ = true;
        guarded(this, "OnEnable", [&] { OnEnable(); });
        if (!started_) Engine::current().queueStart(*this);
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        guarded(this, "OnDisable", [&] { OnDisable(); });
    }
}

void Behaviour::StartCoroutine(Routine routine) {
    if (!alive()) return;
    if (!gameObject().activeInHierarchy()) {
        Log::Error("Engine", "coroutine not started: '" + name() + "' is inactive");
        return;
    }
    Engine::current().routines().start(*this, routine.release());
}

void Behaviour::StopAllCoroutines() {
    // Tolerates a missing engine, unlike StartCoroutine, so it can be called when no engine is
    // current.
    if (auto* e = Engine::currentOrNull()) e->routines().stopAll(*this);
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    // The transform is held apart from components_, so loops over that list never meet it and it
    // needs its own handling in the destructor and in GetComponentByName.
    transform_ = std::make_unique<Transform>();
    EngineAccess::setGameObject(*transform_, this);
}

GameObject::~GameObject() {
    // All flags drop before any member is destroyed, so a component's destructor that checks a
    // sibling or the transform sees it as dead whatever the order.
    for (auto& c : components_) EngineAccess::kill(*c);
    EngineAccess::kill(*transform_);
}

GameObject& GameObject::Create(const std::string& name) {
    Engine& e = Engine::current();
    return e.createObject(name, e.activeSceneId());
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Engine", "layer " + std::to_string(layer) + " is out of 0..31 on '" + name_ + "'");
        return;
    }
    // Compared before the store, so setting the same layer again does not count as a change.
    if (layer != layer_) ++EngineAccess::layerChanges();
    layer_ = layer;
}

// Reads the parent's cached value instead of climbing to the root, so the parent must be up to
// date already; the recursion goes from parent to child for that reason. A child with activeSelf_
// true under an inactive parent comes out inactive.
void GameObject::refreshActiveInHierarchy() {
    const Transform* p = transform_->parent();
    activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    for (Transform* c : transform_->children()) c->gameObject().refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the refresh overwrites it, because propagateActive needs the earlier state. The
    // flags of the whole subtree are settled before that call.
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    refreshActiveInHierarchy();
    if (auto* e = Engine::currentOrNull()) e->propagateActive(*this, was);
}

// The owner is set and the component stored before Awake, so Awake can use its object and find
// itself there. With runAwake false or an inactive object, a behaviour is only registered and
// stays unawoken.
Component& GameObject::attach(std::unique_ptr<Component> c, bool runAwake) {
    Component& ref = *c;
    EngineAccess::setGameObject(ref, this);
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) {
        Engine& e = Engine::current();
        e.registerBehaviour(*b);
        if (runAwake && activeInHierarchy()) {
            // Set first, so that setEnabled called inside Awake acts at once. If Awake switches
            // itself off and on again, setEnabled has already run OnEnable, and the enabledCalled
            // test below prevents a second one.
            EngineAccess::awoken(*b) = true;
            guarded(b, "Awake", [&] { b->Awake(); });
            // Awake may have destroyed or disabled the component, so both are checked afresh.
            if (b->alive() && b->enabled() && !EngineAccess::enabledCalled(*b)) {
                EngineAccess::enabledCalled(*b) = true;
                guarded(b, "OnEnable", [&] { b->OnEnable(); });
            }
            e.queueStart(*b);
        }
    }
    return ref;
}

Ref<Component> GameObject::AddComponentByName(const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    // An unknown name, or a type registered without a factory, gives an empty reference.
    if (!info || !info->create) return {};
    return Ref<Component>(&attach(info->create(), true));
}

Ref<Component> GameObject::GetComponentByName(const std::string& typeName) const {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    for (auto& c : components_) {
        if (!c->alive()) continue;
        if (info) {
            const TypeInfo* ci = TypeRegistry::Of(*c);
            // Climbs the registered base types, so a component also answers to the name of its
            // base. The climb ends when a base name is not registered.
            for (const TypeInfo* t = ci; t; t = TypeRegistry::Find(t->baseType))
                if (t == info) return Ref<Component>(c.get());
        }
    }
    if (typeName == "Transform") return Ref<Component>(transform_.get());
    return {};
}

void GameObject::forEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    auto* e = Engine::currentOrNull();
    if (!e) return;
    auto& objs = e->objects();
    // The size is read again on each pass, so objects appended by visit are reached too. A visit
    // that returns false ends the walk.
    for (size_t i = 0; i < objs.size(); ++i) {
        GameObject& go = *objs[i];
        if (!go.alive()) continue;
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (!visit(go)) return;
    }
}

Ref<GameObject> GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos) {
        // "/A/B/C" and "A/B/C" both split into the root name "A" and the rest "B/C".
        std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        Ref<GameObject> found;
        forEachObject(false, [&](GameObject& go) {
            if (go.transform().parent() || go.name() != rootName) return true;
            Ref<Transform> t = go.transform().Find(rest);
            // forEachObject vetted only the root, so the object at the end of the path needs its
            // own activity check. If it fails, the walk goes on to the next root of the same name.
            if (t && t->gameObject().activeInHierarchy()) found = Ref<GameObject>(&t->gameObject());
            return !found.valid();
        });
        return found;
    }
    Ref<GameObject> found;
    forEachObject(false, [&](GameObject& go) {
        if (go.name() == nameOrPath) found = Ref<GameObject>(&go);
        return !found.valid();
    });
    return found;
}

Ref<GameObject> GameObject::FindWithTag(const std::string& tag) {
    Ref<GameObject> found;
    forEachObject(false, [&](GameObject& go) {
        if (go.tag() == tag) found = Ref<GameObject>(&go);
        return !found.valid();
    });
    return found;
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<Ref<GameObject>> out;
    forEachObject(false, [&](GameObject& go) {
        if (go.tag() == tag) out.emplace_back(&go);
        return true;
    });
    return out;
}

GameObject& GameObject::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject& copy = cloneTree(original, parent);
    // The pose is set before activateNewTree, so whatever activation runs already sees the copy in
    // place.
    copy.transform().SetPositionAndRotation(position, rotation);
    Engine::current().activateNewTree(copy);
    return copy;
}

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
    GameObject& copy = cloneTree(original, parent);
    // Without a parent the copy takes the original's world pose, since the original may itself sit
    // under a parent. With one, the pose from cloneTree stays.
    if (!parent) copy.transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
    Engine::current().activateNewTree(copy);
    return copy;
}

GameObject& GameObject::InstantiatePrefab(const std::string& prefabName, Vector3 position, Quaternion rotation,
                                          Transform* parent) {
    std::string error;
    GameObject* root = buildPrefab(prefabName, parent, error);
    // The function returns a reference and cannot report a missing prefab as null, so it throws
    // with buildPrefab's message.
    if (!root) throw std::runtime_error(error);
    root->setName(root->name() + "(Clone)");
    root->transform().SetPositionAndRotation(position, rotation);
    Engine::current().activateNewTree(*root);
    return *root;
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument) {
    if (!alive() || !activeInHierarchy()) return false;
    bool any = false;
    // Indexed with the size read afresh, because a handler may add components and make the vector
    // reallocate. Disabled behaviours receive messages too; only dead components are skipped.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->alive()) continue;
        const TypeInfo* info = TypeRegistry::Of(*c);
        const MethodInfo* m = info ? info->Method(method) : nullptr;
        if (!m) continue;
        // Set before the call, so a handler that throws still counts as having received the
        // message.
        any = true;
        guarded(c, method, [&] { m->invoke(*c, MethodArg{argument}); });
    }
    return any;
}

}  // namespace gorge
