#pragma once
// The Bullet world behind the physics components, and the order of one physics step:
//   1. sync in: components created, removed, enabled or changed since the last step are (re)built;
//      bodies pick up their settings and the poses that scripts or moving parents gave them
//   2. one Bullet step of exactly the fixed step; its pre-tick callback applies gravity and drag
//      the way the game expects and runs the wheels, so their forces land in the same step
//   3. sync out: transforms get the new body poses (interpolated ones in afterFixedSteps)
//   4. triggers: overlaps are diffed against the last step and enter / exit callbacks run
// Components register themselves in the registry when made; the world that exists picks them up.

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/RayMemo.h"
#include "engine/physics/RayRegions.h"
#include "engine/physics/WatchedBroadphase.h"

namespace gorge {

// Every live physics component, whether or not a world exists.
struct PhysicsRegistry {
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    uint64_t generation = 1;  // bumped on every add and remove
    static PhysicsRegistry& get();

    // From a component's constructor and destructor.
    template <class T>
    static void add(std::vector<T*> PhysicsRegistry::*list, T* item) {
        (get().*list).push_back(item);
        ++get().generation;
    }
    template <class T>
    static void remove(std::vector<T*> PhysicsRegistry::*list, T* item) {
        auto& v = get().*list;
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
        ++get().generation;
    }
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine, or null.
    static PhysicsWorld* current();

    void step(float dt);
    // Writes interpolated (or extrapolated) poses; `fraction` of a step past the latest one.
    void interpolate(float fraction);
    // Brings new or changed components into the world now (queries and API calls before a step).
    void syncIfDirty();
    void applySettings();

    // Queries (Physics::Raycast and the wheels).
    struct RayQuery {
        Vector3 origin, direction;
        float maxDistance = INFINITY;
        uint32_t mask = ~0u;
        bool hitTriggers = true;
        const btCollisionObject* ignore = nullptr;
        const Collider* only = nullptr;  // Collider::Raycast
    };
    bool Raycast(const RayQuery& q, RaycastHit& hit);
    // The same for a script's ray: one cast again with nothing changed gets the remembered hit.
    bool RaycastRemembered(const RayQuery& q, RaycastHit& hit);
    std::vector<RaycastHit> raycastAll(const RayQuery& q);

    // Component hooks.
    void detachBody(Rigidbody& r);
    void detachCollider(Collider& c);
    void detachJoint(Joint& j);
    void markBodyDirty(Rigidbody& r);
    // Takes up a pose that a script or a moving parent gave the body's transform.
    void syncPose(Rigidbody& r);
    // Moves the centre-of-mass frame of a built body from `oldFrame` (default: the current one) to
    // what its settings now say, keeping the object's pose.
    void updateMassFrame(Rigidbody& r, const btTransform* oldFrame = nullptr);
    void ignoreCollision(Collider& a, Collider& b, bool ignore);

    btDiscreteDynamicsWorld& dynamics() { return *world_; }
    const PhysicsSettings& settings() const { return PhysicsSettings::active(); }
    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 g) { gravity_ = g; }
    float lastStep() const { return lastDt_; }

    bool debugDraw = false;
    std::vector<DebugLine> debugLines;

    // The collider a hit on a collision object (and compound child) stands for.
    static Collider* colliderOf(const btCollisionObject* obj, int childIndex);

    // Bullet's pre-tick: gravity, drag and the wheels.
    void preTickHook(float dt);
    // Mass, inertia and centre-of-mass frame from the body's settings (BodySync.cpp).
    void applyMassProperties(Rigidbody& r);

private:
    void syncIn();
    void syncColliders();
    void syncBodies();
    void syncJoints();
    void syncJointsAfterStep();
    void syncPoses();
    void writeBack();
    const std::vector<Rigidbody*>& bodiesParentsFirst();
    void updateTriggers();
    void collectDebugLines();

    void rebuildBody(Rigidbody& r);
    void rebuildCollider(Collider& c, Rigidbody* owner);
    void addBodyToWorld(Rigidbody& r);
    void removeBodyFromWorld(Rigidbody& r);
    void writePose(Rigidbody& r, const Pose& objectPose);
    void rememberWrite(Rigidbody& r);
    void placeObject(Collider& c);
    void wakeBodiesTouching(const btCollisionObject* obj);
    void syncWheelSensor(WheelCollider& w, bool wanted);
    void placeWheelSensor(WheelCollider& w);
    void dropJointsOf(Rigidbody& r);
    // Something a ray can see may have changed (see RayMemo).
    void touched() { ++mutations_; }
    uint64_t rayStamp();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<WatchedBroadphase> broadphase_;
    std::unique_ptr<RayRegions> rays_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Vector3 gravity_{0, -9.81f, 0};
    float lastDt_ = 0.02f;
    uint64_t syncedGeneration_ = 0;
    uint64_t mutations_ = 1;
    uint64_t seenLayerChanges_ = 0;
    RayMemo scriptRays_;

    struct TriggerPair {
        Ref<Collider> trigger, other;
        uint64_t triggerId, otherId;
        bool operator==(const TriggerPair& o) const { return triggerId == o.triggerId && otherId == o.otherId; }
    };
    std::vector<TriggerPair> overlaps_;
    std::vector<Collider*> triggers_;       // built trigger colliders, gathered in syncColliders
    std::vector<Rigidbody*> drivenBodies_;  // bodies with wheels, rebuilt in syncBodies
    std::vector<std::pair<int, Rigidbody*>> ordered_;
    std::vector<Rigidbody*> orderedBodies_;
};

}  // namespace gorge
