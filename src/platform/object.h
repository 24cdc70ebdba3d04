#pragma once
// Scene objects and components.
//
// A GameObject has a name, tag, layer, an active flag, one Transform and a list of components.
// Behaviours get the lifecycle callbacks; the frame order is written down in engine/core/Engine.h.
// Lookups return Ref<T>: an empty Ref means "not found", and using it throws NullReferenceError.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace gorge {

class GameObject;
class Transform;
class Collider;
struct TypeInfo;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool alive() const { return life_->alive; }
    const std::shared_ptr<Liveness>& liveness() const { return life_; }
    uint64_t instanceId() const { return id_; }

    // Destroys after the current frame's LateUpdate, or after `delaySeconds` of game time.
    // A GameObject goes with its children; a component goes alone.
    static void Destroy(Object* target, float delaySeconds = 0);
    static void Destroy(const Ref<GameObject>& target, float delaySeconds = 0);
    // Keeps a root object (and its tree) across scene loads.
    static void DontDestroyOnLoad(GameObject& root);

private:
    friend class EngineAccess;
    std::shared_ptr<Liveness> life_;
    uint64_t id_;
};

template <class T>
Ref<T>::Ref(T* target) : ptr_(target), life_(target ? static_cast<const Object*>(target)->liveness() : nullptr) {}

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }
    // Registered type name ("BikeController"), or the C++ name for unregistered types.
    std::string typeName() const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class EngineAccess;
    GameObject* gameObject_ = nullptr;
};

// A component with lifecycle callbacks. Every callback runs inside the engine's error guard: an
// exception is logged with component and object and ends only that callback.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnAnimatorIK(int layerIndex) {}

    // Runs the routine at once up to its first wait. The routine ends when it returns, when this
    // component is destroyed or disabled with its object, or on StopAllCoroutines.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

private:
    friend class EngineAccess;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
};

class Transform final : public Component {
public:
    enum class Space { Self, World };

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::Euler(deg)); }

    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::Euler(deg)); }
    Vector3 lossyScale() const;

    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    // These replace the whole world rotation (the previous yaw is dropped), as the game expects.
    void setUp(Vector3 v) { setRotation(Quaternion::FromToRotation(Vector3::up(), v)); }
    void setRight(Vector3 v) { setRotation(Quaternion::FromToRotation(Vector3::right(), v)); }
    void setForward(Vector3 v) { setRotation(Quaternion::LookRotation(v)); }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const;  // throws std::out_of_range
    // Child by path "a/b/c", name by name; empty Ref when any step is missing.
    Ref<Transform> Find(const std::string& path) const;
    int siblingIndex() const;
    bool IsChildOf(const Transform& other) const;

    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void Rotate(Vector3 axis, float angleDeg, Space space = Space::Self);
    void Translate(Vector3 delta, Space space = Space::Self);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;
    Matrix4x4 localToWorldMatrix() const;

    // Changes with every change of this transform or an ancestor; lets physics notice poses set
    // by scripts.
    uint64_t changeStamp() const;
    const std::vector<Transform*>& children() const { return children_; }

private:
    friend class GameObject;
    friend class EngineAccess;
    void MarkChanged();
    void invalidateWorld();
    void updateWorld() const;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // A change stamps the transform from one counter for all; the world stamp, the newest stamp
    // of the transform and its ancestors, is worked out with the world pose, so that a change
    // need not visit the part of the subtree whose pose nobody has read since the last one.
    uint64_t localStamp_ = 1;
    mutable uint64_t worldStamp_ = 0;
    mutable bool worldValid_ = false;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
};

class GameObject final : public Object {
public:
    // Creates a new object in the active scene, at the origin, active, with no components.
    static GameObject& Create(const std::string& name = "GameObject");

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() const { return *transform_; }

    template <class T>
    T& AddComponent();
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Adds a registered component by type name; empty when the name is unknown.
    Ref<Component> AddComponentByName(const std::string& typeName);
    Ref<Component> GetComponentByName(const std::string& typeName) const;

    // Lookups over the loaded scenes. Find takes an exact name, or a path "a/b/c" from a root.
    static Ref<GameObject> Find(const std::string& nameOrPath);
    static Ref<GameObject> FindWithTag(const std::string& tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(const std::string& tag);
    template <class T>
    static Ref<T> FindObjectOfType();
    template <class T>
    static std::vector<Ref<T>> FindObjectsOfType();

    // Copies a tree (components and their fields) at a world pose; the copy is named
    // original + "(Clone)". Awake runs inside the call, Start before its first Update.
    static GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Instantiates a prefab from assets/prefabs/<name>.json; throws std::runtime_error if it fails.
    static GameObject& InstantiatePrefab(const std::string& prefabName, Vector3 position, Quaternion rotation,
                                         Transform* parent = nullptr);

    // Calls every registered method of that name with a string argument on this object's components.
    // Returns false when no component has such a method, and for an inactive object, which gets none.
    bool SendMessage(const std::string& method, const std::string& argument = {});

    ~GameObject() override;

private:
    friend class EngineAccess;
    friend class Object;
    GameObject(std::string name);
    Component& attach(std::unique_ptr<Component> c, bool runAwake);
    static void forEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // Recomputes the cached activeInHierarchy of this object and its descendants.
    void refreshActiveInHierarchy();

    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // cached: read on every callback of every behaviour
    int sceneId_ = 0;
    bool destroyQueued_ = false;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---------------------------------------------------------------------------------------------
// Template definitions

inline Transform& Component::transform() const { return gameObject_->transform(); }
inline const std::string& Component::name() const { return gameObject_->name(); }
inline const std::string& Component::tag() const { return gameObject_->tag(); }

template <class T>
Ref<T> Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T& ref = *c;
    attach(std::move(c), true);
    return ref;
}

namespace object_detail {
// A final class is matched by its exact type, far cheaper than dynamic_cast's walk of the
// class tree (component lookups run in every step).
template <class T, class From>
T* componentAs(From* c) {
    if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}
}  // namespace object_detail

template <class T>
Ref<T> GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return Ref<T>(transform_.get());
    } else {
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = object_detail::componentAs<T>(c.get())) return Ref<T>(t);
        return {};
    }
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = object_detail::componentAs<T>(c.get())) out.emplace_back(t);
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return {};
    if (auto r = GetComponent<T>()) return r;
    for (Transform* child : transform_->children())
        if (auto r = child->gameObject().GetComponentInChildren<T>(includeInactive)) return r;
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto& r : GetComponents<T>()) out.push_back(r);
    for (Transform* child : transform_->children())
        for (auto& r : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(r);
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_.get(); t; t = t->parent())
        if (auto r = t->gameObject().GetComponent<T>()) return r;
    return {};
}

template <class T>
Ref<T> GameObject::FindObjectOfType() {
    Ref<T> found;
    forEachObject(false, [&](GameObject& go) {
        found = go.GetComponent<T>();
        return !found.valid();
    });
    return found;
}

template <class T>
std::vector<Ref<T>> GameObject::FindObjectsOfType() {
    std::vector<Ref<T>> out;
    forEachObject(false, [&](GameObject& go) {
        for (auto& r : go.GetComponents<T>()) out.push_back(r);
        return true;
    });
    return out;
}

}  // namespace gorge
