// Building rigid bodies: the compound of their colliders, the automatic mass properties, and the
// centre-of-mass frame that Bullet's body frame has to be.

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeBuilder.h"

namespace gorge {

using physics_detail::BodyState;
using physics_detail::ColliderState;

namespace {

// What 1 kg at offset d adds to the inertia: |d|² on the diagonal minus the products of d. For d =
// (0, 2, 0) this gives 4, 0, 4 on the diagonal, nothing about y itself.
btMatrix3x3 parallelAxis(const btVector3& d) {
    btScalar dd = d.dot(d);
    return btMatrix3x3(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),   //
                       -d.y() * d.x(), dd - d.y() * d.y(), -d.y() * d.z(),   //
                       -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
}

btMatrix3x3 scaled(const btMatrix3x3& m, btScalar s) {
    return btMatrix3x3(m[0].x() * s, m[0].y() * s, m[0].z() * s, m[1].x() * s, m[1].y() * s, m[1].z() * s,
                       m[2].x() * s, m[2].y() * s, m[2].z() * s);
}

btMatrix3x3 add(const btMatrix3x3& a, const btMatrix3x3& b) {
    return btMatrix3x3(a[0].x() + b[0].x(), a[0].y() + b[0].y(), a[0].z() + b[0].z(), a[1].x() + b[1].x(),
                       a[1].y() + b[1].y(), a[1].z() + b[1].z(), a[2].x() + b[2].x(), a[2].y() + b[2].y(),
                       a[2].z() + b[2].z());
}

// The shape's pose in body space: its offset applies in the collider's own frame, then localToBody
// places it.
Pose childPose(const ColliderState& cs) { return compose(cs.localToBody, Pose{cs.offset, Quaternion::identity()}); }

// Centre and per-kg inertia about it, from the child shapes weighted by volume (uniform density).
void automaticMass(BodyState& st) {
    float total = 0;
    for (Collider* c : st.colliders) total += shapeVolume(*PhysicsAccess::state(*c).shape);
    st.autoCenter = {};
    st.autoTensor = btMatrix3x3::getIdentity();
    // With no colliders, or none with volume, the body keeps its origin as centre and a unit
    // tensor, and the divisions below are avoided.
    if (total <= 0) return;
    btVector3 center(0, 0, 0);
    for (Collider* c : st.colliders) {
        auto& cs = PhysicsAccess::state(*c);
        // Volumes 1 and 3 at x = 0 and x = 4 put the centre at x = 3.
        center += toBt(childPose(cs).position) * (shapeVolume(*cs.shape) / total);
    }
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (Collider* c : st.colliders) {
        auto& cs = PhysicsAccess::state(*c);
        float w = shapeVolume(*cs.shape) / total;
        if (w <= 0) continue;
        Pose p = childPose(cs);
        btVector3 local;
        cs.shape->calculateLocalInertia(1, local);
        btMatrix3x3 r(toBt(p.rotation));
        // The local moments hold along the shape's own axes, so r * I * transpose(r) turns them to
        // the body's. They are then shifted to the common centre and weighted by w. The weights
        // add up to 1, which keeps the sum per kg.
        btMatrix3x3 own = r * btMatrix3x3(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z()) * r.transpose();
        tensor = add(tensor, scaled(add(own, parallelAxis(toBt(p.position) - center)), w));
    }
    st.autoCenter = fromBt(center);
    st.autoTensor = tensor;
}

// The centre-of-mass frame and principal moments the settings ask for.
void massFrame(const Rigidbody& r, BodyState& st) {
    // A centre or inertia that was set by hand wins over the automatic one.
    if (!st.comSet) st.centerOfMass = st.autoCenter;
    if (st.inertiaSet) return;
    // autoTensor is about the automatic centre, so moving the centre adds inertia. With 2 per kg,
    // an offset of 1 across the axis and mass 10, the moment is (2 + 1) * 10 = 30.
    btVector3 d = toBt(st.centerOfMass - st.autoCenter);
    btMatrix3x3 tensor = scaled(add(st.autoTensor, parallelAxis(d)), r.mass);
    btMatrix3x3 rot;
    // Leaves the principal moments on the tensor's diagonal and their axes in rot. Bullet keeps
    // inertia as three numbers, so its body frame has to be turned to these axes.
    tensor.diagonalize(rot, btScalar(1e-9), 32);
    // Rounding can push a moment slightly below zero.
    st.inertia = {std::max(0.0f, float(tensor[0][0])), std::max(0.0f, float(tensor[1][1])),
                  std::max(0.0f, float(tensor[2][2]))};
    btQuaternion q;
    rot.getRotation(q);
    st.inertiaRotation = fromBt(q).normalized();
}

}  // namespace

// Builds the body, or rebuilds it in place. Pose and velocities are read first, then the body
// leaves the world, gets its new compound and mass frame, and is added again. The btRigidBody
// itself is reused, so pointers to it stay valid.
void PhysicsWorld::rebuildBody(Rigidbody& r) {
    touched();
    BodyState& st = PhysicsAccess::state(r);
    Transform& t = r.transform();
    // An unchanged stamp means the Transform was not written since physics last saw it, so the
    // simulated pose counts; otherwise the Transform wins.
    bool keepPose = st.body && st.seenStamp == t.changeStamp();
    Pose pose = keepPose ? objectPose(st) : Pose::of(t);
    btVector3 v = st.body ? st.body->getLinearVelocity() : toBt(st.pendingVelocity);
    btVector3 w = st.body ? st.body->getAngularVelocity() : toBt(st.pendingAngularVelocity);
    // Bullet's broadphase and contact caches still refer to the old shape, so the body must be out
    // before the shape changes.
    if (st.body && st.world) removeBodyFromWorld(r);

    st.colliders.clear();
    for (Collider* c : PhysicsRegistry::get().colliders) {
        ColliderState& cs = PhysicsAccess::state(*c);
        if (cs.body == &r && cs.wanted && cs.built && cs.shape && !cs.isWheel && !c->isTrigger) st.colliders.push_back(c);
    }
    // massFrame reads the automatic centre and tensor, and comFrame below depends on both calls.
    automaticMass(st);
    massFrame(r, st);

    auto compound = std::make_unique<btCompoundShape>(true, int(st.colliders.size()));
    btTransform toFrame = st.comFrame().inverse();
    for (Collider* c : st.colliders) {
        ColliderState& cs = PhysicsAccess::state(*c);
        // Bullet puts the centre of mass at the body's origin, so children are placed relative to
        // that frame. The compound doesn't own the shapes; they must live as long as it does.
        compound->addChildShape(toFrame * childPose(cs).bt(), cs.shape.get());
        cs.childIndex = compound->getNumChildShapes() - 1;
    }
    if (!st.body) {
        // The inertia of 1 is a stopgap: addBodyToWorld sets the real value through
        // updateMassFrame.
        btRigidBody::btRigidBodyConstructionInfo info(r.mass, nullptr, compound.get(), btVector3(1, 1, 1));
        info.m_friction = 0.6f;
        st.body = std::make_unique<btRigidBody>(info);
        st.tag = ObjectTag{ObjectTag::Body, &r, nullptr};
        st.body->setUserPointer(&st.tag);
    } else {
        st.body->setCollisionShape(compound.get());
    }
    // The body already points to the new compound here, so the old one can be freed.
    st.compound = std::move(compound);
    // An object at x = 5 with its centre at x = 3, unturned, has its Bullet body at x = 8.
    btTransform frame = pose.bt() * st.comFrame();
    st.body->setWorldTransform(frame);
    st.body->setInterpolationWorldTransform(frame);
    st.body->setLinearVelocity(v);
    st.body->setAngularVelocity(w);
    st.latest = st.previous = pose;
    st.shapeDirty = false;
    addBodyToWorld(r);
    rememberWrite(r);
}

void PhysicsWorld::addBodyToWorld(Rigidbody& r) {
    BodyState& st = PhysicsAccess::state(r);
    int flags = st.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (r.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    st.body->setCollisionFlags(flags);
    // Gravity and damping are ours (pre-tick), with the game's semantics.
    st.body->setFlags(st.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    st.body->setGravity(btVector3(0, 0, 0));
    st.body->setDamping(0, 0);
    st.body->setFriction(0.6f);
    // Must come before addRigidBody: Bullet counts a body of zero mass as static and files it
    // accordingly when it is added.
    updateMassFrame(r);
    int layer = r.gameObject().layer();
    // The group is the layer's bit, so layer 3 gives 8; the mask holds the layers it collides
    // with.
    world_->addRigidBody(st.body.get(), 1 << layer, int(settings().collides[layer]));
    st.world = this;
    st.appliedLayer = layer;
    st.appliedKinematic = r.isKinematic;
    // A kinematic body must not fall asleep. The state is forced both ways, because a plain
    // setActivationState cannot leave DISABLE_DEACTIVATION.
    if (r.isKinematic) {
        st.body->forceActivationState(DISABLE_DEACTIVATION);
        st.body->setInterpolationWorldTransform(st.body->getWorldTransform());
    } else {
        st.body->forceActivationState(ACTIVE_TAG);
        st.body->activate(true);
    }
}

void PhysicsWorld::applyMassProperties(Rigidbody& r) { updateMassFrame(r); }

// Recomputes centre and inertia and passes them to Bullet without moving the object. A caller that
// has already changed the centre passes the earlier frame as previousFrame; otherwise the current
// one is taken before massFrame alters it.
void PhysicsWorld::updateMassFrame(Rigidbody& r, const btTransform* previousFrame) {
    touched();
    BodyState& st = PhysicsAccess::state(r);
    btTransform oldFrame = previousFrame ? *previousFrame : st.comFrame();
    if (r.mass > 0 && std::isfinite(r.mass)) massFrame(r, st);
    if (!st.body) return;
    btTransform newFrame = st.comFrame();
    bool moved = !(oldFrame.getOrigin() == newFrame.getOrigin()) || !(oldFrame.getRotation() == newFrame.getRotation());
    if (moved && st.compound) {
        // Keep the object (and so every child shape) where it is; only Bullet's frame moves.
        btTransform objectWorld = st.body->getWorldTransform() * oldFrame.inverse();
        btTransform change = newFrame.inverse() * oldFrame;
        int n = st.compound->getNumChildShapes();
        // Only the last child asks for new compound bounds, which saves a pass for each of the
        // others.
        for (int i = 0; i < n; ++i)
            st.compound->updateChildTransform(i, change * st.compound->getChildTransform(i), i == n - 1);
        btVector3 oldCenter = st.body->getCenterOfMassPosition();
        btTransform frame = objectWorld * newFrame;
        btVector3 wv = st.body->getAngularVelocity();
        // Bullet's linear velocity belongs to the centre of mass, so a spinning body needs it
        // restated for the new point. A spin of 2 about z and a shift of 1 along x add 2 along y.
        st.body->setLinearVelocity(st.body->getLinearVelocity() + wv.cross(frame.getOrigin() - oldCenter));
        st.body->setWorldTransform(frame);
        st.body->setInterpolationWorldTransform(frame);
        if (st.world) world_->updateSingleAabb(st.body.get());
    }
    bool dynamic = !r.isKinematic;
    // Bullet reads a moment of 0 as infinite, so the body can't be turned about that axis.
    Vector3 inertia = r.freezeRotation ? Vector3{} : st.inertia;
    st.body->setMassProps(dynamic ? r.mass : 0, dynamic ? toBt(inertia) : btVector3(0, 0, 0));
    st.body->setAngularFactor(r.freezeRotation ? 0.0f : 1.0f);
    if (r.freezeRotation) st.body->setAngularVelocity(btVector3(0, 0, 0));
    // The world-space tensor is derived from the moments and the rotation, so it follows both.
    st.body->updateInertiaTensor();
    st.appliedMass = r.mass;
    st.appliedFreeze = r.freezeRotation;
}

}  // namespace gorge
