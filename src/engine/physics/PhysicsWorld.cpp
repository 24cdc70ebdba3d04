/*
 * Keeps a Bullet world in line with the registered bodies, colliders and joints, and writes
 * simulated poses back to their transforms. A step pulls component changes in, advances Bullet
 * once with gravity, drag and wheels applied in a pre-tick hook, then writes poses back and tests
 * triggers. Between steps, interpolate writes blended poses for the bodies that ask for them.
 * Transform stamps and the last written local pose are recorded after each pose write, which is
 * how a later sync tells a script's move from the world's own.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/physics/BroadphaseReach.h"
#include "engine/physics/JointBuilder.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/WheelVehicle.h"
#include "platform/log.h"

namespace gorge {

using physics_detail::BodyState;
using physics_detail::ColliderState;

namespace {

PhysicsWorld* g_current = nullptr;

// Combined surface values per contact, from the two colliders' materials.
float combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    // When the two materials disagree, the mode with the higher enum value wins, so the enum's
    // order is the precedence. For 0.4 and 0.8, Multiply gives 0.32 and the default average gives
    // 0.6.
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        default: return (a + b) * 0.5f;
    }
}

const PhysicMaterial* materialOf(const btCollisionObjectWrapper* w) {
    // For a compound shape m_index is the child's index, which picks the one collider that was
    // touched rather than the whole body.
    Collider* c = PhysicsWorld::colliderOf(w->getCollisionObject(), w->m_index);
    return c ? &c->material : nullptr;
}

// Bullet calls this for a new contact point when either object has CF_CUSTOM_MATERIAL_CALLBACK
// set. It replaces the values Bullet combined from the two objects, because one body can hold
// colliders of different materials.
bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
    static const PhysicMaterial fallback;
    const PhysicMaterial* a = materialOf(w0);
    const PhysicMaterial* b = materialOf(w1);
    if (!a) a = &fallback;
    if (!b) b = &fallback;
    cp.m_combinedFriction = std::max(0.0f, combine(a->dynamicFriction, b->dynamicFriction, a->frictionCombine, b->frictionCombine));
    cp.m_combinedRestitution = std::clamp(combine(a->bounciness, b->bounciness, a->bounceCombine, b->bounceCombine), 0.0f, 1.0f);
    return true;
}

// Layer rows both ways, and no pairs between two objects that nothing moves.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both sides must accept the other's layer. An object added with a mask of 0, as triggers
        // and wheel sensors are, therefore fails against every partner.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
    }
};
PairFilter g_pairFilter;

void preTickCallback(btDynamicsWorld* world, btScalar dt) {
    // The user info is the pointer given to setInternalTickCallback in the constructor.
    static_cast<PhysicsWorld*>(world->getWorldUserInfo())->preTickHook(float(dt));
}

// Finds the nearest Rigidbody, starting at the collider's own object and going up, so in nested
// bodies a collider belongs to the innermost one.
Rigidbody* findOwner(Collider& c) {
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (auto rb = t->gameObject().GetComponent<Rigidbody>()) return rb.get();
    return nullptr;
}

// Whether an ancestor is a body that physics moves (not kinematic), whose writes are ours.
bool movesWithBodyAbove(const Transform& t) {
    // Starts at the parent so that a body does not count as its own ancestor, and goes on past
    // kinematic bodies to any dynamic one higher up.
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (auto rb = p->gameObject().GetComponent<Rigidbody>())
            if (!rb->isKinematic && PhysicsAccess::state(*rb).simulated()) return true;
    return false;
}

// Exact comparison, because a tolerance would swallow slow movement by a script. A NaN never
// equals itself and so reads as a change.
bool sameBits(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool sameBits(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

PhysicsRegistry& PhysicsRegistry::get() {
    static PhysicsRegistry registry;
    return registry;
}

PhysicsWorld* PhysicsWorld::current() { return g_current; }

PhysicsWorld::PhysicsWorld() {
    // Bullet's default pools hold 4096 contact manifolds and pair algorithms, all touched when
    // made (4 MiB, even on a menu); a stage has a few dozen at once, and past the pool Bullet
    // allocates more as it needs them.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<WatchedBroadphase>();
    rays_ = std::make_unique<RayRegions>(*broadphase_);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet keeps plain pointers to the parts made above without owning them, so they have to
    // outlive the world.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // Static objects keep their boxes; we update the few that scripts move.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(&g_pairFilter);
    // The last argument asks for a call before the tick, so that velocities set in the hook are
    // used by the same step.
    world_->setInternalTickCallback(preTickCallback, this, true);
    gContactAddedCallback = contactAdded;
    applySettings();
    // The first world made becomes the current one; a later one does not replace it.
    if (!g_current) g_current = this;
}

// Joints go first because their constraints refer to bodies, then colliders, whose shapes the
// bodies' compounds point at, and the bodies last.
PhysicsWorld::~PhysicsWorld() {
    auto& reg = PhysicsRegistry::get();
    for (Joint* j : reg.joints)
        if (PhysicsAccess::state(*j).world == this) detachJoint(*j);
    for (Collider* c : reg.colliders)
        if (PhysicsAccess::state(*c).world == this) detachCollider(*c);
    for (Rigidbody* r : reg.bodies)
        if (PhysicsAccess::state(*r).world == this) detachBody(*r);
    if (g_current == this) g_current = nullptr;
}

// Gravity takes effect at once. The rest is done by spoiling the remembered state: an applied
// layer of -1 matches no real layer, and a cleared key no longer matches the collider, so the next
// sync puts both back with the new layer rows.
void PhysicsWorld::applySettings() {
    touched();
    gravity_ = settings().gravity;
    syncedGeneration_ = 0;  // layer rows may have changed: refilter everything
    for (Rigidbody* r : PhysicsRegistry::get().bodies) PhysicsAccess::state(*r).appliedLayer = -1;
    for (Collider* c : PhysicsRegistry::get().colliders) PhysicsAccess::state(*c).builtKey.clear();
}

// Turns a Bullet object and child index into the collider. A body's collider list is in compound
// child order, so the index applies directly; an index outside the list, such as -1, falls back to
// the first collider. The result is null for an untagged object or a body without colliders.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* obj, int childIndex) {
    auto* tag = obj ? static_cast<const ObjectTag*>(obj->getUserPointer()) : nullptr;
    if (!tag) return nullptr;
    if (tag->kind != ObjectTag::Body) return tag->collider;
    auto& st = PhysicsAccess::state(*tag->body);
    if (childIndex >= 0 && size_t(childIndex) < st.colliders.size()) return st.colliders[childIndex];
    return st.colliders.empty() ? nullptr : st.colliders.front();
}

// -------------------------------------------------------------------------------------------------
// Step

void PhysicsWorld::step(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    lastDt_ = dt;
    touched();
    syncIn();
    // With 0 as the substep limit Bullet advances by exactly dt in one tick and keeps no time left
    // over; the caller already supplies fixed steps.
    world_->stepSimulation(dt, 0, dt);
    touched();
    // Triggers and wheel sensors are moved to the new poses in here, so this has to run before
    // updateTriggers.
    writeBack();
    syncJointsAfterStep();
    updateTriggers();
    if (debugDraw) collectDebugLines();
    else debugLines.clear();
}

void PhysicsWorld::syncIfDirty() {
    // Looks at the registry generation only, which keeps the call cheap when no sync is due.
    if (syncedGeneration_ != PhysicsRegistry::get().generation) syncIn();
}

// The order matters: colliders mark bodies dirty and fill their wheel lists, syncBodies acts on
// both, poses need bodies that are in the world, and joints come last because removing a body
// drops its joints.
void PhysicsWorld::syncIn() {
    touched();
    syncColliders();
    syncBodies();
    syncPoses();
    syncJoints();
    syncedGeneration_ = PhysicsRegistry::get().generation;
}

void PhysicsWorld::syncColliders() {
    auto& reg = PhysicsRegistry::get();
    // The per-body lists are filled again by the loop below. All of them are cleared first because
    // colliders arrive in registry order, not grouped by body.
    for (Rigidbody* r : reg.bodies) {
        auto& bs = PhysicsAccess::state(*r);
        bs.wheels.clear();
        bs.triggers.clear();
    }
    triggers_.clear();
    physics_detail::ShapeKey key;
    for (Collider* c : reg.colliders) {
        ColliderState& st = PhysicsAccess::state(*c);
        if (!c->alive() || !st.owner) continue;
        bool wanted = c->enabled() && c->gameObject().activeInHierarchy();
        Rigidbody* owner = nullptr;
        if (wanted) {
            Transform* parent = c->transform().parent();
            // The owner found last time is reused while the registry generation and the direct
            // parent are the same, which saves walking up the hierarchy for each collider in each
            // step.
            if (st.ownerGeneration == reg.generation && st.ownerParent == parent) owner = st.body;
            else owner = findOwner(*c);
            st.ownerGeneration = reg.generation;
            st.ownerParent = parent;
        }
        // Wheels take a path of their own: they add no solid shape to the body, only a sensor, and
        // are listed on the owner so that syncBodies can mark it as driven.
        if (st.isWheel) {
            st.world = this;
            if (wanted && !owner) {
                if (!st.errorLogged)
                    Log::Error("Physics", "WheelCollider on '" + c->name() +
                                              "' has no Rigidbody on its object or above it; the wheel does nothing");
                st.errorLogged = true;
            }
            st.body = owner;
            st.wanted = wanted;
            syncWheelSensor(static_cast<WheelCollider&>(*c), wanted && owner);
            if (wanted && owner) PhysicsAccess::state(*owner).wheels.push_back(static_cast<WheelCollider*>(c));
            continue;
        }
        // Switched off before and still (the rider's ragdoll while riding): nothing built, nothing
        // to build; the key is made when it comes on.
        if (!wanted && !st.wanted) continue;
        // Most colliders stand still with the settings they were built with: they cost a look at
        // their settings and their transform's stamp, no new key.
        uint64_t stamp = c->transform().changeStamp();
        bool same = wanted == st.wanted && owner == st.body && stamp == st.keyStamp && shapeFieldsMatch(*c, st.builtKey);
        // A new stamp may mean no more than a move, so the key is made again and compared below
        // before anything is rebuilt.
        if (!same) {
            shapeKey(*c, c->transform().lossyScale(), key);
            st.keyStamp = stamp;
        }
        if (!same && (wanted != st.wanted || owner != st.body || key != st.builtKey)) {
            // This marks the body the collider is leaving, so it must come before st.body changes;
            // the new owner is marked in rebuildCollider.
            if (st.body) markBodyDirty(*st.body);
            // rebuildCollider destroys the object, so Bullet has to let go of it first.
            if (st.object && st.inObjectWorld) {
                world_->removeCollisionObject(st.object.get());
                st.inObjectWorld = false;
            }
            st.wanted = wanted;
            st.body = owner;
            st.builtKey = key;
            st.built = false;
            if (wanted) rebuildCollider(*c, owner);
        } else if (wanted && st.built && st.seenStamp != stamp) {
            // Moved by a script (or with its parent): static and free trigger objects follow,
            // a compound child that moved against its body rebuilds the body's shape.
            if (!owner) {
                // Called before and after the move: first for bodies resting at the old place,
                // which may lose their support, then for those at the new place.
                wakeBodiesTouching(st.object.get());
                placeObject(*c);
                wakeBodiesTouching(st.object.get());
            } else {
                Pose rel = relativePose(owner->transform(), c->transform());
                if (!sameBits(rel.position, st.localToBody.position) || !sameBits(rel.rotation, st.localToBody.rotation)) {
                    st.localToBody = rel;
                    // A trigger is not part of the compound, so its new relative pose is enough
                    // and the body keeps its shape.
                    if (!c->isTrigger) markBodyDirty(*owner);
                }
            }
            st.seenStamp = c->transform().changeStamp();
        }
        // Tested after the rebuild above, since that may have only just set built. The owner's
        // list serves to carry the trigger along; triggers_ also holds those without a body.
        if (wanted && owner && c->isTrigger && st.built) PhysicsAccess::state(*owner).triggers.push_back(c);
        if (wanted && c->isTrigger && st.built) triggers_.push_back(c);
    }
}

// Builds the shape and, for a static collider or a trigger, its own Bullet object. On failure
// built stays false, but the caller has already stored the key, so the attempt is not repeated in
// every step, only when the settings, the owner or the wanted state change.
void PhysicsWorld::rebuildCollider(Collider& c, Rigidbody* owner) {
    ColliderState& st = PhysicsAccess::state(c);
    std::string error;
    Vector3 offset;
    st.object.reset();
    if (!buildShape(c, c.transform().lossyScale(), st, offset, error)) {
        if (!st.errorLogged)
            Log::Error("Physics", c.typeName() + " on '" + c.name() + "': " + error + "; the collider is left out");
        st.errorLogged = true;
        return;
    }
    bool concave = st.shape->isConcave();
    // Bullet does not simulate moving concave meshes as dynamic bodies, so these are refused.
    // Kinematic bodies and triggers may use them.
    if (owner && concave && !owner->isKinematic && !c.isTrigger) {
        if (!st.errorLogged)
            Log::Error("Physics", c.typeName() + " on '" + c.name() +
                                      "' is concave and cannot belong to a dynamic body; set convex, or make the body kinematic");
        st.errorLogged = true;
        st.shape.reset();
        return;
    }
    st.errorLogged = false;
    st.offset = offset;
    st.built = true;
    st.world = this;
    st.seenStamp = c.transform().changeStamp();
    if (owner) {
        st.localToBody = relativePose(owner->transform(), c.transform());
        // A solid collider on a body gets no object of its own; its shape becomes a child of the
        // compound when the body is rebuilt.
        if (!c.isTrigger) {
            markBodyDirty(*owner);
            return;
        }
    }
    // A static collider, or a trigger: an object of its own.
    st.object = std::make_unique<btCollisionObject>();
    st.object->setCollisionShape(st.shape.get());
    st.tag = ObjectTag{c.isTrigger ? ObjectTag::Trigger : ObjectTag::StaticCollider, owner, &c};
    st.object->setUserPointer(&st.tag);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger) flags = btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
    st.object->setCollisionFlags(flags);
    st.object->setFriction(c.material.dynamicFriction);
    st.object->setRestitution(c.material.bounciness);
    // inObjectWorld is still false, so this only sets the transform; Bullet works out the box when
    // the object is added below.
    placeObject(c);
    int layer = c.gameObject().layer();
    // Triggers make no broadphase pairs; they are tested on their own after each step.
    int mask = c.isTrigger ? 0 : int(settings().collides[layer]);
    // The group is the layer's single bit and the mask its row of the matrix: layer 8 has group
    // 256 and collides[8] as its mask.
    world_->addCollisionObject(st.object.get(), 1 << layer, mask);
    // Like Bullet's own static bodies: asleep, so that their boxes are not refreshed every step.
    if (!c.isTrigger) st.object->setActivationState(ISLAND_SLEEPING);
    st.inObjectWorld = true;
}

void PhysicsWorld::placeObject(Collider& c) {
    touched();
    ColliderState& st = PhysicsAccess::state(c);
    if (!st.object) return;
    Pose p;
    // While the body is simulated its physics pose is used, not its transform, because the
    // transform may hold a blended pose from interpolate that is off the simulated one.
    if (st.body && PhysicsAccess::state(*st.body).simulated()) {
        Pose bodyPose = objectPose(PhysicsAccess::state(*st.body));
        p = compose(bodyPose, st.localToBody);
    } else {
        p = Pose::of(c.transform());
    }
    // The offset already includes the scale, so it is only rotated: with a quarter turn about z,
    // an offset of (1, 0, 0) moves the object by (0, 1, 0).
    p.position = p.position + p.rotation * st.offset;
    st.object->setWorldTransform(p.bt());
    if (st.inObjectWorld) world_->updateSingleAabb(st.object.get());
}

// Bodies asleep on a static collider that a script moves must notice that it went. Only dynamic
// bodies wake, so they are asked directly rather than through a walk over every collider near it.
void PhysicsWorld::wakeBodiesTouching(const btCollisionObject* obj) {
    if (!obj || !obj->getBroadphaseHandle()) return;
    btVector3 lo, hi;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
    // Grows the box by 0.05 on each side, so that bodies resting with a small gap are still
    // reached.
    btVector3 pad(0.05f, 0.05f, 0.05f);
    const btDbvtVolume bounds = broadphaseBounds(lo - pad, hi + pad);
    btAlignedObjectArray<btRigidBody*>& bodies = world_->getNonStaticRigidBodies();
    // Bullet's non-static list includes kinematic bodies, hence the extra test.
    for (int i = 0; i < bodies.size(); ++i)
        if (!bodies[i]->isStaticOrKinematicObject() && broadphaseReaches(*bodies[i], bounds)) bodies[i]->activate(true);
}

// Only sets a flag. syncBodies does the work, so several collider changes in one sync cost a
// single rebuild.
void PhysicsWorld::markBodyDirty(Rigidbody& r) { PhysicsAccess::state(r).shapeDirty = true; }

void PhysicsWorld::syncBodies() {
    auto& reg = PhysicsRegistry::get();
    drivenBodies_.clear();
    for (Rigidbody* r : reg.bodies) {
        BodyState& st = PhysicsAccess::state(*r);
        if (!r->alive() || !st.owner) continue;
        bool wanted = r->gameObject().activeInHierarchy();
        if (!wanted) {
            // The Bullet body is kept but its world pointer becomes null, which makes the sync
            // after reactivation take the rebuild branch below.
            if (st.world) removeBodyFromWorld(*r);
            continue;
        }
        // The negated comparison also catches a NaN mass. The body stays inert, and is logged
        // once, until the mass is usable again.
        if (!(r->mass > 0) || !std::isfinite(r->mass)) {
            if (!st.inertLogged)
                Log::Error("Physics", "Rigidbody on '" + r->name() + "': mass " + std::to_string(r->mass) +
                                          " is not positive; the body is left out of the simulation");
            st.inertLogged = true;
            st.inert = true;
            if (st.world) removeBodyFromWorld(*r);
            continue;
        }
        if (st.inert) {
            st.inert = false;
            st.inertLogged = false;
            st.shapeDirty = true;
        }
        if (st.shapeDirty || !st.body || !st.world) {
            rebuildBody(*r);
        } else {
            int layer = r->gameObject().layer();
            // A changed kinematic flag or layer is applied by taking the body out and adding it
            // again, which also drops its joints; syncJoints runs later in the same sync. A
            // changed mass or freezeRotation needs no such round trip.
            if (r->isKinematic != st.appliedKinematic || layer != st.appliedLayer) {
                removeBodyFromWorld(*r);
                addBodyToWorld(*r);
            } else if (r->mass != st.appliedMass || r->freezeRotation != st.appliedFreeze) {
                applyMassProperties(*r);
            }
        }
        // The threshold is read as kinetic energy per unit of mass, v * v / 2, and turned into a
        // speed: 0.005 gives sqrt(0.01) = 0.1. Bullet gets the same number for linear and angular
        // speed.
        float threshold = std::sqrt(2 * std::max(0.0f, r->sleepThreshold));
        st.body->setSleepingThresholds(threshold, threshold);
        if (!st.wheels.empty()) {
            drivenBodies_.push_back(r);
            // Bullet does not integrate a sleeping body, so one with wheels is kept awake for the
            // wheel simulation to act on.
            st.body->forceActivationState(DISABLE_DEACTIVATION);
        }
    }
}

void PhysicsWorld::syncPoses() {
    for (Rigidbody* r : PhysicsRegistry::get().bodies) {
        BodyState& st = PhysicsAccess::state(*r);
        if (!r->alive() || !st.simulated()) continue;
        syncPose(*r);
        // Runs after syncPose, so a requested target wins over a transform change. The target
        // stays set until writeBack has written it to the transform.
        if (r->isKinematic && st.hasKinematicTarget) {
            st.body->setWorldTransform(st.kinematicTarget.bt() * st.comFrame());
            world_->updateSingleAabb(st.body.get());
        }
    }
    // Triggers riding on bodies follow the poses just set.
    for (Rigidbody* r : PhysicsRegistry::get().bodies)
        for (Collider* c : PhysicsAccess::state(*r).triggers) placeObject(*c);
}

// Takes up a transform change made since the last rememberWrite. Depending on who moved it, the
// body keeps its own pose, is carried along with its parent, or is teleported; an unchanged stamp
// means there is nothing to do.
void PhysicsWorld::syncPose(Rigidbody& r) {
    touched();
    BodyState& st = PhysicsAccess::state(r);
    Transform& t = r.transform();
    if (!st.simulated() || t.changeStamp() == st.seenStamp) return;
    Transform* parent = t.parent();
    // The stamp changed although the parent and local pose are exactly as last written, so the
    // movement came from above in the hierarchy.
    bool carried = parent && parent == st.parentAtWrite && sameBits(t.localPosition(), st.writtenLocalPosition) &&
                   sameBits(t.localRotation(), st.writtenLocalRotation);
    if (carried && movesWithBodyAbove(t)) {
        // A body below a simulated body moves by its own simulation, not with its parent's.
        rememberWrite(r);
        return;
    }
    if (carried) {
        // The parent moved: carry the body along by the parent's motion, velocity kept.
        btTransform delta = Pose::of(*parent).bt() * st.parentPose.bt().inverse();
        // delta is the parent's new pose times the inverse of its old one: a parent going from x =
        // 2 to x = 5 without turning takes a body at x = 10 to x = 13.
        btTransform moved = delta * st.body->getWorldTransform();
        st.body->setWorldTransform(moved);
        // Bullet derives a kinematic body's velocity from the gap between its interpolation and
        // world transforms, so for those the old value is left in place. A dynamic body has its
        // own velocity and gets both moved.
        if (!r.isKinematic) st.body->setInterpolationWorldTransform(moved);
        // Both blend poses move too, or interpolate would drag the body back towards where the
        // parent used to be.
        st.latest = Pose::of(delta * st.latest.bt());
        st.previous = Pose::of(delta * st.previous.bt());
    } else {
        // A script put it somewhere: teleport there.
        Pose g = Pose::of(t);
        btTransform b = g.bt() * st.comFrame();
        st.body->setWorldTransform(b);
        if (!r.isKinematic) st.body->setInterpolationWorldTransform(b);
        // Making both poses equal stops interpolate from sweeping the body across the distance of
        // the teleport. The velocity is not changed.
        st.latest = st.previous = g;
    }
    st.body->activate(true);
    world_->updateSingleAabb(st.body.get());
    rememberWrite(r);
}

void PhysicsWorld::preTickHook(float dt) {
    Vector3 g = gravity_;
    for (Rigidbody* r : PhysicsRegistry::get().bodies) {
        BodyState& st = PhysicsAccess::state(*r);
        // Sleeping bodies are skipped, or gravity would pile up as velocity while they rest.
        if (!st.simulated() || r->isKinematic || !st.body->isActive()) continue;
        // The game's drag: linear in dt, after gravity (not Bullet's exponential damping).
        Vector3 v = fromBt(st.body->getLinearVelocity());
        if (r->useGravity) v += g * dt;
        // From rest with gravity -9.81, dt 0.02 and drag 0.5, v.y becomes -0.1962 and then, times
        // 0.99, about -0.1942. The lower bound of 0 makes a large drag stop the body rather than
        // reverse it: drag 60 would give a factor of -0.2.
        v *= std::max(0.0f, 1 - r->drag * dt);
        Vector3 w = fromBt(st.body->getAngularVelocity()) * std::max(0.0f, 1 - r->angularDrag * dt);
        float wmax = std::max(0.0f, r->maxAngularVelocity);
        float wlen = w.magnitude();
        // Scales the whole vector, so the spin is limited without changing its axis.
        if (wlen > wmax && wlen > 0) w = w * (wmax / wlen);
        // A velocity that is not finite is replaced by zero before the solver can spread it to
        // other bodies.
        if (!v.isFinite()) v = {};
        if (!w.isFinite()) w = {};
        st.body->setLinearVelocity(toBt(v));
        st.body->setAngularVelocity(toBt(w));
    }
    // Wheels come after the loop above, so they see velocities that already include gravity and
    // drag.
    for (Rigidbody* r : drivenBodies_)
        if (r->alive()) simulateWheels(*this, *r, dt);
}

// Bodies parents first: a body written after its parent keeps its own pose (and does not read
// the parent's write as being carried along).
const std::vector<Rigidbody*>& PhysicsWorld::bodiesParentsFirst() {
    ordered_.clear();
    for (Rigidbody* r : PhysicsRegistry::get().bodies) {
        if (!r->alive() || !PhysicsAccess::state(*r).simulated()) continue;
        // Counts all ancestors, not just bodies, which is enough to put a parent before its
        // descendants.
        int depth = 0;
        for (Transform* t = r->transform().parent(); t; t = t->parent()) ++depth;
        ordered_.push_back({depth, r});
    }
    // The stable sort keeps registry order among bodies of equal depth, so the order does not vary
    // from step to step.
    std::stable_sort(ordered_.begin(), ordered_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    orderedBodies_.clear();
    for (auto& [depth, r] : ordered_) orderedBodies_.push_back(r);
    // The list is a member that the next call refills, so a caller must not call this again while
    // walking it.
    return orderedBodies_;
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* r : bodiesParentsFirst()) {
        BodyState& st = PhysicsAccess::state(*r);
        if (!r->alive() || !st.simulated()) continue;
        if (r->isKinematic) {
            // Without a target a kinematic body's transform is the authority, and there is nothing
            // to write back.
            if (st.hasKinematicTarget) {
                st.hasKinematicTarget = false;
                st.latest = st.previous = st.kinematicTarget;
                writePose(*r, st.kinematicTarget);
            }
            continue;
        }
        if (!st.body->isActive()) {
            // A sleeping body has stopped, so the blend must rest on its last pose instead of
            // replaying the final step.
            st.previous = st.latest;
            continue;
        }
        Pose g = objectPose(st);
        if (!g.position.isFinite() || !g.rotation.isFinite()) {
            // Never let a broken body spread NaN: put it back where it was, at rest.
            Log::Error("Physics", "Rigidbody on '" + r->name() + "' got a non-finite pose; it was reset");
            st.body->setWorldTransform(st.latest.bt() * st.comFrame());
            st.body->setLinearVelocity(btVector3(0, 0, 0));
            st.body->setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        st.previous = st.latest;
        st.latest = g;
        // Bodies that interpolate or extrapolate are left for interpolate to write; only their two
        // blend poses advance here.
        if (r->interpolation == RigidbodyInterpolation::None) writePose(*r, g);
    }
    for (Rigidbody* r : PhysicsRegistry::get().bodies) {
        BodyState& st = PhysicsAccess::state(*r);
        // An inert body has no Bullet body to carry its triggers and wheels.
        if (!r->alive() || !st.simulated()) continue;
        for (Collider* c : st.triggers) placeObject(*c);
        for (WheelCollider* w : st.wheels) placeWheelSensor(*w);
    }
}

// A wheel has no solid shape, but it still enters triggers: a sphere of its radius at its centre
// stands in for it in the trigger tests (and nowhere else).
void PhysicsWorld::syncWheelSensor(WheelCollider& w, bool wanted) {
    ColliderState& st = PhysicsAccess::state(w);
    // Refreshed on each sync because the owner can change while the sensor is kept.
    st.tag.body = st.body;
    physics_detail::ShapeKey key;
    // The layer is part of the key because it sets the filter group, which is fixed when the
    // object is added.
    key.append({w.radius, float(w.gameObject().layer())});
    bool rebuild = wanted && (!st.object || key != st.builtKey);
    if (st.object && (!wanted || rebuild)) {
        if (st.inObjectWorld) world_->removeCollisionObject(st.object.get());
        st.inObjectWorld = false;
        st.object.reset();
    }
    // Without a positive, finite radius the wheel is left with no sensor, and placeWheelSensor
    // skips it.
    if (!rebuild || !(w.radius > 0) || !std::isfinite(w.radius)) return;
    st.builtKey = key;
    st.shape = std::make_unique<btSphereShape>(w.radius);
    st.object = std::make_unique<btCollisionObject>();
    st.object->setCollisionShape(st.shape.get());
    st.tag = ObjectTag{ObjectTag::WheelSensor, st.body, &w};
    st.object->setUserPointer(&st.tag);
    st.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A first placement from the transform; writeBack moves the sensor with the body's physics
    // pose from then on.
    st.object->setWorldTransform(toBt(w.transform().TransformPoint(w.center), w.transform().rotation()));
    world_->addCollisionObject(st.object.get(), 1 << w.gameObject().layer(), 0);
    st.inObjectWorld = true;
}

void PhysicsWorld::placeWheelSensor(WheelCollider& w) {
    ColliderState& st = PhysicsAccess::state(w);
    if (!st.object || !st.body) return;
    GORGE_ASSERT(PhysicsAccess::state(*st.body).simulated(), "a wheel sensor is placed from a simulated body only");
    Pose pose = compose(objectPose(PhysicsAccess::state(*st.body)), relativePose(st.body->transform(), w.transform()));
    Vector3 up = pose.rotation * Vector3::up();
    Vector3 top = pose.position + pose.rotation * Vector3::Scale(w.center, w.transform().lossyScale());
    // The wheel hangs below its top point by the suspension distance less the compression: 0.3
    // with 0.1 compressed puts the centre 0.2 down.
    Vector3 centre = top - up * (std::max(0.0f, w.suspensionDistance) - PhysicsAccess::wheel(w).compression);
    st.object->setWorldTransform(toBt(centre, pose.rotation));
    world_->updateSingleAabb(st.object.get());
}

void PhysicsWorld::interpolate(float fraction) {
    // A fraction that is not finite counts as 0, and the clamp keeps the blend between the two
    // stored poses.
    fraction = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
    // A parent that moved since the step (a platform moved per frame) carries the blend along;
    // taken up before any of the writes below move children.
    const std::vector<Rigidbody*>& order = bodiesParentsFirst();
    for (Rigidbody* r : order)
        if (r->interpolation != RigidbodyInterpolation::None) syncPose(*r);
    for (Rigidbody* r : order) {
        BodyState& st = PhysicsAccess::state(*r);
        if (!r->alive() || !st.simulated() || r->isKinematic) continue;
        if (r->interpolation == RigidbodyInterpolation::None) {
            // Its blending parent just moved it; it stays where its own step put it.
            if (movesWithBodyAbove(r->transform())) writePose(*r, st.latest);
            continue;
        }
        Pose p;
        if (r->interpolation == RigidbodyInterpolation::Interpolate) {
            // Drawn up to one step behind the simulation: with x = 1 before and x = 2 after the
            // step, a fraction of 0.25 shows 1.25.
            p.position = Vector3::LerpUnclamped(st.previous.position, st.latest.position, fraction);
            p.rotation = Quaternion::Slerp(st.previous.rotation, st.latest.rotation, fraction);
        } else {
            // Extrapolation runs the current velocity on from the latest pose: half of a 0.02 step
            // is 0.01 s, so a speed of 10 moves it 0.1 ahead. Bullet predicts the body frame at
            // the centre of mass, hence the conversion back below.
            float ahead = fraction * lastDt_;
            btTransform predicted;
            btTransformUtil::integrateTransform(st.body->getWorldTransform(), st.body->getLinearVelocity(),
                                                st.body->getAngularVelocity(), ahead, predicted);
            p = Pose::of(predicted * st.comFrame().inverse());
        }
        writePose(*r, p);
    }
}

// The write and its record belong together: without rememberWrite the next syncPose would take
// this change for a script's teleport.
void PhysicsWorld::writePose(Rigidbody& r, const Pose& pose) {
    r.transform().SetPositionAndRotation(pose.position, pose.rotation);
    rememberWrite(r);
}

void PhysicsWorld::rememberWrite(Rigidbody& r) {
    BodyState& st = PhysicsAccess::state(r);
    Transform& t = r.transform();
    // Read after the transform was written, so that the stamp covers that write. The local pose
    // and the parent's pose are what syncPose later uses to recognise a body that was only
    // carried.
    st.seenStamp = t.changeStamp();
    st.writtenLocalPosition = t.localPosition();
    st.writtenLocalRotation = t.localRotation();
    st.parentAtWrite = t.parent();
    st.parentPose = st.parentAtWrite ? Pose::of(*st.parentAtWrite) : Pose{};
    // Our own write moved the children too; that is not a script moving them.
    for (Collider* c : st.colliders) PhysicsAccess::state(*c).seenStamp = c->transform().changeStamp();
    for (Collider* c : st.triggers) PhysicsAccess::state(*c).seenStamp = c->transform().changeStamp();
}

// -------------------------------------------------------------------------------------------------
// Detaching

void PhysicsWorld::removeBodyFromWorld(Rigidbody& r) {
    BodyState& st = PhysicsAccess::state(r);
    // Constraints refer to the Bullet body, so they go before it leaves the world.
    dropJointsOf(r);
    if (st.body && st.world) world_->removeRigidBody(st.body.get());
    // Makes simulated() false and sends the body through rebuildBody at the next sync if it is
    // still wanted.
    st.world = nullptr;
}

void PhysicsWorld::detachBody(Rigidbody& r) {
    touched();
    BodyState& st = PhysicsAccess::state(r);
    removeBodyFromWorld(r);
    // Walks all colliders because each records its owner in its own state, which also covers those
    // not in this body's lists.
    for (Collider* c : PhysicsRegistry::get().colliders) {
        ColliderState& cs = PhysicsAccess::state(*c);
        if (cs.body == &r) {
            if (cs.object && cs.inObjectWorld) world_->removeCollisionObject(cs.object.get());
            cs.inObjectWorld = false;
            cs.object.reset();
            cs.body = nullptr;
            // With the key and the owner generation reset, the next sync looks for an owner afresh
            // and can build the collider again, as a static one if no other body is above it.
            cs.builtKey.clear();
            cs.ownerGeneration = 0;
        }
    }
    // The rigid body points at the compound as its shape, so it is destroyed first.
    st.body.reset();
    st.compound.reset();
    st.colliders.clear();
    st.triggers.clear();
    st.wheels.clear();
    drivenBodies_.erase(std::remove(drivenBodies_.begin(), drivenBodies_.end(), &r), drivenBodies_.end());
}

void PhysicsWorld::detachCollider(Collider& c) {
    touched();
    ColliderState& st = PhysicsAccess::state(c);
    if (st.object && st.inObjectWorld) world_->removeCollisionObject(st.object.get());
    st.inObjectWorld = false;
    st.object.reset();
    if (st.body) {
        BodyState& bs = PhysicsAccess::state(*st.body);
        auto it = std::find(bs.colliders.begin(), bs.colliders.end(), &c);
        if (it != bs.colliders.end()) {
            // The compound points at this shape: take the whole body out until it is rebuilt.
            removeBodyFromWorld(*st.body);
            if (bs.compound) bs.compound->removeChildShape(st.shape.get());
            *it = nullptr;
            bs.colliders.erase(it);
        }
        bs.triggers.erase(std::remove(bs.triggers.begin(), bs.triggers.end(), &c), bs.triggers.end());
        bs.wheels.erase(std::remove_if(bs.wheels.begin(), bs.wheels.end(),
                                       [&](WheelCollider* w) { return static_cast<Collider*>(w) == &c; }),
                        bs.wheels.end());
        // The colliders that remain return to the world when the next sync rebuilds the body.
        bs.shapeDirty = true;
    }
    st.body = nullptr;
    st.world = nullptr;
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), &c), triggers_.end());
    // Pairs are matched by instance id on both sides, as the collider may be the trigger or the
    // one inside it.
    overlaps_.erase(std::remove_if(overlaps_.begin(), overlaps_.end(),
                                   [&](const TriggerPair& p) { return p.triggerId == c.instanceId() || p.otherId == c.instanceId(); }),
                    overlaps_.end());
}

// Bullet keeps its ignore list per collision object. A solid collider on a body resolves to the
// whole body, so the setting then covers that body's other solid colliders too.
void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    // A component added since the last sync may not have its Bullet object yet.
    syncIfDirty();
    auto objectOf = [](Collider& c) -> btCollisionObject* {
        auto& st = PhysicsAccess::state(c);
        if (st.object) return st.object.get();
        if (st.body) return PhysicsAccess::state(*st.body).body.get();
        return nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    // Two solid colliders of one body share an object, so there is nothing to ignore between them.
    if (!oa || !ob || oa == ob) return;
    oa->setIgnoreCollisionCheck(ob, ignore);
    ob->setIgnoreCollisionCheck(oa, ignore);
    // Drops a pair that already exists, along with its cached contacts, so that the change does
    // not wait for the two to separate.
    if (ignore && oa->getBroadphaseHandle())
        broadphase_->getOverlappingPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(),
                                                                      dispatcher_.get());
}

}  // namespace gorge
