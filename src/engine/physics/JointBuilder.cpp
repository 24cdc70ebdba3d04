#include "engine/physics/JointBuilder.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

namespace gorge {

using physics_detail::JointState;

namespace {

// An orthonormal frame with X along `axis` and Y as close to `secondary` as it can be.
btMatrix3x3 axisFrame(Vector3 axis, Vector3 secondary) {
    btVector3 x = toBt(axis.normalized());
    if (x.fuzzyZero()) x = btVector3(1, 0, 0);
    btVector3 y = toBt(secondary);
    y = y - x * x.dot(y);
    if (y.length2() < 1e-8) {
        y = std::fabs(x.y()) < 0.9 ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
        y = y - x * x.dot(y);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

btTransform objectTransform(const Transform& t) { return Pose::of(t).bt(); }

btRigidBody& bodyOf(Rigidbody* r) {
    return r ? *PhysicsAccess::state(*r).body : btTypedConstraint::getFixedBody();
}

btTransform inBodyFrame(Rigidbody* r, const btTransform& objectSpace) {
    return r ? PhysicsAccess::state(*r).comFrame().inverse() * objectSpace : objectSpace;
}

float rad(float deg) { return deg * kDeg2Rad; }

// What resists the joint's motion on one body: its mass along a linear axis, or about a turning
// axis its inertia plus its mass at the anchor's lever arm. Infinite for the world and kinematic
// bodies.
float resistance(const btRigidBody& b, const btVector3& anchor, const btVector3* turningAxis) {
    if (b.getInvMass() <= 0) return INFINITY;
    float mass = float(1 / b.getInvMass());
    if (!turningAxis) return mass;
    btScalar inverseInertia = (b.getInvInertiaTensorWorld() * *turningAxis).length();
    float lever = float((anchor - b.getCenterOfMassPosition()).length2());
    return mass * lever + (inverseInertia > 0 ? float(1 / inverseInertia) : INFINITY);
}

// Bullet softens any spring that turns faster than a quarter of a radian per step, far below what
// scenes ask for. Cap a spring only where a stepped spring stops being stable, a radian per step on
// the body that moves more easily, and keep its damper from reversing the motion.
void setSpring(btGeneric6DofSpring2Constraint& c, int index, float spring, float damper, float resistance, float step) {
    float h = std::max(step, 1e-4f);
    c.enableSpring(index, true);
    c.setStiffness(index, std::min(std::max(0.0f, spring), resistance / (h * h)), false);
    c.setDamping(index, std::min(std::max(0.0f, damper), resistance / h), false);
}

}  // namespace

void jointKey(const Joint& j, std::vector<float>& key) {
    key.assign({j.anchor.x, j.anchor.y, j.anchor.z, j.axis.x, j.axis.y, j.axis.z, j.connectedAnchor.x,
                j.connectedAnchor.y, j.connectedAnchor.z, float(j.autoConfigureConnectedAnchor), float(j.enableCollision),
                j.breakForce, j.breakTorque});
    if (auto* h = object_detail::componentAs<const HingeJoint>(&j)) {
        key.insert(key.end(), {float(h->useSpring), h->spring.spring, h->spring.damper, h->spring.targetPosition,
                               float(h->useLimits), h->limits.min, h->limits.max, float(h->useMotor),
                               h->motor.targetVelocity, h->motor.force});
    } else if (auto* c = object_detail::componentAs<const CharacterJoint>(&j)) {
        key.insert(key.end(), {c->swingAxis.x, c->swingAxis.y, c->swingAxis.z, c->lowTwistLimit.limit,
                               c->highTwistLimit.limit, c->swing1Limit.limit, c->swing2Limit.limit,
                               c->twistLimitSpring.spring, c->swingLimitSpring.spring});
    } else if (auto* s = object_detail::componentAs<const SpringJoint>(&j)) {
        key.insert(key.end(), {s->spring, s->damper, s->minDistance, s->maxDistance});
    }
}

std::unique_ptr<btTypedConstraint> buildConstraint(Joint& j, Rigidbody& self, Rigidbody* connected, JointState& st,
                                                   float stepSeconds) {
    Vector3 secondary = Vector3::up();
    if (auto* c = dynamic_cast<CharacterJoint*>(&j)) secondary = c->swingAxis;
    Vector3 scale = j.transform().lossyScale();
    btTransform frameA(axisFrame(j.axis, secondary), toBt(Vector3::Scale(j.anchor, scale)));
    btTransform world = objectTransform(self.transform()) * frameA;
    btTransform frameB;
    if (j.autoConfigureConnectedAnchor) {
        frameB = connected ? objectTransform(connected->transform()).inverse() * world : world;
    } else {
        btTransform other = connected ? objectTransform(connected->transform()) : btTransform::getIdentity();
        frameB.setBasis(other.getBasis().transpose() * world.getBasis());
        Vector3 s = connected ? connected->transform().lossyScale() : Vector3::one();
        frameB.setOrigin(toBt(Vector3::Scale(j.connectedAnchor, s)));
    }
    if (auto* c = dynamic_cast<CharacterJoint*>(&j)) {
        // Bullet's twist limit is symmetric: centre it between the low and high limits.
        float mid = rad(c->lowTwistLimit.limit + c->highTwistLimit.limit) * 0.5f;
        frameA.setBasis(frameA.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid)));
    }
    st.frameInA = frameA;
    st.frameInB = frameB;
    btRigidBody& a = bodyOf(&self);
    btRigidBody& b = bodyOf(connected);
    btTransform fa = inBodyFrame(&self, frameA), fb = inBodyFrame(connected, frameB);
    st.bodyFrameInA = fa;
    st.bodyFrameInB = fb;
    st.bodyFramesSet = true;

