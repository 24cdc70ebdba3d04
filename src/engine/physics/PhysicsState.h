#pragma once
// The engine-side state behind the physics components, and conversions to Bullet's types.
// Bullet objects are owned here, by the component they belong to; the world only links them in.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/physics.h"

namespace gorge {

class PhysicsWorld;

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quaternion fromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform toBt(Vector3 p, Quaternion q) { return btTransform(toBt(q), toBt(p)); }

// A rigid pose (no scale).
struct Pose {
    Vector3 position;
    Quaternion rotation;
    btTransform bt() const { return toBt(position, rotation); }
    static Pose of(const btTransform& t) { return {fromBt(t.getOrigin()), fromBt(t.getRotation()).normalized()}; }
    static Pose of(const Transform& t) { return {t.position(), t.rotation()}; }
};

inline Pose compose(const Pose& a, const Pose& b) {
    return {a.position + a.rotation * b.position, (a.rotation * b.rotation).normalized()};
}
// The child's world pose in the parent's frame, ignoring scale (shapes carry the scale).
inline Pose relativePose(const Transform& parent, const Transform& child) {
    Quaternion inv = Quaternion::Inverse(parent.rotation());
    return {inv * (child.position() - parent.position()), (inv * child.rotation()).normalized()};
}

// What a collision object's user pointer leads to.
struct ObjectTag {
    enum Kind { Body, StaticCollider, Trigger, WheelSensor } kind = Body;
    Rigidbody* body = nullptr;      // Body
    Collider* collider = nullptr;   // StaticCollider, Trigger, WheelSensor
};

namespace physics_detail {

// The few numbers a shape was built from, held in place: every collider's key is compared in
// every step, so it must not live behind another pointer. Compared bit for bit, so that a NaN
// setting does not rebuild (and log) again each step.
struct ShapeKey {
    std::array<float, 16> values{};
    size_t size = 0;

    void clear() { size = 0; }
    void append(std::initializer_list<float> more) {
        size_t n = std::min(more.size(), values.size() - size);
        std::copy_n(more.begin(), n, values.begin() + size);
        size += n;
    }
    bool operator==(const ShapeKey& o) const {
        return size == o.size && std::memcmp(values.data(), o.values.data(), size * sizeof(float)) == 0;
    }
};

// Which collider class a state belongs to, found once instead of by casts in every step.
enum class ShapeKind : uint8_t { Unknown, Box, Sphere, Capsule, Mesh, Terrain, Other };

struct BodyState {
    Rigidbody* owner = nullptr;
    PhysicsWorld* world = nullptr;  // set while the body is in a world
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    std::vector<Collider*> colliders;       // compound children, in child order
    std::vector<Collider*> triggers;        // trigger colliders that ride on this body
    std::vector<WheelCollider*> wheels;
    // The wheels' automatic sprung masses and what they were split from (mass, wheel positions
    // about the centre of mass): a step with the same inputs, bit for bit, keeps the split.
    struct SprungSplit {
        float mass = 0;
        std::vector<Vector2> positions;
        std::vector<float> masses;
    } sprung;
    bool shapeDirty = true;
    bool inert = false;                     // bad set-up: left out of the world
    bool inertLogged = false;

    // Body frame = object pose * comFrame; comFrame = Tr(centerOfMass) * Rot(inertiaRotation).
    Vector3 centerOfMass;
    Quaternion inertiaRotation;
    Vector3 inertia{1, 1, 1};
    bool comSet = false, inertiaSet = false;
    // The automatic values about the automatic centre, for recomputing about another one.
    Vector3 autoCenter;
    btMatrix3x3 autoTensor = btMatrix3x3::getIdentity();  // per kg, object axes

    // Settings as last applied to Bullet.
    float appliedMass = -1;
    bool appliedKinematic = false, appliedFreeze = false;
    int appliedLayer = -1;

    // Pose tracking: what we last wrote into the transform.
    uint64_t seenStamp = 0;
    Vector3 writtenLocalPosition;
    Quaternion writtenLocalRotation;
    Pose parentPose;                        // parent's world pose at that write
    Transform* parentAtWrite = nullptr;
    Pose previous, latest;                  // object poses after the last two steps (interpolation)
    bool hasKinematicTarget = false;
    Pose kinematicTarget;

    // Requested before the body existed.
    Vector3 pendingVelocity, pendingAngularVelocity;

    btTransform comFrame() const { return toBt(centerOfMass, inertiaRotation); }
    bool simulated() const { return world && body && !inert; }
};

struct ColliderState {
    Collider* owner = nullptr;
    PhysicsWorld* world = nullptr;
    Rigidbody* body = nullptr;              // the body it belongs to (compound child), or null
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> extraShape;  // a scaled wrapper or child of `shape`
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<float> meshVertices;        // scaled copies that Bullet points into
    std::vector<int> meshIndices;
    std::vector<float> heightData;
    std::unique_ptr<btCollisionObject> object;  // static collider, trigger or wheel sensor
    ObjectTag tag;
    bool inObjectWorld = false;
    ShapeKey builtKey;                      // shape parameters the shape was built from
    uint64_t keyStamp = 0;                  // transform stamp when the key's scale was read
    ShapeKind kind = ShapeKind::Unknown;
    uint64_t seenStamp = 0;
    Pose localToBody;                       // pose relative to the body's object
    Vector3 offset;                         // shape origin in the collider's frame, scaled
    bool wanted = false;                    // alive, enabled and active
    bool isWheel = false;
    bool built = false;                     // has a usable shape (or is a wheel)
    bool errorLogged = false;
    int meshVersion = 0;
    uint64_t ownerGeneration = 0;           // registry generation the owner was found in
    Transform* ownerParent = nullptr;       // parent transform at that time
};

struct WheelState {
    float omega = 0;          // rad/s
    float spinAngle = 0;      // degrees
    float compression = 0;    // x
    float previousCompression = 0;
    bool wasGrounded = false;
    bool grounded = false;
    WheelHit hit;
    float sprungMass = 0;
    bool sprungMassSet = false;
    bool errorLogged = false;
    Vector3 rayFrom, rayTo;   // for debug lines
    Vector3 wheelCenter;
};

struct JointState {
    Joint* owner = nullptr;
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* builtA = nullptr;
    Rigidbody* builtB = nullptr;
    std::vector<float> builtKey;
    btTransform frameInA, frameInB;         // joint frame in each object's space (B: world if none)
    btTransform bodyFrameInA, bodyFrameInB;  // the same in the bodies' frames, as last given to Bullet
    bool bodyFramesSet = false;
    bool broken = false;
    bool errorLogged = false;
    btJointFeedback feedback;
};

}  // namespace physics_detail

struct PhysicsAccess;

// The physics pose of a built body's object (body frame without the centre-of-mass frame).
inline Pose objectPose(const physics_detail::BodyState& st) {
    return Pose::of(st.body->getWorldTransform() * st.comFrame().inverse());
}

struct PhysicsAccess {
    static physics_detail::BodyState& state(const Rigidbody& r) { return *r.state_; }
    static physics_detail::ColliderState& state(const Collider& c) { return *c.state_; }
    static physics_detail::WheelState& wheel(const WheelCollider& w) { return *w.wheel_; }
    static physics_detail::JointState& state(const Joint& j) { return *j.state_; }
};

}  // namespace gorge
