#pragma once
// Rigid bodies, colliders, wheels, joints, rays and triggers.
//
// Index
//   [SECTION] Value types      ForceMode, Bounds, PhysicMaterial, RaycastHit, springs, curves, limits
//   [SECTION] Rigidbody
//   [SECTION] Colliders        Collider, Box/Sphere/Capsule/Mesh/TerrainCollider
//   [SECTION] WheelCollider    our raycast wheel, and the model it follows
//   [SECTION] Joints           Fixed, Hinge, Character (cone-twist), Spring
//   [SECTION] Physics          rays, gravity, layer matrix, debug lines
//
// How it fits the frame (see engine/core/Engine.h): each fixed step runs every FixedUpdate, then the
// physics step: bodies pick up what scripts changed (settings, poses of moved transforms), wheels and
// drag act, the world advances by exactly one fixed step, transforms get the new poses, and trigger
// enter/exit callbacks run. Settings that are plain public fields (mass, drag, a wheel's torques) are
// read by the next physics step; methods act at once.
//
// Every object has a layer (GameObject::layer, 0..31, names in platform/layers.h). Two colliders
// touch only if the layer collision matrix lets their layers meet. Bad set-up (mass <= 0, a wheel
// with no body above it, a heightfield of the wrong size) logs one error and leaves the object
// inert: it takes no part in the simulation until the setting is fixed.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/layers.h"
#include "platform/bounds.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class Rigidbody;
class Collider;
// Engine-side state behind the components (engine/physics/PhysicsState.h).
namespace physics_detail {
struct BodyState;
struct ColliderState;
struct WheelState;
struct JointState;
}  // namespace physics_detail

// -------------------------------------------------------------------------------------------------
// [SECTION] Value types

enum class ForceMode {
    Force,           // N, spread over the next step: dv = F*dt/m
    Acceleration,    // m/s², mass ignored: dv = a*dt
    Impulse,         // N*s, at once: dv = J/m
    VelocityChange,  // m/s, at once, mass ignored
};

enum class RigidbodyInterpolation {
    None,         // transforms show the latest physics pose
    Interpolate,  // transforms show a blend of the last two poses (up to one step behind)
    Extrapolate,  // transforms show the latest pose moved on by the velocity
};

// An axis-aligned box in world space.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

// Surface of a collider. When two colliders touch, each value is combined from both sides; the
// more specific of the two combine modes wins (Average < Minimum < Multiply < Maximum). Contacts
// use one friction coefficient, dynamicFriction; staticFriction is kept for scenes only.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;  // 0..1
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

struct RaycastHit {
    Vector3 point;       // world
    Vector3 normal;      // world, unit, facing the ray's origin
    float distance = 0;  // metres from the origin
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body, empty for static colliders
    Transform& transform() const;  // the collider's transform; throws when no collider
};

// Suspension spring of a wheel, or the spring of a hinge.
struct JointSpring {
    float spring = 0;          // N/m (or N*m/rad)
    float damper = 0;          // N*s/m (or N*m*s/rad)
    float targetPosition = 0;  // wheel: 0 = fully extended .. 1 = fully compressed; hinge: degrees
};

// Tyre grip against slip: rises from (0,0) to the extremum, falls to the asymptote, flat beyond.
// Values are friction coefficients, multiplied by the tyre load and by `stiffness`.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;
    // Grip coefficient at a slip value (sign ignored), before `stiffness`.
    float Evaluate(float slip) const;
};

// What a wheel touched in the last physics step.
struct WheelHit {
    Vector3 point;              // contact point, world
    Vector3 normal;             // ground normal
    Vector3 forwardDir;         // rolling direction along the ground, steer included
    Vector3 sidewaysDir;        // to the wheel's right, along the ground
    float force = 0;            // tyre load N, newtons
    float forwardSlip = 0;      // > 0 when the wheel spins faster than the ground passes (wheelspin)
    float sidewaysSlip = 0;     // radians: atan of sideways over forward speed
    Ref<Collider> collider;
};

struct JointLimits {
    float min = 0;  // degrees
    float max = 0;
    float bounciness = 0;
};

struct JointMotor {
    float targetVelocity = 0;  // degrees per second
    float force = 0;           // maximum torque, N*m
    bool freeSpin = false;
};

struct SoftJointLimit {
    float limit = 0;  // degrees
    float bounciness = 0;
    float contactDistance = 0;
};

// Springiness of a soft limit: 0 spring means a hard stop.
struct SoftJointLimitSpring {
    float spring = 0;
    float damper = 0;
};

