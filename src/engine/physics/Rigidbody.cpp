/*
 * Passes a component's reads, writes and forces on to its Bullet body. Nearly every method goes
 * through live(), which may first have the world build the body. Without a simulated body,
 * velocities come from the pending values in the shared BodyState, poses come from the transform,
 * and forces are dropped. Mass settings are kept in that state and reach the world through
 * updateMassFrame.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "platform/log.h"

namespace gorge {

GORGE_COMPONENT(Rigidbody) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("freezeRotation", &Rigidbody::freezeRotation);
    t.Field("sleepThreshold", &Rigidbody::sleepThreshold);
}

namespace {

using physics_detail::BodyState;

// The body, built now if the world has not seen it yet; null when there is none.
btRigidBody* live(const Rigidbody& r) {
    BodyState& st = PhysicsAccess::state(r);
    // The world is synced only when the body is missing, so a call on a built body stays cheap.
    // Even a const getter can set off that sync.
    if (!st.world || !st.body) {
        if (PhysicsWorld* w = PhysicsWorld::current()) w->syncIfDirty();
    }
    return st.simulated() ? st.body.get() : nullptr;
}

// Keeps NaN and infinity out of Bullet, where they would spread to whatever the body touches. A
// rejected call leaves the old value standing.
bool finite(Vector3 v, const Rigidbody& r, const char* what) {
    if (v.isFinite()) return true;
    Log::Error("Physics", std::string("Rigidbody on '") + r.name() + "': " + what + " is not finite; ignored");
    return false;
}

// An impulse is mass times change of velocity: a VelocityChange of 3 m/s on 2 kg becomes 6 N·s.
// Other modes pass through unscaled.
btVector3 toBodyImpulse(Vector3 v, ForceMode mode, float mass) {
    return toBt(mode == ForceMode::VelocityChange ? v * mass : v);
}

}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<physics_detail::BodyState>()) {
    state_->owner = this;
    PhysicsRegistry::add(&PhysicsRegistry::bodies, this);
}

Rigidbody::~Rigidbody() {
    // The world lets go of the body while state_ still exists, as members are destroyed only after
    // this destructor's code has run.
    if (PhysicsWorld* w = PhysicsWorld::current()) w->detachBody(*this);
    PhysicsRegistry::remove(&PhysicsRegistry::bodies, this);
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = live(*this);
    return b ? fromBt(b->getLinearVelocity()) : state_->pendingVelocity;
}

void Rigidbody::setVelocity(Vector3 v) {
    if (!finite(v, *this, "velocity")) return;
    // Stored whether or not there is a body, since velocity() answers with it while there is none.
    state_->pendingVelocity = v;
    if (btRigidBody* b = live(*this)) {
        b->setLinearVelocity(toBt(v));
        // A zero velocity does not wake the body, so stopping a sleeping one leaves it asleep.
        if (v.sqrMagnitude() > 0) b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = live(*this);
    return b ? fromBt(b->getAngularVelocity()) : state_->pendingAngularVelocity;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (!finite(w, *this, "angular velocity")) return;
    state_->pendingAngularVelocity = w;
    if (btRigidBody* b = live(*this)) {
        b->setAngularVelocity(toBt(w));
        if (w.sqrMagnitude() > 0) b->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    btRigidBody* b = live(*this);
    // Bullet places a body by its centre of mass, which need not be the object's origin, so the
    // pose is taken from objectPose.
    return b ? objectPose(*state_).position : transform().position();
}

Quaternion Rigidbody::rotation() const {
    btRigidBody* b = live(*this);
    return b ? objectPose(*state_).rotation : transform().rotation();
}

void Rigidbody::setPosition(Vector3 p) {
    if (!finite(p, *this, "position")) return;
    // Written even when no body exists, because position() then reads the transform.
    transform().setPosition(p);
    if (live(*this)) PhysicsWorld::current()->syncPose(*this);
}

void Rigidbody::setRotation(Quaternion q) {
    if (!q.isFinite()) return;
    transform().setRotation(q);
    if (live(*this)) PhysicsWorld::current()->syncPose(*this);
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!finite(p, *this, "MovePosition target")) return;
    if (!isKinematic) return setPosition(p);
    // The first move seeds both halves of the target with the present pose, so MovePosition alone
    // does not turn the body. A MoveRotation that follows finds the flag set and keeps the
    // position already asked for.
    if (!state_->hasKinematicTarget) state_->kinematicTarget = {transform().position(), transform().rotation()};
    state_->kinematicTarget.position = p;
    state_->hasKinematicTarget = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!q.isFinite()) return;
    if (!isKinematic) return setRotation(q);
    if (!state_->hasKinematicTarget) state_->kinematicTarget = {transform().position(), transform().rotation()};
    state_->kinematicTarget.rotation = q.normalized();
    state_->hasKinematicTarget = true;
}

Vector3 Rigidbody::centerOfMass() const {
    // Called for its side effect: a body not yet built gets its sync before the state is read.
    live(*this);
    return state_->centerOfMass;
}

void Rigidbody::setCenterOfMass(Vector3 local) {
    if (!finite(local, *this, "centre of mass")) return;
    live(*this);
    // The bike sets its centre every step, mostly to where it was.
    if (state_->comSet && local.x == state_->centerOfMass.x && local.y == state_->centerOfMass.y &&
        local.z == state_->centerOfMass.z)
        return;
    // The old frame has to be taken before the centre is overwritten; updateMassFrame gets it to
    // compare with the new one.
    btTransform old = state_->comFrame();
    state_->centerOfMass = local;
    state_->comSet = true;
    if (PhysicsWorld* w = PhysicsWorld::current()) w->updateMassFrame(*this, &old);
}

void Rigidbody::ResetCenterOfMass() {
    btTransform old = state_->comFrame();
    // Only the flag is cleared here; the stored vector is left for updateMassFrame to deal with.
    state_->comSet = false;
    if (PhysicsWorld* w = PhysicsWorld::current()) w->updateMassFrame(*this, &old);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = live(*this)) return fromBt(b->getCenterOfMassPosition());
    return transform().TransformPoint(state_->centerOfMass);
}

Vector3 Rigidbody::inertiaTensor() const {
    live(*this);
    return state_->inertia;
}

void Rigidbody::setInertiaTensor(Vector3 principal) {
    if (!finite(principal, *this, "inertia tensor")) return;
    live(*this);
    // Negative moments are raised to zero: (-1, 2, 3) becomes (0, 2, 3).
    state_->inertia = Vector3::Max(principal, Vector3::zero());
    state_->inertiaSet = true;
    // No old frame is passed, since the moments change neither the centre nor the rotation of the
    // inertia axes.
    if (PhysicsWorld* w = PhysicsWorld::current()) w->updateMassFrame(*this);
}

Quaternion Rigidbody::inertiaTensorRotation() const {
    live(*this);
    return state_->inertiaRotation;
}

void Rigidbody::setInertiaTensorRotation(Quaternion q) {
    if (!q.isFinite()) return;
    live(*this);
    btTransform old = state_->comFrame();
    state_->inertiaRotation = q.normalized();
    // Moments and rotation share this flag, so setting either marks both as set by hand, and
    // ResetInertiaTensor releases both.
    state_->inertiaSet = true;
    if (PhysicsWorld* w = PhysicsWorld::current()) w->updateMassFrame(*this, &old);
}

void Rigidbody::ResetInertiaTensor() {
    btTransform old = state_->comFrame();
    state_->inertiaSet = false;
    if (PhysicsWorld* w = PhysicsWorld::current()) w->updateMassFrame(*this, &old);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!finite(force, *this, "force")) return;
    btRigidBody* b = live(*this);
    // The force is lost, not queued, when there is no body or it is kinematic.
    if (!b || isKinematic) return;
    b->activate(true);
    // Forces add up until the next step, while impulses change the velocity at once. Acceleration
    // is scaled by mass: 10 m/s² on 2 kg is applied as 20 N.
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(toBt(force)); break;
        case ForceMode::Acceleration: b->applyCentralForce(toBt(force * mass)); break;
        default: b->applyCentralImpulse(toBodyImpulse(force, mode, mass)); break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!finite(torque, *this, "torque")) return;
    btRigidBody* b = live(*this);
    if (!b || isKinematic) return;
    b->activate(true);
    btVector3 t = toBt(torque);
    // The mass-free modes scale by the inertia, so that the angular change is the one asked for.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Bullet keeps the inverse inertia, so it is inverted back to turn the wanted change into
        // a torque: 4 rad/s² about an axis with 0.5 kg·m² needs 2 N·m. A body that cannot turn has
        // a zero inverse, which has no inverse of its own, hence the determinant check.
        btMatrix3x3 inv = b->getInvInertiaTensorWorld();
        btScalar det = inv.determinant();
        if (std::fabs(det) < 1e-12) return;
        t = inv.inverse() * t;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) b->applyTorque(t);
    else b->applyTorqueImpulse(t);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!finite(force, *this, "force") || !finite(worldPoint, *this, "force position")) return;
    btRigidBody* b = live(*this);
    if (!b || isKinematic) return;
    b->activate(true);
    // Bullet expects the lever arm from the centre of mass, not from the object's origin. A force
    // through that centre adds no spin.
    btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(toBt(force), rel); break;
        case ForceMode::Acceleration: b->applyForce(toBt(force * mass), rel); break;
        default: b->applyImpulse(toBodyImpulse(force, mode, mass), rel); break;
    }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    btRigidBody* b = live(*this);
    if (!b) return {};
    // The result is the linear velocity plus the angular velocity crossed with the arm from the
    // centre of mass.
    return fromBt(b->getVelocityInLocalPoint(toBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = live(*this)) {
        // A body barred from deactivation keeps its velocities too, as this returns before they
        // are cleared.
        if (b->getActivationState() == DISABLE_DEACTIVATION) return;
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = live(*this)) b->activate(true);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = live(*this);
    // A component without a simulated body counts as not sleeping, so false does not prove that it
    // is moving in the world.
    return b && !b->isActive();
}

bool Rigidbody::isSimulated() const { return live(*this) != nullptr; }

}  // namespace gorge
