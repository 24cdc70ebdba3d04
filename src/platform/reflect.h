#pragma once
// Component registry with field reflection. Each component registers its scene-settable fields
// and its bindable methods once, next to its definition:
//
//   GORGE_COMPONENT(BikeController) {
//       t.Field("EngineTorque", &BikeController::EngineTorque);
//       t.Field("coll_frontWheel", &BikeController::coll_frontWheel);
//       t.Method("ShiftGears", &BikeController::ShiftGears);
//   }
//
// The scene loader fills fields by name from JSON; Instantiate copies them; the sim tool and
// tests read and write them by name. Field storage is type-erased here so that game code never
// sees the JSON library.

#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/curve.h"
#include "platform/object.h"

namespace gorge {

// A path to an asset below assets/ ("textures/stage1.png", "sounds/engine_idle.wav").
struct AssetPath {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const AssetPath&) const = default;
};

// A bitmask of physics layers.
struct LayerMask {
    int value = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1); }
    bool operator==(const LayerMask&) const = default;
};

// The argument a bound method is called with.
using MethodArg = std::variant<std::monostate, std::string, float, int, bool>;

// One call of a bound method on a component found by object path: what a button's click runs.
struct ActionCall {
    Ref<GameObject> target;
    std::string component;  // registered type name
    std::string method;
    MethodArg argument;
};
// The list of calls a UI event (a click, a slider change) runs, in order.
struct Action {
    std::vector<ActionCall> calls;
    // Each call runs inside the error guard; a missing target is logged, the others still run.
    void Invoke() const;
    // For slider-style actions: calls whose argument is empty get `dynamicValue` instead.
    void Invoke(const MethodArg& dynamicValue) const;
};

enum class FieldKind {
    Bool, Int, Float, Double, String, Vector2, Vector3, Vector4, Quaternion, Color,
    LayerMask, Asset, Curve, ObjectRef, ComponentRef, Action,
    BoolList, IntList, FloatList, StringList, Vector3List, ColorList, AssetList, ObjectRefList, ComponentRefList,
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    // Address of the member inside a component of the owning type.
    std::function<void*(Component&)> address;
    // For ComponentRef(List): does this component fit the member's Ref<T>? And store it.
    std::function<bool(Component&)> accepts;
    std::function<void(void* member, Component*)> assignComponent;       // Ref<T> or push_back to vector
    std::function<Component*(const void* member, size_t index)> readComponent;  // nullptr if empty/dead
    std::function<size_t(const void* member)> componentCount;
    std::function<void(void* member)> clearComponents;
    std::string refTypeName;  // for error messages
};