// -------------------------------------------------------------------------------------------------
// [SECTION] Rigidbody

// A simulated body. The colliders on its object and on children (down to the next body) form its
// shape. Body-local means relative to the object's transform origin and axes.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Settings (scene fields of the same name), picked up by the next physics step.
    float mass = 1;                // kg; <= 0 or not finite: logged, the body stays inert
    float drag = 0;                // per step v *= max(0, 1 - drag*dt), after gravity
    float angularDrag = 0.05f;     // per step w *= max(0, 1 - angularDrag*dt)
    float maxAngularVelocity = 50; // rad/s
    bool useGravity = true;
    bool isKinematic = false;      // moved only by its transform / MovePosition; pushes dynamic bodies
    bool freezeRotation = false;   // physics no longer turns it; scripts still can
    // Mass-normalised kinetic energy (m²/s²) under which a body may fall asleep. Bodies with wheels
    // or joints and kinematic ones never sleep; a force, an impulse or a velocity wakes a body.
    float sleepThreshold = 0.005f;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    // State. Velocities are world space, angular in rad/s.
    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);
    // The raw physics pose of the transform origin (not interpolated). Setting it teleports.
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    // Kinematic bodies: reach this pose at the end of the next step, sweeping what is in the way.
    // Dynamic bodies: the same as setPosition / setRotation.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // Mass distribution. Automatic from the colliders until set. Setting the centre of mass while
    // the inertia is automatic recomputes the inertia about the new centre; a tensor that was set
    // stays as it is. To move the centre without changing the tensor: read the tensor and its
    // rotation, set the centre, write both back (a centre off the principal axes turns them).
    Vector3 centerOfMass() const;  // body-local
    void setCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments (kg*m²) in the frame `inertiaTensorRotation` turns from body-local axes.
    // A zero component locks rotation about that axis.
    Vector3 inertiaTensor() const;
    void setInertiaTensor(Vector3 principal);
    Quaternion inertiaTensorRotation() const;
    void setInertiaTensorRotation(Quaternion q);
    void ResetInertiaTensor();

    // Forces act in the next step and do not persist; impulses and velocity changes act at once.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    // Also turns the body: torque (p - worldCenterOfMass) x F.
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void Sleep();
    void WakeUp();
    bool isSleeping() const;
    // False while the set-up is bad (see the top of this file) or the object is inactive.
    bool isSimulated() const;

private:
    friend struct PhysicsAccess;
    std::unique_ptr<physics_detail::BodyState> state_;
};

// -------------------------------------------------------------------------------------------------
// [SECTION] Colliders

// Base of all colliders. A collider on an object with a Rigidbody, or below one, is part of the
// nearest such body. One without a body above it is static (it may still be moved by its
// transform; it then teleports, pushing nothing).
// A trigger makes no contacts; instead OnTriggerEnter / OnTriggerExit run on the behaviours of
// both objects (and of their bodies' objects) after the step in which the overlap began or ended.
// At least one of the two needs a Rigidbody (kinematic counts); triggers on a body move with it.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    PhysicMaterial material;  // scene fields "material.dynamicFriction", "material.bounciness", ...

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    Ref<Rigidbody> attachedRigidbody() const;
    // World-space box around the collider, from its current pose.
    Bounds bounds() const;
    // This collider only; ignores layers.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const;

protected:
    Collider();

private:
    friend struct PhysicsAccess;
    std::unique_ptr<physics_detail::ColliderState> state_;
    bool enabled_ = true;
};

// Sizes below are in the collider's own local units; the transform's scale applies on top.
class BoxCollider final : public Collider {
public:
    Vector3 center;           // local
    Vector3 size{1, 1, 1};    // full edge lengths
};

class SphereCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;  // scaled by the largest axis of the transform's scale
};

class CapsuleCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;    // end to end, caps included
    int direction = 1;   // axis: 0 = x, 1 = y, 2 = z
};

// A triangle mesh, or its convex hull. Only convex meshes may belong to a dynamic body; a concave
// one on a dynamic body is logged and left out.
class MeshCollider final : public Collider {
public:
    bool convex = false;
    std::vector<Vector3> vertices;  // local
    std::vector<int> triangles;     // three vertex indices per triangle (unused when convex)
    // Replaces the mesh; the shape is rebuilt in the next step. Fields may also be set directly.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
};

