// Trigger overlaps after each step: every trigger object is tested against the world, the pairs
// are diffed against the last step, and OnTriggerEnter / OnTriggerExit run on both sides.
// Like the reference behaviour, the callbacks also reach disabled behaviours (so that a trigger
// can enable one), but not objects that are inactive.

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/physics/BroadphaseReach.h"
#include "engine/physics/PhysicsWorld.h"

namespace gorge {

namespace {

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    Collider* trigger;
    int triggerLayer;
    bool triggerHasBody;
    const PhysicsSettings& settings;
    std::vector<Collider*> found;

    OverlapCallback(const btCollisionObject* s, Collider* t, const PhysicsSettings& ps)
        : self(s), trigger(t), triggerLayer(t->gameObject().layer()),
          triggerHasBody(PhysicsAccess::state(*t).body != nullptr), settings(ps) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
        if (!tag || obj == self) return false;
        Rigidbody* own = PhysicsAccess::state(*trigger).body;
        if (own && tag->body == own) return false;  // its own body and wheels
        if (tag->kind == ObjectTag::Body) return true;
        // At least one side needs a body (kinematic counts).
        return triggerHasBody || tag->body != nullptr;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        Collider* c = PhysicsWorld::colliderOf(other->getCollisionObject(), other->m_index);
        if (!c || c == trigger || !c->alive()) return 0;
        if (!settings.layersCollide(triggerLayer, c->gameObject().layer())) return 0;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// Runs `call` on every behaviour of the objects that hear about this side of a pair: the
// collider's own object and, if different, its body's object.
template <class F>
void notify(Collider& side, F&& call) {
    GameObject* objects[2] = {&side.gameObject(), nullptr};
    if (auto body = side.attachedRigidbody(); body && &body->gameObject() != objects[0]) objects[1] = &body->gameObject();
    for (GameObject* go : objects) {
        if (!go || !go->alive() || !go->activeInHierarchy()) continue;
        std::vector<Ref<Behaviour>> behaviours = go->GetComponents<Behaviour>();
        for (auto& b : behaviours)
            if (Behaviour* p = b.getOrNull()) call(*p);
    }
}

// The objects a trigger without a body can overlap (OverlapCallback::needsCollision): bodies and
// what rides on one.
bool canTouchStaticTrigger(const btCollisionObject* obj) {
    auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    return tag && (tag->kind == ObjectTag::Body || tag->body != nullptr);
}

}  // namespace

void PhysicsWorld::updateTriggers() {
    std::vector<TriggerPair> now;
    // A trigger without a body only hears about the few objects that move; when none of them is
    // near it, the broadphase walk under its box (every static collider there) finds nothing.
    std::vector<const btCollisionObject*> movers;
    bool moversGathered = false;
    for (Collider* t : triggers_) {
        auto& st = PhysicsAccess::state(*t);
        if (!t->alive() || !t->isTrigger || !st.wanted || !st.built || !st.object || !st.inObjectWorld) continue;
        if (!st.body) {
            if (!moversGathered) {
                const btCollisionObjectArray& all = world_->getCollisionObjectArray();
                for (int i = 0; i < all.size(); ++i)
                    if (canTouchStaticTrigger(all[i])) movers.push_back(all[i]);
                moversGathered = true;
            }
            btVector3 lo, hi;
            st.object->getCollisionShape()->getAabb(st.object->getWorldTransform(), lo, hi);
            const btDbvtVolume bounds = broadphaseBounds(lo, hi);
            if (std::none_of(movers.begin(), movers.end(), [&](const btCollisionObject* m) { return broadphaseReaches(*m, bounds); }))
                continue;
        }
        OverlapCallback cb(st.object.get(), t, settings());
        world_->contactTest(st.object.get(), cb);
        for (Collider* o : cb.found) {
            // A trigger-trigger pair is reported once, from the lower id.
            if (o->isTrigger && o->instanceId() < t->instanceId()) continue;
            now.push_back(TriggerPair{Ref<Collider>(t), Ref<Collider>(o), t->instanceId(), o->instanceId()});
        }
    }
    std::vector<TriggerPair> entered, exited;
    for (const TriggerPair& p : now)
        if (std::find(overlaps_.begin(), overlaps_.end(), p) == overlaps_.end()) entered.push_back(p);
    for (const TriggerPair& p : overlaps_)
        if (std::find(now.begin(), now.end(), p) == now.end()) exited.push_back(p);
    overlaps_ = std::move(now);

    auto dispatch = [](const TriggerPair& p, bool enter) {
        const char* name = enter ? "OnTriggerEnter" : "OnTriggerExit";
        auto send = [&](const Ref<Collider>& side, const Ref<Collider>& other) {
            if (!side.valid() || !other.valid()) return;  // destroyed: nothing to report
            notify(*side.get(), [&](Behaviour& b) {
                if (!other.valid()) return;
                guarded(&b, name, [&] {
                    if (enter) b.OnTriggerEnter(*other.get());
                    else b.OnTriggerExit(*other.get());
                });
            });
        };
        send(p.trigger, p.other);
        send(p.other, p.trigger);
    };
    for (const TriggerPair& p : exited) dispatch(p, false);
    for (const TriggerPair& p : entered) dispatch(p, true);
}

}  // namespace gorge