struct MethodInfo {
    std::string name;
    // Argument kind the method takes: monostate index = none.
    size_t argIndex = 0;
    std::function<void(Component&, const MethodArg&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::type_index baseType = typeid(void);
    // Which per-frame callbacks the type overrides (CallbackBits); the main loop skips the rest.
    uint32_t callbacks = ~0u;

    const FieldInfo* Field(const std::string& n) const;
    const MethodInfo* Method(const std::string& n) const;
};

namespace TypeRegistry {
void Add(TypeInfo info);
const TypeInfo* Find(const std::string& name);
const TypeInfo* Find(std::type_index type);
// Walks the registered types from the most derived; first match for a component's dynamic type.
const TypeInfo* Of(const Component& c);
std::vector<const TypeInfo*> All();
}  // namespace TypeRegistry

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsRefVector : std::false_type {};
template <class T> struct IsRefVector<std::vector<Ref<T>>> : std::true_type { using Target = T; };

template <class M>
constexpr FieldKind kindOf() {
    if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>) return FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<M, double>) return FieldKind::Double;
    else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<M, Vector2>) return FieldKind::Vector2;
    else if constexpr (std::is_same_v<M, Vector3>) return FieldKind::Vector3;
    else if constexpr (std::is_same_v<M, Vector4>) return FieldKind::Vector4;
    else if constexpr (std::is_same_v<M, Quaternion>) return FieldKind::Quaternion;
    else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
    else if constexpr (std::is_same_v<M, LayerMask>) return FieldKind::LayerMask;
    else if constexpr (std::is_same_v<M, AssetPath>) return FieldKind::Asset;
    else if constexpr (std::is_same_v<M, AnimationCurve>) return FieldKind::Curve;
    else if constexpr (std::is_same_v<M, Action>) return FieldKind::Action;
    else if constexpr (std::is_same_v<M, Ref<GameObject>>) return FieldKind::ObjectRef;
    else if constexpr (IsRef<M>::value) return FieldKind::ComponentRef;
    else if constexpr (std::is_same_v<M, std::vector<bool>>) return FieldKind::BoolList;
    else if constexpr (std::is_same_v<M, std::vector<int>>) return FieldKind::IntList;
    else if constexpr (std::is_same_v<M, std::vector<float>>) return FieldKind::FloatList;
    else if constexpr (std::is_same_v<M, std::vector<std::string>>) return FieldKind::StringList;
    else if constexpr (std::is_same_v<M, std::vector<Vector3>>) return FieldKind::Vector3List;
    else if constexpr (std::is_same_v<M, std::vector<Color>>) return FieldKind::ColorList;
    else if constexpr (std::is_same_v<M, std::vector<AssetPath>>) return FieldKind::AssetList;
    else if constexpr (std::is_same_v<M, std::vector<Ref<GameObject>>>) return FieldKind::ObjectRefList;
    else if constexpr (IsRefVector<M>::value) return FieldKind::ComponentRefList;
    else static_assert(sizeof(M) == 0, "this member type cannot be a scene field");
}