// A heightfield: resolution x resolution samples covering size.x by size.z metres from the
// object's origin towards +x and +z. heights[z * resolution + x] is 0..1 and is scaled by size.y.
// The resolution must be 2^n + 1 (at least 2) and heights must hold resolution² samples.
class TerrainCollider final : public Collider {
public:
    int heightmapResolution = 0;
    Vector3 size{100, 10, 100};  // metres
    std::vector<float> heights;  // normalised, row by row along z

    void SetHeights(int resolution, Vector3 size, std::vector<float> heights);
    // Height in metres above the object's origin at a world point (bilinear), 0 outside.
    float SampleHeight(Vector3 worldPoint) const;
};

// -------------------------------------------------------------------------------------------------
// [SECTION] WheelCollider

// A raycast wheel: not a solid shape, but a ray down the suspension that pushes the body above it.
// It needs a Rigidbody on its object or an ancestor; without one it logs an error and does nothing.
// Everything below runs in every physics step, before the body is integrated, so forces land in
// that same step.
//
// Geometry. up = the wheel transform's +y; top = TransformPoint(center); r = radius;
// D = suspensionDistance; x = compression from full extension, 0..D. The wheel centre hangs at
// top - up*(D - x). A ray runs from top + up*r along -up over D + 2r, skipping the wheel's own body
// and triggers and obeying the layer matrix; a hit at distance s from top gives x = D + r - s.
// The wheel is grounded when x >= 0; x above D is clamped (the suspension bottoms out). Forces act at
// P = top - up*((1 - t)*D + r) + up*forceAppPointDistance, with t = suspensionSpring.targetPosition.
//
// Suspension. With sprung mass m_s, spring k, damper c, gravity g, w = -up, a = max(0, g.w):
//   Fw = max(0, m_s*a + k*(x - t*D)) + c*(x - x_prev)/dt;  T = a > 0 ? g - w*a : 0
//   N  = n.(up*Fw - m_s*T)  (n = ground normal), and the body gets N*n at P.
// The preload m_s*a makes a correctly sprung vehicle rest exactly at targetPosition for any k.
// Sprung masses are split from the body mass by the wheels' positions around the centre of mass
// (lever rule in the ground plane) unless set by hand.
//
// Tyre. Axes: lat0 = wheel right, long0 = normalize(lat0 x n), lat0' = normalize(n x long0), turned
// by the steer angle (positive = right). v = body velocity at the contact minus the ground's;
// vL = v.long, vT = v.lat; u = omega*r. Sideways slip b = atan(vT / (|vL| + 1)). Forward slip k:
// 0 at rest; (u - vL) / (max(|vL|, |u|) + 0.1) while driving or braking; else (u - vL) / max(4, |vL|, |u|).
// F_long = sign(k)*forward(|k|)*N, F_lat = -sign(b)*sideways(|b|)*N, each curve times its stiffness,
// independent of each other, both at P. Below about 0.2 m/s with no drive the tyre holds the body
// still instead, while no wheel of the vehicle has motor torque (a parked car does not creep).
//
// Spin. I = mass*r²/2; tyre torque Tt = -F_long*r; brake Tb = -sign(omega)*brakeTorque. In sub-steps
// h (3 below 5 m/s, else 1): omega' = (omega + h/I*(Tt + motorTorque + Tb)) / (1 + wheelDampingRate*h/I),
// with Tt taken implicitly in omega so that a light wheel on a heavy load cannot oscillate; with the
// brake on, a sign change locks the wheel (omega' = 0). rpm = omega*60/2pi. The body's velocity is
// advanced inside the sub-steps too, and the summed tyre and suspension forces act on it once.
class WheelCollider final : public Collider {
public:
    WheelCollider();
    ~WheelCollider() override;

    float mass = 20;                    // kg, for the spin inertia only
    float radius = 0.5f;                // metres
    float wheelDampingRate = 0.25f;     // N*m*s/rad of spin damping
    float suspensionDistance = 0.3f;    // metres of travel
    float forceAppPointDistance = 0;    // metres up from the bottom of the wheel at rest
    Vector3 center;                     // local: the wheel centre at full compression
    JointSpring suspensionSpring{35000, 4500, 0.5f};  // fields "suspensionSpring.spring", ...
    WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
    float motorTorque = 0;              // N*m, positive drives forward
    float brakeTorque = 0;              // N*m, >= 0
    float steerAngle = 0;               // degrees about up, positive turns right

    float rpm() const;
    bool isGrounded() const;
    // The contact of the last step; false (and `hit` untouched) when in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel is drawn: centre, and rotation with steer and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // Current suspension compression 0..suspensionDistance (D when bottomed out, 0 in the air).
    float compression() const;

