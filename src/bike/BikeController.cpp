#include "bike/BikeController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bike/MeshPaint.h"
#include "platform/gui.h"

// Index
//   [SECTION] Registration and start-up
//   [SECTION] Physics step
//   [SECTION] Drive, brakes, grip, steering, lean
//   [SECTION] Restart, crash, dust
//   [SECTION] Suspension restoration
//   [SECTION] Visuals
//   [SECTION] Helpers

namespace gorge {

// -------------------------------------------------------------------------------------------------
// [SECTION] Registration and start-up

GORGE_COMPONENT(BikeController) {
    t.Field("coll_frontWheel", &BikeController::coll_frontWheel);
    t.Field("coll_rearWheel", &BikeController::coll_rearWheel);
    t.Field("meshFrontWheel", &BikeController::meshFrontWheel);
    t.Field("meshRearWheel", &BikeController::meshRearWheel);
    t.Field("isFrontWheelInAir", &BikeController::isFrontWheelInAir);
    t.Field("backdust", &BikeController::backdust);
    t.Field("terrain_layermask", &BikeController::terrain_layermask);
    t.Field("stiffPowerGain", &BikeController::stiffPowerGain);
    t.Field("tmpMassShift", &BikeController::tmpMassShift);
    t.Field("crashed", &BikeController::crashed);
    t.Field("crashAngle01", &BikeController::crashAngle01);
    t.Field("crashAngle02", &BikeController::crashAngle02);
    t.Field("crashAngle03", &BikeController::crashAngle03);
    t.Field("crashAngle04", &BikeController::crashAngle04);
    t.Field("CoM", &BikeController::CoM);
    t.Field("normalCoM", &BikeController::normalCoM);
    t.Field("CoMWhenCrahsed", &BikeController::CoMWhenCrahsed);
    t.Field("rearPendulumn", &BikeController::rearPendulumn);
    t.Field("steeringWheel", &BikeController::steeringWheel);
    t.Field("suspensionFront_down", &BikeController::suspensionFront_down);
    t.Field("normalFrontSuspSpring", &BikeController::normalFrontSuspSpring);
    t.Field("normalRearSuspSpring", &BikeController::normalRearSuspSpring);
    t.Field("forgeBlocked", &BikeController::forgeBlocked);
    t.Field("baseDistance", &BikeController::baseDistance);
    t.Field("wheelbarRestrictCurve", &BikeController::wheelbarRestrictCurve);
    t.Field("tempMaxWheelAngle", &BikeController::tempMaxWheelAngle);
    t.Field("wheelCCenter", &BikeController::wheelCCenter);
    t.Field("bikeSpeed", &BikeController::bikeSpeed);
    t.Field("isReverseOn", &BikeController::isReverseOn);
    t.Field("frontBrakePower", &BikeController::frontBrakePower);
    t.Field("EngineTorque", &BikeController::EngineTorque);
    t.Field("airRes", &BikeController::airRes);
    t.Field("MaxEngineRPM", &BikeController::MaxEngineRPM);
    t.Field("EngineRedline", &BikeController::EngineRedline);
    t.Field("MinEngineRPM", &BikeController::MinEngineRPM);
    t.Field("EngineRPM", &BikeController::EngineRPM);
    t.Field("GearRatio", &BikeController::GearRatio);
    t.Field("CurrentGear", &BikeController::CurrentGear);
    t.Field("ctrlHub", &BikeController::ctrlHub);
    t.Field("outsideControls", &BikeController::outsideControls);
    t.Field("m_body", &BikeController::m_body);
    t.Field("ESP", &BikeController::ESP);
    t.Method("ShiftGears", &BikeController::ShiftGears);
    t.Method("RearSuspensionRestoration", &BikeController::RearSuspensionRestoration);
    t.Method("FrontSuspensionRestoration", &BikeController::FrontSuspensionRestoration);
}

BikeController::BikeController() : wheelbarRestrictCurve({{0, 20, 0, 0}, {100, 1, 0, 0}}) {}

void BikeController::Start() {
    // A stage entered from a paused popup must run at normal speed.
    Time::setTimeScale(1);

    // Without "gameScenario" start-up stops here; without its record every step stops at step 2.
    ctrlHub = GameObject::Find("gameScenario");
    outsideControls = ctrlHub->GetComponent<controlHub>();

    Ref<Rigidbody> body = GetComponent<Rigidbody>();
    // Moving the centre of mass must not change how the bike resists turning.
    Vector3 inertia = body->inertiaTensor();
    Quaternion inertiaRotation = body->inertiaTensorRotation();
    body->setCenterOfMass(CoM->localPosition());
    body->setInertiaTensor(inertia);
    body->setInertiaTensorRotation(inertiaRotation);

    m_body = body;
    paintWheelsBlack();
    m_body->interpolation = RigidbodyInterpolation::Interpolate;

    // The scene gives the torques in units 30 and 20 times smaller than the ones the wheels use.
    frontBrakePower *= 30;
    EngineTorque *= 20;

    normalRearSuspSpring = static_cast<int>(coll_rearWheel->suspensionSpring.spring);
    normalFrontSuspSpring = static_cast<int>(coll_frontWheel->suspensionSpring.spring);
    baseDistance = coll_frontWheel->transform().localPosition().z - coll_rearWheel->transform().localPosition().z;
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Physics step

void BikeController::FixedUpdate() {
    WheelCollider& rear = *coll_rearWheel;

    // 1. Engine and gears. The index is checked: a scene without gears stops every step here.
    EngineRPM = rear.rpm() * GearRatio.at(static_cast<size_t>(CurrentGear));
    if (EngineRPM > EngineRedline) EngineRPM = MaxEngineRPM;
    ShiftGears();

    controlHub& hub = *outsideControls;
    // 2.
    ESP = hub.ESPMode;
    // 3.
    updateVisuals();

    // 4. Drag grows with speed; a crash leaves its own low values in place.
    float v = m_body->velocity().magnitude();
    if (!crashed) {
        m_body->drag = v / 210 * airRes;
        m_body->angularDrag = v / 20 + 7;
    }
    // 5. km/h with one decimal, ties to even.
    bikeSpeed = Mathf::Round(v * 3.6f * 10) * 0.1f;

    throttle(hub);          // 6.
    frontBrake(hub);        // 7.
    rearBrakeAndGrip(hub);  // 8.
    steer(hub);             // 9.
    lean(hub);              // 10.

    // 11. Coasting, or a brake command with nothing under the front wheel.
    if ((!crashed && hub.Vertical == 0 && !hub.rearBrakeOn) || (hub.Vertical < 0 && isFrontWheelInAir)) {
        setRidingMarker();
        zeroTorques();
        applyMarker();
    }

    // 12. Released leans follow at the next apply.
    Vector3 m = marker();
    if (hub.VerticalMassShift == 0) {
        m.z = 0;
        tmpMassShift = 0;
    }
    if (hub.HorizontalMassShift == 0) m.x = 0;
    setMarker(m);

    restart(hub);  // 13.

    // 14. Feedback, read after the restart and before reverse drive.
    hub.refBikeSpeed = bikeSpeed;
    hub.refBikeMotorSpeed = rear.motorTorque;

    // 15. Reverse drive overrides this step's front brake.
    if (!crashed && hub.Vertical < 0 && hub.reverse) {
        coll_frontWheel->brakeTorque = 0;
        rear.motorTorque = EngineTorque * hub.Vertical;
        setRidingMarker();
        applyMarker();
    }

    crashTest();  // 16.
    dust();       // 17.
}

void BikeController::ShiftGears() {
    const int gears = static_cast<int>(GearRatio.size());
    if (EngineRPM >= MaxEngineRPM) {
        for (int i = 0; i < gears; ++i)
            if (coll_rearWheel->rpm() * GearRatio[i] < MaxEngineRPM) {
                CurrentGear = i;
                break;
            }
    }
    if (EngineRPM <= MinEngineRPM) {
        for (int j = gears - 1; j >= 0; --j)
            if (coll_rearWheel->rpm() * GearRatio[j] > MinEngineRPM) {
                CurrentGear = j;
                break;
            }
    }
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Drive, brakes, grip, steering, lean

void BikeController::throttle(controlHub& hub) {
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    const float vertical = hub.Vertical;

    if (!crashed && vertical > 0 && !isReverseOn) {
        hub.reverse = false;
        front.brakeTorque = 0;
        rear.motorTorque = EngineTorque * vertical;
        setRidingMarker();
        applyMarker();
    }
    if (!crashed && vertical > 0 && isReverseOn) {
        rear.motorTorque = 50 * bikeSpeed - vertical * EngineTorque / 10;
        setRidingMarker();
        applyMarker();
    }

    if (!(!crashed && vertical > 0.9f && !isReverseOn)) {
        RearSuspensionRestoration();
        return;
    }
    // Power mode: more torque, heavy rotational damping, and the centre of mass thrown back and
    // down so that the bike lifts its nose and settles into a wheelie instead of flipping.
    front.brakeTorque = 0;
    rear.motorTorque = 1.2f * EngineTorque;
    m_body->angularDrag = 20;
    if (!ESP) {
        Vector3 m = marker();
        m.z = tmpMassShift + baseDistance / 1.4f - 2;
        float roll = bikeAngles().z;
        float s = bikeSpeed / 300;
        float r = roll < 70 ? std::min(roll / 30, 0.5f) : 0.0f;
        if (roll > 290) r = std::min((360 - roll) / 30, 0.5f);
        // The roll term only decides when the drop reaches its cap; below it the speed term rules.
        float drop = s + r > 0.5f ? 0.5f : s;
        m.y = baseDistance / 2.8f - 1 - drop;
        setMarker(m);
    }
    applyMarker();

    // The nose is up: stiffen the rear spring with the pitch, up to a fixed ceiling.
    float pitch = bikeAngles().x;
    if (pitch > 200) setSpringStrength(rear, (360 - pitch) * 500 + static_cast<float>(normalRearSuspSpring));
    const float ceiling = static_cast<float>(normalRearSuspSpring) + 20000;
    if (rear.suspensionSpring.spring >= ceiling) setSpringStrength(rear, ceiling);
}

void BikeController::frontBrake(controlHub& hub) {
    const float vertical = hub.Vertical;
    if (!(!crashed && vertical < 0 && !isFrontWheelInAir)) {
        FrontSuspensionRestoration(0);
        return;
    }
    coll_frontWheel->brakeTorque = -vertical * frontBrakePower;
    coll_rearWheel->motorTorque = 0;
    if (!ESP) {
        // Braking throws the weight up and forward, which is what dips the nose.
        Vector3 m = marker();
        Vector3 a = bikeAngles();
        if (bikeSpeed > 1) {
            m.y += frontBrakePower / 200000 + tmpMassShift / 50 - (hub.rearBrakeOn ? 0.0025f : 0.0f);
            m.z += 0.05f;
        } else if (!crashed && (a.z < 45 || a.z > 315) && (a.x < 5 || a.x > 355)) {
            m.y = normalCoM;
        }
        if (m.y >= -0.1f) m.y = -0.1f;
        const float reach = m_body->mass / 1100 + 0.2f;
        if (m.z >= reach) m.z = reach;
        setMarker(m);
    }
    applyMarker();
    forgeBlocked = true;
}

void BikeController::rearBrakeAndGrip(controlHub& hub) {
    WheelCollider& front = *coll_frontWheel;
    WheelCollider& rear = *coll_rearWheel;
    if (!crashed && hub.rearBrakeOn) {
        rear.brakeTorque = 0.5f * frontBrakePower;
        float pitch = bikeAngles().x;
        if (pitch > 180 && pitch < 350) {
            Vector3 m = marker();
            m.z = tmpMassShift;
            setMarker(m);
        }
        setStiffness(front, 1 + 3 * tmpMassShift - 0.5f * stiffPowerGain);
        // The longer the rear brake is held, the more the rear slides sideways; less so at speed.
        stiffPowerGain += 0.025f - bikeSpeed / 10000;
        if (stiffPowerGain > 0.9f - bikeSpeed / 300) stiffPowerGain = 0.9f - bikeSpeed / 300;
        setStiffness(rear, 1 - stiffPowerGain);
    } else {
        rear.brakeTorque = 0;
        stiffPowerGain = std::max(0.0f, stiffPowerGain - 0.05f);
        setStiffness(rear, 1 - stiffPowerGain);
        setStiffness(front, 1 - stiffPowerGain);
    }
}

void BikeController::steer(controlHub& hub) {
    WheelCollider& front = *coll_frontWheel;
    tempMaxWheelAngle = wheelbarRestrictCurve.Evaluate(bikeSpeed);
    if (crashed || hub.Horizontal == 0) {
        front.steerAngle = 0;  // the handlebar keeps its last rotation
        return;
    }
    front.steerAngle = tempMaxWheelAngle * hub.Horizontal;
    steeringWheel->setRotation(front.transform().rotation() * Quaternion::AngleAxis(front.steerAngle, Vector3::up()));
}

void BikeController::lean(controlHub& hub) {
    const float fore = hub.VerticalMassShift;
    if (fore > 0 || fore < 0) {
        tmpMassShift = fore / 12.5f;
        Vector3 m = marker();
        m.z = tmpMassShift;
        setMarker(m);
        applyMarker();
    }
    const float side = hub.HorizontalMassShift;
    if (side < 0 || side > 0) {
        Vector3 m = marker();
        m.x = side / 40;
        setMarker(m);
        applyMarker();
    }
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Restart, crash, dust

void BikeController::restart(controlHub& hub) {
    if (!hub.restartBike) return;
    Transform& t = transform();
    if (hub.fullRestartBike) t.SetPositionAndRotation({0, 1, -11}, Quaternion::identity());
    crashed = false;
    t.setPosition(t.position() + Vector3::up() * 0.1f);
    t.setRotation(Quaternion::AngleAxis(t.localEulerAngles().y, Vector3::up()));
    m_body->setVelocity(Vector3::zero());
    m_body->setAngularVelocity(Vector3::zero());
    setMarker({0, normalCoM, 0});
    zeroTorques();
    applyMarker();
}

void BikeController::crashTest() {
    Vector3 a = bikeAngles();
    const float pitch = a.x, roll = a.z;
    if ((crashAngle01 <= roll && roll <= crashAngle02) || (crashAngle03 <= pitch && pitch <= crashAngle04)) {
        m_body->drag = 0.1f;
        m_body->angularDrag = 0.01f;
        crashed = true;
        setMarker({0, CoMWhenCrahsed, 0});
        applyMarker();
    }
    if (crashed) coll_rearWheel->motorTorque = 0;
}

void BikeController::dust() {
    if (bikeSpeed <= 5) {
        setDust(false);
        return;
    }
    WheelCollider& rear = *coll_rearWheel;
    float reach = rear.bounds().extents.y + 0.5f;
    setDust(Physics::Raycast(rear.transform().position(), Vector3::down(), reach, terrain_layermask));
}

void BikeController::setDust(bool on) {
    ParticleSystem& emitter = *backdust;
    if (on && !emitter.isEmitting()) emitter.Play();
    if (!on && emitter.isEmitting()) emitter.Stop();
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Suspension restoration

void BikeController::RearSuspensionRestoration() {
    WheelCollider& rear = *coll_rearWheel;
    if (rear.suspensionSpring.spring > static_cast<float>(normalRearSuspSpring))
        setSpringStrength(rear, rear.suspensionSpring.spring - 500);
}

void BikeController::FrontSuspensionRestoration(int sprWeakness) {
    WheelCollider& front = *coll_frontWheel;
    // A released brake leaves the fork soft; it then stiffens back by 500 a step.
    if (forgeBlocked) {
        setSpringStrength(front, static_cast<float>(sprWeakness));
        forgeBlocked = false;
    }
    if (front.suspensionSpring.spring < static_cast<float>(normalFrontSuspSpring))
        setSpringStrength(front, front.suspensionSpring.spring + 500);
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Visuals

void BikeController::updateVisuals() {
    ApplyLocalPositionToVisuals(*coll_frontWheel);
    ApplyLocalPositionToVisuals(*coll_rearWheel);

    // The swing arm follows the rear wheel's travel.
    Vector3 arm = rearPendulumn->localEulerAngles();
    arm.x = meshRearWheel->transform().localPosition().y * 100 - 8;
    rearPendulumn->setLocalRotation(Quaternion::Euler(arm));

    // The lower fork follows the front wheel, and the wheel slides along the raked fork with it.
    Transform& fork = *suspensionFront_down;
    Vector3 f = fork.localPosition();
    fork.setLocalPosition({f.x, meshFrontWheel->transform().localPosition().y - 0.15f, f.z});
    Transform& frontMesh = meshFrontWheel->transform();
    Vector3 w = frontMesh.localPosition();
    frontMesh.setLocalPosition({w.x, w.y, w.z - (fork.localPosition().y + 0.4f) / 5});

    paintWheelsBlack();
}

void BikeController::ApplyLocalPositionToVisuals(WheelCollider& wheel) {
    Transform& node = wheel.transform();
    if (node.childCount() == 0) return;
    Transform& visual = node.GetChild(0);

    wheelCCenter = node.TransformPoint(wheel.center);
    const Vector3 up = node.up();
    bool inAir;
    if (Physics::Raycast(wheelCCenter, -up, hit, wheel.suspensionDistance + wheel.radius)) {
        visual.setPosition(hit.point + up * wheel.radius);
        inAir = false;
    } else {
        // Nothing under it: hang the wheel at full travel.
        visual.setPosition(wheelCCenter - up * wheel.suspensionDistance);
        inAir = true;
    }
    if (wheel.gameObject().name() == "coll_front_wheel") isFrontWheelInAir = inAir;

    Vector3 e = visual.localEulerAngles();
    visual.setLocalEulerAngles({e.x, wheel.steerAngle - e.z, e.z});
    visual.Rotate({wheel.rpm() / 60 * 360 * Time::deltaTime(), 0, 0});
}

void BikeController::paintWheelsBlack() {
    SetMeshColor(*meshFrontWheel, Color::black());
    SetMeshColor(*meshRearWheel, Color::black());
}

void BikeController::OnGUI() {
    GUIStyle style;
    style.fontSize = 22;
    style.textColor = Color::black();
    GUI::Label(Rect{10, 10, 160, 80}, SpeedLabel(bikeSpeed), style);
}

std::string BikeController::SpeedLabel(float kmh) {
    // Cut to 7 significant digits first, then round halves away from zero, as the readout always has.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.6e", static_cast<double>(kmh));
    double whole = Mathf::RoundHalfAwayFromZero(std::strtod(digits, nullptr));
    if (whole == 0) whole = 0;  // no "-0"
    char text[48];
    std::snprintf(text, sizeof text, "%.0f km/h", whole);
    return text;
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Helpers

Vector3 BikeController::marker() const { return CoM->localPosition(); }
void BikeController::setMarker(Vector3 local) { CoM->setLocalPosition(local); }
void BikeController::applyMarker() { m_body->setCenterOfMass(CoM->localPosition()); }

void BikeController::setRidingMarker() {
    Vector3 m = marker();
    setMarker({m.x, normalCoM, tmpMassShift});
}

Vector3 BikeController::bikeAngles() const { return transform().localEulerAngles(); }

void BikeController::setStiffness(WheelCollider& wheel, float stiffness) {
    WheelFrictionCurve curve = wheel.sidewaysFriction;
    curve.stiffness = stiffness;
    wheel.sidewaysFriction = curve;
}

void BikeController::setSpringStrength(WheelCollider& wheel, float strength) {
    JointSpring spring = wheel.suspensionSpring;
    spring.spring = strength;
    wheel.suspensionSpring = spring;
}

void BikeController::zeroTorques() {
    coll_frontWheel->motorTorque = 0;
    coll_frontWheel->brakeTorque = 0;
    coll_rearWheel->motorTorque = 0;
    coll_rearWheel->brakeTorque = 0;
}

}  // namespace gorge
