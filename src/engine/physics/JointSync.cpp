// Joints in the world: built once both bodies are simulated, rebuilt when their fields change,
// dropped with either body, and broken when the solver pushed harder than breakForce.

#include "engine/physics/JointBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/log.h"

namespace gorge {

using physics_detail::JointState;

void PhysicsWorld::syncJoints() {
    std::vector<float> key;
    for (Joint* j : PhysicsRegistry::get().joints) {
        JointState& st = PhysicsAccess::state(*j);
        if (!j->alive() || !st.owner || st.broken) continue;
        Ref<Rigidbody> self = j->GetComponent<Rigidbody>();
        Rigidbody* other = j->connectedBody.getOrNull();
        if (!self) {
            if (!st.errorLogged)
                Log::Error("Physics", j->typeName() + " on '" + j->name() + "' needs a Rigidbody on its object; the joint does nothing");
            st.errorLogged = true;
            continue;
        }
        bool ready = j->gameObject().activeInHierarchy() && PhysicsAccess::state(*self).simulated() &&
                     (!other || PhysicsAccess::state(*other).simulated()) && other != self.get();
        // Nothing built and nothing to build (the rider's ragdoll, switched off while riding): no key.
        if (!ready && !st.constraint) continue;
        jointKey(*j, key);
        bool stale = st.constraint && (st.builtA != self.get() || st.builtB != other || key != st.builtKey || !ready);
        if (stale) detachJoint(*j);
        if (!ready) continue;
        if (!st.constraint) {
            st.constraint = buildConstraint(*j, *self, other, st, lastStep());
            if (!st.constraint) continue;
            st.builtA = self.get();
            st.builtB = other;
            st.builtKey = key;
            st.world = this;
            world_->addConstraint(st.constraint.get(), !j->enableCollision);
            // Jointed bodies stay awake: a sleeping limb would freeze a ragdoll mid-fall.
            PhysicsAccess::state(*self).body->forceActivationState(DISABLE_DEACTIVATION);
            if (other) PhysicsAccess::state(*other).body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            refreshFrames(*j, *self, other, st);
        }
    }
}

void PhysicsWorld::syncJointsAfterStep() {
    for (Joint* j : PhysicsRegistry::get().joints) {
        JointState& st = PhysicsAccess::state(*j);
        if (!st.constraint || st.constraint->isEnabled()) continue;
        st.broken = true;
        detachJoint(*j);
    }
}

void PhysicsWorld::detachJoint(Joint& j) {
    JointState& st = PhysicsAccess::state(j);
    if (st.constraint && st.world) world_->removeConstraint(st.constraint.get());
    st.constraint.reset();
    st.builtA = st.builtB = nullptr;
    st.world = nullptr;
}

void PhysicsWorld::dropJointsOf(Rigidbody& r) {
    for (Joint* j : PhysicsRegistry::get().joints) {
        JointState& st = PhysicsAccess::state(*j);
        if (st.constraint && (st.builtA == &r || st.builtB == &r)) detachJoint(*j);
    }
}

}  // namespace gorge