    float sprungMass() const;
    void setSprungMass(float kg);  // marks all wheels of the body as set by hand
    void ResetSprungMasses();      // back to the automatic split, for all wheels of the body

private:
    friend struct PhysicsAccess;
    std::unique_ptr<physics_detail::WheelState> wheel_;
};

// -------------------------------------------------------------------------------------------------
// [SECTION] Joints

// Links the body on this object to `connectedBody`, or to the world when that is empty. Anchors
// are in the local space of each object. Built at the first physics step after both bodies exist;
// changed fields are picked up by rebuilding the joint. The joint breaks when the force it needs in
// a step exceeds breakForce (breakTorque is not told apart from it).
class Joint : public Component {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;                         // local to this object
    Vector3 axis{1, 0, 0};                  // local to this object
    bool autoConfigureConnectedAnchor = true;
    Vector3 connectedAnchor;                // local to the connected body (or world); auto by default
    float breakForce = INFINITY;            // N: the joint is destroyed above it
    float breakTorque = INFINITY;           // N*m
    bool enableCollision = false;           // whether the two linked bodies collide

    // Reaction force and torque of the last step, world space.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;
    bool isBroken() const;

protected:
    Joint();

private:
    friend struct PhysicsAccess;
    std::unique_ptr<physics_detail::JointState> state_;
};

// Holds the two bodies in their relative pose at creation.
class FixedJoint final : public Joint {};

// One rotational axis (`axis`) with optional spring, limits and motor. A spring that would turn
// the body more than a radian per fixed step is capped there, where a stepped spring stops being
// stable.
class HingeJoint final : public Joint {
public:
    bool useSpring = false;
    JointSpring spring;      // targetPosition in degrees
    bool useLimits = false;
    JointLimits limits;
    bool useMotor = false;
    JointMotor motor;        // freeSpin is not simulated

    float angle() const;     // degrees from the pose at creation
    float velocity() const;  // degrees per second
};

// A ball joint with a twist about `axis` and an elliptical swing cone (swing1 about `swingAxis`,
// swing2 about axis x swingAxis): the ragdoll joint. The limits are hard stops; their springs and
// bounciness are kept for scenes but not simulated.
class CharacterJoint final : public Joint {
public:
    Vector3 swingAxis{0, 1, 0};
    SoftJointLimitSpring twistLimitSpring;
    SoftJointLimit lowTwistLimit{-20};
    SoftJointLimit highTwistLimit{70};
    SoftJointLimitSpring swingLimitSpring;
    SoftJointLimit swing1Limit{40};
    SoftJointLimit swing2Limit{40};
};

// Pulls the anchors back to where they were when the joint was made, like a spring (with the
// connected anchor configured automatically, that is onto each other); rotation is free.
// minDistance, maxDistance and tolerance are kept for scenes but not simulated. A spring that would
// swing the lighter body more than a radian per fixed step is capped there, where a stepped spring
// stops being stable.
class SpringJoint final : public Joint {
public:
    float spring = 10;        // N/m
    float damper = 0.2f;      // N*s/m
    float minDistance = 0;
    float maxDistance = 0;
    float tolerance = 0.025f;
};

// -------------------------------------------------------------------------------------------------
// [SECTION] Physics

// Lines for a debug view: colliders (green static, white dynamic, yellow triggers) and wheel rays
// (red, with the contact normal in blue). Collected after each physics step while enabled.
struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

namespace Physics {

inline constexpr int IgnoreRaycastLayer = 1 << Layers::IgnoreRaycast;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
inline constexpr int AllLayers = ~0;

// Closest hit along the ray within maxDistance, over colliders whose layer is in the mask.
// Colliders that contain the origin and back faces of meshes are not hit. A zero direction hits
// nothing.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = INFINITY,
             LayerMask layerMask = {DefaultRaycastLayers},
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
             LayerMask layerMask = {DefaultRaycastLayers},
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
                                   LayerMask layerMask = {DefaultRaycastLayers},
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Whether rays hit triggers when a query says UseGlobal (default true).
bool queriesHitTriggers();
void setQueriesHitTriggers(bool on);

Vector3 gravity();
void setGravity(Vector3 g);

// The layer collision matrix (symmetric). Changes apply from the next step.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
// Stops (or restores) contacts between two colliders; for colliders of a body, between the bodies.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

// Debug lines of the last physics step; empty while switched off (the default).
void setDebugDrawEnabled(bool on);
bool debugDrawEnabled();
const std::vector<DebugLine>& debugLines();

}  // namespace Physics

}  // namespace gorge
