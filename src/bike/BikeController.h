#pragma once
// The bike: turns the control record into wheel torques, steering, grip, drag and a moving centre
// of mass once per physics step, keeps engine revolutions and the gear, detects the crash, handles
// restarts, and places the wheel, swing-arm and fork visuals.
//
// Balance is the centre of mass. Throttle, braking, power mode and the rider's lean all move the
// marker node `CoM`; "apply" copies its local position into the rigid body. The physics does the
// rest: wheelies, nose-dives, falling over.

#include <string>
#include <vector>

#include "bike/controlHub.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/physics.h"

namespace gorge {

class BikeController : public Behaviour {
public:
    BikeController();

    // Scene settings and state, in the order the scene author sees them.
    Ref<WheelCollider> coll_frontWheel;  // its object must be named "coll_front_wheel"
    Ref<WheelCollider> coll_rearWheel;   // the driven wheel
    Ref<GameObject> meshFrontWheel;      // first child of the front wheel collider
    Ref<GameObject> meshRearWheel;       // first child of the rear wheel collider
    bool isFrontWheelInAir = true;
    Ref<ParticleSystem> backdust;        // rear-wheel dust
    LayerMask terrain_layermask;         // what counts as ground for the dust
    float stiffPowerGain = 0;            // rear-brake slide amount, 0..0.9
    float tmpMassShift = 0;              // fore-and-aft lean offset of the centre of mass
    bool crashed = false;
    float crashAngle01 = 0;  // roll window, degrees 0..360, inclusive
    float crashAngle02 = 0;
    float crashAngle03 = 0;  // pitch window
    float crashAngle04 = 0;
    Ref<Transform> CoM;                  // centre-of-mass marker, a child of the body
    float normalCoM = 0;                 // marker height while riding
    float CoMWhenCrahsed = 0;            // marker height after a crash
    Ref<Transform> rearPendulumn;        // swing arm
    Ref<Transform> steeringWheel;        // handlebar
    Ref<Transform> suspensionFront_down; // lower fork
    int normalFrontSuspSpring = 0;       // configured spring strengths, taken at start-up
    int normalRearSuspSpring = 0;
    bool forgeBlocked = true;            // the front brake acted in the last step
    float baseDistance = 0;              // wheelbase, metres
    AnimationCurve wheelbarRestrictCurve;  // maximum steer angle (degrees) by speed (km/h)
    float tempMaxWheelAngle = 0;
    Vector3 wheelCCenter;
    RaycastHit hit;
    float bikeSpeed = 0;                 // km/h, one decimal, never negative
    bool isReverseOn = false;
    float frontBrakePower = 0;           // N*m at full brake (scene value x30 at start-up)
    float EngineTorque = 0;              // N*m at full throttle (scene value x20 at start-up)
    float airRes = 0;                    // air-resistance factor
    float MaxEngineRPM = 0;
    float EngineRedline = 0;
    float MinEngineRPM = 0;
    float EngineRPM = 0;
    std::vector<float> GearRatio;        // index 0 = first gear
    int CurrentGear = 0;
    Ref<GameObject> ctrlHub;
    Ref<controlHub> outsideControls;
    Ref<Rigidbody> m_body;
    bool ESP = false;

    void Start() override;
    void FixedUpdate() override;
    void OnGUI() override;

    void ShiftGears();
    void ApplyLocalPositionToVisuals(WheelCollider& wheel);
    void RearSuspensionRestoration();
    void FrontSuspensionRestoration(int sprWeakness);

    // The speed label's text: whole km/h, halves rounded away from zero ("38 km/h" for 37.5).
    static std::string SpeedLabel(float kmh);

private:
    Vector3 marker() const;
    void setMarker(Vector3 local);
    void applyMarker();
    // Marker with the given height and the current lean, keeping the sideways offset: the
    // riding pose that throttle, reverse and coasting all return to.
    void setRidingMarker();
    Vector3 bikeAngles() const;  // local Euler angles: x pitch, y yaw, z roll
    void setStiffness(WheelCollider& wheel, float stiffness);
    void setSpringStrength(WheelCollider& wheel, float strength);
    void zeroTorques();
    void paintWheelsBlack();

    void updateVisuals();
    void throttle(controlHub& hub);
    void frontBrake(controlHub& hub);
    void rearBrakeAndGrip(controlHub& hub);
    void steer(controlHub& hub);
    void lean(controlHub& hub);
    void restart(controlHub& hub);
    void crashTest();
    void dust();
    void setDust(bool on);

};

}  // namespace gorge