    std::unique_ptr<btTypedConstraint> out;
    if (dynamic_cast<FixedJoint*>(&j)) {
        out = std::make_unique<btFixedConstraint>(a, b, fa, fb);
    } else if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, fa, fb, RO_XYZ);
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        // Only the hinge axis turns; a lower limit above the upper one leaves it free.
        bool limited = h->useLimits;
        c->setAngularLowerLimit(btVector3(limited ? rad(h->limits.min) : 1, 0, 0));
        c->setAngularUpperLimit(btVector3(limited ? rad(h->limits.max) : -1, 0, 0));
        if (h->useSpring) {
            btVector3 axis = world.getBasis().getColumn(0);
            float easier = std::min(resistance(a, world.getOrigin(), &axis), resistance(b, world.getOrigin(), &axis));
            setSpring(*c, 3, h->spring.spring, h->spring.damper, easier, stepSeconds);
            c->setEquilibriumPoint(3, rad(h->spring.targetPosition));
        }
        if (h->useMotor) {
            c->enableMotor(3, true);
            c->setTargetVelocity(3, rad(h->motor.targetVelocity));
            c->setMaxMotorForce(3, std::max(0.0f, h->motor.force));
        }
        out = std::move(c);
    } else if (auto* ch = dynamic_cast<CharacterJoint*>(&j)) {
        auto c = std::make_unique<btConeTwistConstraint>(a, b, fa, fb);
        auto span = [](float deg) { return std::clamp(std::fabs(deg) * kDeg2Rad, 0.01f, kPi); };
        float twist = std::fabs(ch->highTwistLimit.limit - ch->lowTwistLimit.limit) * 0.5f;
        // Bullet's first swing span is about the frame's Z, the second about Y (the swing axis).
        c->setLimit(span(ch->swing2Limit.limit), span(ch->swing1Limit.limit), span(twist));
        out = std::move(c);
    } else if (auto* s = dynamic_cast<SpringJoint*>(&j)) {
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, fa, fb, RO_XYZ);
        c->setLinearLowerLimit(btVector3(1, 1, 1));
        c->setLinearUpperLimit(btVector3(-1, -1, -1));
        c->setAngularLowerLimit(btVector3(1, 1, 1));
        c->setAngularUpperLimit(btVector3(-1, -1, -1));
        float lighter = std::min(resistance(a, world.getOrigin(), nullptr), resistance(b, world.getOrigin(), nullptr));
        for (int i = 0; i < 3; ++i) {
            setSpring(*c, i, s->spring, s->damper, lighter, stepSeconds);
            c->setEquilibriumPoint(i, 0);
        }
        out = std::move(c);
    }
    if (!out) return out;
    // Bullet breaks on one impulse per step; the force limit over a step gives it.
    if (std::isfinite(j.breakForce)) out->setBreakingImpulseThreshold(std::max(0.0f, j.breakForce) * stepSeconds);
    st.feedback = btJointFeedback();
    out->setJointFeedback(&st.feedback);
    out->enableFeedback(true);
    return out;
}

namespace {
bool sameFrame(const btTransform& a, const btTransform& b) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (a.getBasis()[r][c] != b.getBasis()[r][c]) return false;
    return a.getOrigin().x() == b.getOrigin().x() && a.getOrigin().y() == b.getOrigin().y() &&
           a.getOrigin().z() == b.getOrigin().z();
}
}  // namespace

void refreshFrames(Joint& j, Rigidbody& self, Rigidbody* connected, JointState& st) {
    btTransform fa = inBodyFrame(&self, st.frameInA), fb = inBodyFrame(connected, st.frameInB);
    // The frames move only when a body's centre of mass does; setting the same ones again would
    // only work out what the solver works out anew before it uses it.
    if (st.bodyFramesSet && sameFrame(fa, st.bodyFrameInA) && sameFrame(fb, st.bodyFrameInB)) return;
    st.bodyFrameInA = fa;
    st.bodyFrameInB = fb;
    st.bodyFramesSet = true;
    if (auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(st.constraint.get())) c->setFrames(fa, fb);
    else if (auto* c = dynamic_cast<btConeTwistConstraint*>(st.constraint.get())) c->setFrames(fa, fb);
}

}  // namespace gorge
