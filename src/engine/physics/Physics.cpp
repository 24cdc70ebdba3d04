// The Physics:: functions of platform/physics.h, on the running world.

#include "engine/physics/PhysicsWorld.h"

namespace gorge::Physics {

namespace {

// Applies pending changes before a query, so that rays meet the colliders as they are now. Null
// means no world is running, which callers turn into no hit.
PhysicsWorld* ready() {
    PhysicsWorld* w = PhysicsWorld::current();
    if (w) w->syncIfDirty();
    return w;
}

PhysicsWorld::RayQuery query(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                             QueryTriggerInteraction triggers) {
    PhysicsWorld::RayQuery q;
    q.origin = origin;
    q.direction = direction;
    q.maxDistance = maxDistance;
    q.mask = uint32_t(mask.value);
    // An explicit Collide wins, UseGlobal follows the setting as it stands at this call, and other
    // values leave triggers out.
    q.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && PhysicsSettings::active().queriesHitTriggers);
    return q;
}

}  // namespace

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ready();
    // Without a world, `hit` is left as the caller passed it.
    return w && w->RaycastRemembered(query(origin, direction, maxDistance, layerMask, triggers), hit);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                   QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ready();
    return w ? w->raycastAll(query(origin, direction, maxDistance, layerMask, triggers)) : std::vector<RaycastHit>{};
}

bool queriesHitTriggers() { return PhysicsSettings::active().queriesHitTriggers; }
void setQueriesHitTriggers(bool on) { PhysicsSettings::active().queriesHitTriggers = on; }

// The running world's value comes first; the settings answer only when there is no world.
Vector3 gravity() {
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->gravity() : PhysicsSettings::active().gravity;
}

void setGravity(Vector3 g) {
    // A NaN or infinite vector is dropped whole, leaving settings and world as they were, since it
    // would spread into the motion of the bodies.
    if (!g.isFinite()) return;
    // Kept in the settings too, so a value set with no world running is still what gravity()
    // returns.
    PhysicsSettings::active().gravity = g;
    if (PhysicsWorld* w = PhysicsWorld::current()) w->setGravity(g);
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The settings store which layers do collide, hence the negation here and in
    // GetIgnoreLayerCollision. The change is kept without a world; a running one has to apply the
    // settings again.
    PhysicsSettings::active().setCollide(layer1, layer2, !ignore);
    if (PhysicsWorld* w = PhysicsWorld::current()) w->applySettings();
}

bool GetIgnoreLayerCollision(int layer1, int layer2) { return !PhysicsSettings::active().layersCollide(layer1, layer2); }

// Unlike layer pairs, collider pairs go to the world alone, so the call does nothing when none is
// running.
void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->ignoreCollision(a, b, ignore);
}

void setDebugDrawEnabled(bool on) {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->debugDraw = on;
}

bool debugDrawEnabled() {
    PhysicsWorld* w = PhysicsWorld::current();
    return w && w->debugDraw;
}

// The static empty list gives the reference something to point at when there is no world.
// Otherwise it is the world's own list, which collectDebugLines clears and refills, so copy what
// must last.
const std::vector<DebugLine>& debugLines() {
    static const std::vector<DebugLine> none;
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->debugLines : none;
}

}  // namespace gorge::Physics
