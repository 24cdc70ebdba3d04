/*
 * Moves a body's wheels through one step and turns their ground contact into forces on the body. A
 * first pass casts a ray per wheel, updates compression and load, and collects the grounded wheels
 * as contacts; wheels in the air only spin. A second pass runs sub-steps over the contacts on
 * local copies of the body's velocity, and the averaged force and torque are applied to the body
 * once. Last come the slip read-backs and the push on whatever dynamic body lies underneath.
 * Sprung masses must be current before the first pass, since load depends on them.
 */
#include "engine/physics/WheelVehicle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelModel.h"
#include "platform/log.h"

namespace gorge {

using physics_detail::BodyState;
using physics_detail::WheelState;

namespace {

constexpr float kStickySpeed = 0.2f;  // m/s: below it an undriven tyre holds the body still

// What one grounded wheel contributes, fixed for the whole step.
struct Contact {
    WheelCollider* wheel = nullptr;
    WheelState* state = nullptr;
    btVector3 point;       // application point P
    btVector3 normal;
    btVector3 longDir, latDir;
    float load = 0;        // N
    float sprungMass = 0;
    // Set only when the wheel stands on another rigidbody; null means the ground is treated as not
    // moving.
    btRigidBody* ground = nullptr;
    float slipLong = 0, slipLat = 0;
    btVector3 tyreForce{0, 0, 0};  // time-averaged over the sub-steps
};

// Zero maps to 0, so a tyre without slip gives no force whatever the curve returns.
float sgn(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// The tests are written as !(x > 0) so that NaN fails them too. The error is logged once per bad
// spell: errorLogged clears when the fields become valid, and a later mistake is logged again.
bool badWheel(WheelCollider& w, WheelState& ws) {
    bool bad = !(w.radius > 0) || !(w.suspensionDistance >= 0) || !(w.mass > 0) || !(w.wheelDampingRate >= 0) ||
               !std::isfinite(w.radius) || !std::isfinite(w.suspensionDistance) || !std::isfinite(w.mass) ||
               !std::isfinite(w.wheelDampingRate) || !w.center.isFinite();
    if (bad && !ws.errorLogged) {
        Log::Error("Physics", "WheelCollider on '" + w.name() +
                                  "' needs a positive radius and mass, a finite centre and a suspension distance and "
                                  "damping rate >= 0; the wheel does nothing");
        ws.errorLogged = true;
    }
    if (!bad) ws.errorLogged = false;
    return bad;
}

// Does nothing once every wheel has a mass set by hand. If even one is automatic, all wheels are
// given a share of the split.
void updateSprungMasses(Rigidbody& body, BodyState& bs) {
    bool anyAuto = false;
    for (WheelCollider* w : bs.wheels) anyAuto |= !PhysicsAccess::wheel(*w).sprungMassSet;
    if (!anyAuto) return;
    static std::vector<Vector2> positions;  // scratch, kept from step to step
    positions.clear();
    for (WheelCollider* w : bs.wheels) {
        Pose rel = relativePose(body.transform(), w->transform());
        Vector3 top = rel.position + rel.rotation * Vector3::Scale(w->center, w->transform().lossyScale());
        // The split balances moments about the centre of mass, so positions are taken relative to
        // it, in the body's frame; height plays no part.
        Vector3 d = top - bs.centerOfMass;
        positions.push_back({d.x, d.z});
    }
    BodyState::SprungSplit& last = bs.sprung;
    // The split is solved again only if the mass or a wheel position changed by so much as a bit.
    // The size test comes first because it keeps memcmp inside both arrays.
    bool same = last.masses.size() == positions.size() && std::memcmp(&last.mass, &body.mass, sizeof(float)) == 0 &&
                std::memcmp(last.positions.data(), positions.data(), positions.size() * sizeof(Vector2)) == 0;
    if (!same) {
        last.mass = body.mass;
        last.positions = positions;
        last.masses = wheel::splitSprungMass(body.mass, positions);
    }
    for (size_t i = 0; i < bs.wheels.size(); ++i) PhysicsAccess::wheel(*bs.wheels[i]).sprungMass = last.masses[i];
}

// Longitudinal tyre force at a given wheel speed (and whether the sticky hold replaces it).
float longForce(const WheelCollider& w, const Contact& c, float vLong, float omega, bool driven) {
    // Evaluate ignores the sign of the slip, so the sign is put back here: a rim faster than the
    // ground pushes the body forward, a slower one holds it back.
    float slip = wheel::forwardSlip(vLong, omega * w.radius, driven);
    return sgn(slip) * w.forwardFriction.Evaluate(slip) * w.forwardFriction.stiffness * c.load;
}

}  // namespace

void simulateWheels(PhysicsWorld& world, Rigidbody& body, float dt) {
    BodyState& bs = PhysicsAccess::state(body);
    btRigidBody* rb = bs.body.get();
    if (!rb || bs.wheels.empty() || !(dt > 0)) return;
    updateSprungMasses(body, bs);

    Pose obj = objectPose(bs);
    Vector3 g = world.gravity();
    btVector3 com = rb->getCenterOfMassPosition();
    int layer = body.gameObject().layer();
    uint32_t mask = world.settings().collides[layer];
    // Being static, the list must not be used by two calls at once. Its pointers are valid only
    // for the call that filled it.
    static std::vector<Contact> contacts;  // scratch, kept from step to step; one body at a time
    contacts.clear();

    for (WheelCollider* w : bs.wheels) {
        WheelState& ws = PhysicsAccess::wheel(*w);
        if (badWheel(*w, ws)) continue;
        // The wheel's offset comes from the transforms but is placed on the physics body's pose,
        // so the ray starts where the simulation has the body.
        Pose pose = compose(obj, relativePose(body.transform(), w->transform()));
        Vector3 up = pose.rotation * Vector3::up();
        Vector3 right = pose.rotation * Vector3::right();
        Vector3 top = pose.position + pose.rotation * Vector3::Scale(w->center, w->transform().lossyScale());
        float r = w->radius, travel = w->suspensionDistance, t = Mathf::Clamp01(w->suspensionSpring.targetPosition);

        PhysicsWorld::RayQuery q;
        // Starting one radius above the top position lets the ray still find ground that has come
        // up past the wheel's centre. `ignore` keeps it from hitting the vehicle itself.
        q.origin = top + up * r;
        q.direction = -up;
        q.maxDistance = travel + 2 * r;
        q.mask = mask;
        q.hitTriggers = false;
        q.ignore = rb;
        RaycastHit hit;
        bool hitSomething = world.Raycast(q, hit);
        ws.rayFrom = q.origin;
        ws.rayTo = q.origin - up * q.maxDistance;
        // Compression from the hit distance. With radius 0.3 and travel 0.2 the ray is 0.8 long: a
        // hit at 0.8 gives 0 (fully extended), at 0.7 gives 0.1, at 0.6 gives 0.2 (fully
        // compressed), and anything nearer is overshoot.
        float x = hitSomething ? travel + r - (hit.distance - r) : -1;
        ws.wasGrounded = ws.grounded;
        ws.grounded = hitSomething && x >= 0;
        if (!ws.grounded) {
            ws.compression = 0;
            ws.previousCompression = 0;
            ws.wheelCenter = top - up * travel;
            // In the air only the motor, brake and damping act on the spin.
            float inertia = 0.5f * w->mass * r * r;
            ws.omega = wheel::integrateSpin(ws.omega, dt, inertia, w->wheelDampingRate, w->motorTorque,
                                            std::max(0.0f, w->brakeTorque), 0, 0);
            ws.spinAngle = std::fmod(ws.spinAngle + ws.omega * dt * kRad2Deg, 360.0f);
            continue;
        }
        // Taken before x is clamped, or the depth past the travel limit would be lost.
        float overshoot = std::max(0.0f, x - travel);
        x = std::min(x, travel);
        // On the landing step there is no earlier compression to compare with, so the speed is 0
        // and the damper gives no kick.
        float speed = ws.wasGrounded ? (x - ws.previousCompression) / dt : 0;
        ws.previousCompression = x;
        ws.compression = x;
        ws.wheelCenter = top - up * (travel - x);

        Contact c;
        c.wheel = w;
        c.state = &ws;
        c.sprungMass = ws.sprungMass;
        c.normal = toBt(hit.normal);
        wheel::SuspensionInput in{up, hit.normal, g, ws.sprungMass, w->suspensionSpring.spring,
                                  w->suspensionSpring.damper, t, travel, x, speed};
        c.load = std::max(0.0f, wheel::suspensionLoad(in));
        // The bottom of the tyre when the suspension is at its target, not at its present
        // compression, raised by forceAppPointDistance. With t = 0.5, travel 0.2 and radius 0.3 it
        // lies 0.4 below the top.
        Vector3 p = top - up * ((1 - t) * travel + r) + up * w->forceAppPointDistance;
        c.point = toBt(p);
        // Tyre axes on the ground plane, turned by the steer angle (positive turns right).
        Vector3 n = hit.normal;
        Vector3 long0 = Vector3::Cross(right, n).normalized();
        Vector3 lat0 = Vector3::Cross(n, long0).normalized();
        float steer = w->steerAngle * kDeg2Rad;
        c.longDir = toBt(long0 * std::cos(steer) + lat0 * std::sin(steer));
        c.latDir = toBt(lat0 * std::cos(steer) - long0 * std::sin(steer));
        if (hit.rigidbody) {
            auto& gs = PhysicsAccess::state(*hit.rigidbody);
            // A hit on a body equal to rb would make the vehicle push against itself, so it counts
            // as plain ground.
            if (gs.body && gs.body.get() != rb) c.ground = gs.body.get();
        }
        // Bottoming out: the travel limit is rigid, so stop the motion into the ground at once.
        if (overshoot > 0 && c.sprungMass > 0) {
            btVector3 rel = c.point - com;
            float vn = float(rb->getVelocityInLocalPoint(rel).dot(c.normal));
            // Cancels the speed into the ground and works off a fifth of the overshoot per step.
            // For 300 kg sinking at 1 m/s with 0.01 overshoot and dt 0.02 that is 300 * (1 + 0.1)
            // = 330. The impulse changes the velocity at once, so the sub-steps below start from
            // the corrected value.
            float j = c.sprungMass * (std::max(0.0f, -vn) + 0.2f * overshoot / dt);
            rb->applyImpulse(c.normal * j, rel);
        }
        ws.hit.point = hit.point;
        ws.hit.normal = hit.normal;
        ws.hit.forwardDir = fromBt(c.longDir);
        ws.hit.sidewaysDir = fromBt(c.latDir);
        ws.hit.force = c.load;
        ws.hit.collider = hit.collider;
        contacts.push_back(c);
    }

    // Sub-steps: the body's velocity is advanced here too, so that stiff tyres stay stable; the
    // summed forces then act on the body once, in this same Bullet step.
    btVector3 v = rb->getLinearVelocity();
    btVector3 av = rb->getAngularVelocity();
    // Slip divides by speed, so it reacts most sharply when the vehicle is slow; below 5 m/s the
    // step is cut in three.
    int substeps = v.length() < 5 ? 3 : 1;
    // The hold only applies while nothing drives the vehicle, or it would fight its own motor.
    bool undriven = std::all_of(bs.wheels.begin(), bs.wheels.end(), [](WheelCollider* w) { return w->motorTorque == 0; });
    float h = dt / float(substeps);
    float invMass = float(rb->getInvMass());
    btMatrix3x3 invInertia = rb->getInvInertiaTensorWorld();
    btVector3 totalForce(0, 0, 0), totalTorque(0, 0, 0);
    for (int k = 0; k < substeps; ++k) {
        btVector3 force(0, 0, 0), torque(0, 0, 0);
        for (Contact& c : contacts) {
            WheelCollider& w = *c.wheel;
            WheelState& ws = *c.state;
            btVector3 rel = c.point - com;
            btVector3 vp = v + av.cross(rel);
            // Slip is measured against the ground's own motion, so a vehicle parked on a moving
            // platform is carried along.
            if (c.ground) vp -= c.ground->getVelocityInLocalPoint(c.point - c.ground->getCenterOfMassPosition());
            float vLong = float(vp.dot(c.longDir)), vLat = float(vp.dot(c.latDir));
            float r = w.radius;
            float inertia = 0.5f * w.mass * r * r;
            float brake = std::max(0.0f, w.brakeTorque);
            bool driven = w.motorTorque != 0 || brake != 0;
            float fLong, fLat;
            bool sticky = undriven && std::fabs(vLong) < kStickySpeed && std::fabs(ws.omega * r) < kStickySpeed;
            if (sticky) {
                // Hold still instead of sliding through the slip curve's steep start.
                float cap = w.forwardFriction.extremumValue * w.forwardFriction.stiffness * c.load;
                // The force that would stop the sprung mass within this sub-step, limited to the
                // tyre's peak grip. 300 kg at 0.1 m/s with h = 0.01 asks for -3000 N; a cap of
                // 2900 leaves -2900.
                fLong = std::clamp(-c.sprungMass * vLong / h, -cap, cap);
                // A braked wheel is locked; a free one turns at exactly the ground's speed, so no
                // slip builds up while the hold lasts.
                ws.omega = brake > 0 ? 0 : vLong / r;
            } else {
                float f0 = longForce(w, c, vLong, ws.omega, driven);
                const float eps = 0.01f;
                // Slope of the tyre's torque on the wheel by finite difference. The torque is
                // -force * r, hence the minus sign and the factor r.
                float slope = -(longForce(w, c, vLong, ws.omega + eps, driven) - f0) / eps * r;
                ws.omega = wheel::integrateSpin(ws.omega, h, inertia, w.wheelDampingRate, w.motorTorque, brake, -f0 * r,
                                                slope);
                // Evaluated again at the new spin, so that the body feels the force that belongs
                // to the wheel speed just computed.
                fLong = longForce(w, c, vLong, ws.omega, driven);
            }
            float slipLat = wheel::sidewaysSlip(vLong, vLat);
            fLat = -sgn(slipLat) * w.sidewaysFriction.Evaluate(slipLat) * w.sidewaysFriction.stiffness * c.load;
            // Overwritten in each sub-step, so the read-backs report the last one.
            c.slipLong = wheel::forwardSlip(vLong, ws.omega * r, driven);
            c.slipLat = slipLat;
            btVector3 tyre = c.longDir * fLong + c.latDir * fLat;
            btVector3 applied = tyre + c.normal * c.load;
            force += applied;
            torque += rel.cross(applied);
            // The weights h / dt add up to 1 over the sub-steps, which makes this an average force
            // and not a sum.
            c.tyreForce += tyre * (h / dt);
        }
        // Only the local copies advance. Writing them to the body as well would count the forces
        // twice, since Bullet integrates the total applied below.
        v += force * invMass * h;
        av += invInertia * torque * h;
        totalForce += force * (h / dt);
        totalTorque += torque * (h / dt);
    }
    if (totalForce.fuzzyZero() && totalTorque.fuzzyZero()) {
        // nothing touched the ground
    } else if (std::isfinite(float(totalForce.length2())) && std::isfinite(float(totalTorque.length2()))) {
        // Reached only with finite sums; NaN or infinity here would spoil the body's state for
        // good.
        rb->applyCentralForce(totalForce);
        rb->applyTorque(totalTorque);
    }
    for (Contact& c : contacts) {
        WheelState& ws = *c.state;
        ws.hit.forwardSlip = c.slipLong;
        ws.hit.sidewaysSlip = c.slipLat;
        // Kept within one turn so that the angle does not lose precision on a long drive.
        ws.spinAngle = std::fmod(ws.spinAngle + ws.omega * dt * kRad2Deg, 360.0f);
        if (c.ground && !c.ground->isStaticOrKinematicObject()) {
            btVector3 reaction = -(c.tyreForce + c.normal * c.load);
            // A sleeping body is not integrated, so it is woken before the opposite force is
            // applied at the contact point.
            c.ground->activate();
            c.ground->applyForce(reaction, c.point - c.ground->getCenterOfMassPosition());
        }
    }
}

}  // namespace gorge
