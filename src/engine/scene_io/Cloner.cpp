/*
 * Copies a game object with its children and components in two passes. The first builds the
 * objects and empty components and records which copy stands for which original; the second copies
 * the registered fields and redirects references through that record. Fields have to wait for the
 * second pass because a reference may point to an object later in the tree, whose copy does not
 * exist until the first pass ends.
 */
#include "engine/scene_io/Cloner.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/EngineAccess.h"
#include "engine/scene_io/FieldCodec.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace gorge {

namespace {
// From each original object, transform and component to its copy. A pointer not in the map, such
// as one to an object outside the tree, is returned unchanged, so the clone shares it with the
// original.
struct CloneMap {
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    T* remap(T* p) const {
        if (!p) return nullptr;
        auto it = map.find(p);
        return it == map.end() ? p : static_cast<T*>(it->second);
    }
};

// Goes parent first, then children. `pairs` gathers the components whose fields are still to be
// copied.
GameObject& copyObjects(const GameObject& src, Transform* parent, CloneMap& m,
                        std::vector<std::pair<const Component*, Component*>>& pairs, int sceneId) {
    GameObject& dst = Engine::current().createObject(src.name(), sceneId);
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    EngineAccess::setActiveSelfQuietly(dst, src.activeSelf());
    if (parent) dst.transform().setParent(parent, false);
    // Local values are set after parenting, so the copy sits relative to its new parent as the
    // original does to its own.
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    m.map[&src] = &dst;
    m.map[&src.transform()] = &dst.transform();
    for (auto& c : src.components()) {
        if (!c->alive()) continue;
        const TypeInfo* info = TypeRegistry::Of(*c);
        if (!info || !info->create) {
            // Left out of the map too, so references to such a component go on pointing at the
            // original.
            Log::Warn("Instantiate", "component " + c->typeName() + " on '" + src.name() + "' is not registered and is not copied");
            continue;
        }
        Component& copy = EngineAccess::attach(dst, info->create(), false);
        // The enabled flag belongs to Behaviour, so it is carried over here for those components
        // only.
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
            EngineAccess::enabledFlag(static_cast<Behaviour&>(copy)) = b->enabled();
        m.map[c.get()] = &copy;
        pairs.emplace_back(c.get(), &copy);
    }
    for (Transform* child : src.transform().children())
        if (child->alive()) copyObjects(child->gameObject(), &dst.transform(), m, pairs, sceneId);
    return dst;
}
}  // namespace

GameObject& cloneTree(const GameObject& original, Transform* parent) {
    CloneMap m;
    std::vector<std::pair<const Component*, Component*>> pairs;
    Engine& e = Engine::current();
    GameObject& root = copyObjects(original, parent, m, pairs, e.activeSceneId());
    root.setName(original.name() + "(Clone)");
    for (auto& [src, dst] : pairs) {
        // Not null here: the first pass pairs only components with a registered type.
        const TypeInfo* info = TypeRegistry::Of(*src);
        for (const FieldInfo& f : info->fields) {
            const void* from = f.address(const_cast<Component&>(*src));
            void* to = f.address(*dst);
            // After this the copy's references still name the originals; the switch redirects
            // them.
            copyFieldValue(f, from, to);
            // Point references into the copied tree at the copies.
            switch (f.kind) {
                case FieldKind::ObjectRef: {
                    auto& r = *static_cast<Ref<GameObject>*>(to);
                    r = Ref<GameObject>(m.remap(r.getOrNull()));
                    break;
                }
                case FieldKind::ObjectRefList:
                    for (auto& r : *static_cast<std::vector<Ref<GameObject>>*>(to)) r = Ref<GameObject>(m.remap(r.getOrNull()));
                    break;
                case FieldKind::ComponentRef:
                case FieldKind::ComponentRefList: {
                    std::vector<Component*> targets;
                    // All targets are read before the clear, which would otherwise lose them;
                    // adding them back in turn keeps a list's order.
                    for (size_t i = 0; i < f.componentCount(to); ++i) targets.push_back(m.remap(f.readComponent(to, i)));
                    f.clearComponents(to);
                    for (Component* t : targets) f.assignComponent(to, t);
                    break;
                }
                case FieldKind::Action:
                    // A call aimed at an object inside the tree now reaches its copy; one aimed
                    // outside keeps its target.
                    for (auto& call : static_cast<Action*>(to)->calls) call.target = Ref<GameObject>(m.remap(call.target.getOrNull()));
                    break;
                default: break;
            }
        }
    }
    return root;
}

}  // namespace gorge