template <class A>
constexpr size_t argIndexOf() {
    if constexpr (std::is_same_v<A, void>) return 0;
    else if constexpr (std::is_same_v<A, std::string>) return 1;
    else if constexpr (std::is_same_v<A, float>) return 2;
    else if constexpr (std::is_same_v<A, int>) return 3;
    else if constexpr (std::is_same_v<A, bool>) return 4;
    else static_assert(sizeof(A) == 0, "bound methods take nothing, a string, a float, an int or a bool");
}
// Converts an argument to what the method takes (a float slider value to an int method, etc.).
std::string argToString(const MethodArg& a);
float argToFloat(const MethodArg& a);
int argToInt(const MethodArg& a);
bool argToBool(const MethodArg& a);
}  // namespace detail

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(const std::string& name, M C::*member) {
        return add<M>(name, [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); });
    }

    // A field reached through an accessor, for members of a settings struct inside the component:
    //   t.FieldAt("suspensionSpring.spring", [](WheelCollider& w) -> float& { return w.suspensionSpring.spring; });
    template <class F>
    TypeBuilder& FieldAt(const std::string& name, F access) {
        using M = std::remove_reference_t<decltype(access(std::declval<C&>()))>;
        return add<M>(name, [access](Component& c) -> void* { return &access(static_cast<C&>(c)); });
    }

    TypeBuilder& Method(const std::string& name, void (C::*fn)()) {
        return add(name, 0, [fn](Component& c, const MethodArg&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class A>
    TypeBuilder& Method(const std::string& name, void (C::*fn)(A)) {
        using Arg = std::decay_t<A>;
        return add(name, detail::argIndexOf<Arg>(), [fn](Component& c, const MethodArg& a) {
            if constexpr (std::is_same_v<Arg, std::string>) (static_cast<C&>(c).*fn)(detail::argToString(a));
            else if constexpr (std::is_same_v<Arg, float>) (static_cast<C&>(c).*fn)(detail::argToFloat(a));
            else if constexpr (std::is_same_v<Arg, int>) (static_cast<C&>(c).*fn)(detail::argToInt(a));
            else (static_cast<C&>(c).*fn)(detail::argToBool(a));
        });
    }

    // Takes over the fields and methods registered for a base class (resolved on first lookup,
    // so registration order across files does not matter).
    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, C>);
        info_.baseType = std::type_index(typeid(Base));
        return *this;
    }

private:
    template <class M>
    TypeBuilder& add(const std::string& name, std::function<void*(Component&)> address) {
        FieldInfo f;
        f.name = name;
        f.kind = detail::kindOf<M>();
        f.address = std::move(address);
        if constexpr (detail::IsRef<M>::value && !std::is_same_v<M, Ref<GameObject>>) {
            using T = typename detail::IsRef<M>::Target;
            f.refTypeName = typeid(T).name();
            f.accepts = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
            f.assignComponent = [](void* m, Component* c) { *static_cast<M*>(m) = Ref<T>(dynamic_cast<T*>(c)); };
            f.readComponent = [](const void* m, size_t) -> Component* { return static_cast<const M*>(m)->getOrNull(); };
            f.componentCount = [](const void*) -> size_t { return 1; };
            f.clearComponents = [](void* m) { static_cast<M*>(m)->reset(); };
        } else if constexpr (detail::IsRefVector<M>::value && !std::is_same_v<M, std::vector<Ref<GameObject>>>) {
            using T = typename detail::IsRefVector<M>::Target;
            f.refTypeName = typeid(T).name();
            f.accepts = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
            f.assignComponent = [](void* m, Component* c) { static_cast<M*>(m)->emplace_back(dynamic_cast<T*>(c)); };
            f.readComponent = [](const void* m, size_t i) -> Component* { return (*static_cast<const M*>(m))[i].getOrNull(); };
            f.componentCount = [](const void* m) { return static_cast<const M*>(m)->size(); };
            f.clearComponents = [](void* m) { static_cast<M*>(m)->clear(); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& add(const std::string& name, size_t argIndex, std::function<void(Component&, const MethodArg&)> fn) {
        info_.methods.push_back(MethodInfo{name, argIndex, std::move(fn)});
        return *this;
    }
    TypeInfo& info_;
};

enum CallbackBits : uint32_t { kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4, kOnGUIBit = 8 };

// A member pointer still typed as Behaviour's means no class down to C overrides it.
template <class C>
constexpr uint32_t overriddenCallbacks() {
    if constexpr (!std::is_base_of_v<Behaviour, C>) {
        return 0;
    } else {
        uint32_t m = 0;
        if (!std::is_same_v<decltype(&C::FixedUpdate), void (Behaviour::*)()>) m |= kFixedUpdateBit;
        if (!std::is_same_v<decltype(&C::Update), void (Behaviour::*)()>) m |= kUpdateBit;
        if (!std::is_same_v<decltype(&C::LateUpdate), void (Behaviour::*)()>) m |= kLateUpdateBit;
        if (!std::is_same_v<decltype(&C::OnGUI), void (Behaviour::*)()>) m |= kOnGUIBit;
        return m;
    }
}

template <class C>
bool RegisterComponent(const std::string& name, void (*reflect)(TypeBuilder<C>&)) {
    TypeInfo info;
    info.name = name;
    info.type = std::type_index(typeid(C));
    info.callbacks = overriddenCallbacks<C>();
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
        info.create = [] { return std::unique_ptr<Component>(new C()); };
    TypeBuilder<C> builder(info);
    if (reflect) reflect(builder);
    TypeRegistry::Add(std::move(info));
    return true;
}

}  // namespace gorge

// Registers component TYPE under its own name; the block that follows lists its fields with `t`.
#define GORGE_COMPONENT(TYPE) GORGE_COMPONENT_NAMED(TYPE, #TYPE)
#define GORGE_COMPONENT_NAMED(TYPE, NAME)                                                            \
    static void gorgeReflect_##TYPE(::gorge::TypeBuilder<TYPE>& t);                                 \
    [[maybe_unused]] static const bool gorgeRegistered_##TYPE =                                     \
        ::gorge::RegisterComponent<TYPE>(NAME, &gorgeReflect_##TYPE);                               \
    static void gorgeReflect_##TYPE([[maybe_unused]] ::gorge::TypeBuilder<TYPE>& t)
