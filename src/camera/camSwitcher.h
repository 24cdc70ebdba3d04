#pragma once
// The back camera rig: keeps `backCamera` on (and `aroundCamera` off) and places it `dist` metres
// behind and `height` metres above the target, following its heading and height smoothly, rolling
// a tenth of the target's roll, and widening the view while the throttle is held.
//
// Scene author: `cameraTarget` is normally the bike; needs "gameScenario" with its controlHub.
// The orbit fields (`distance` .. `yVelocity`) are kept for scenes that set them but do nothing.

#include "bike/controlHub.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gorge {

class camSwitcher : public Behaviour {
public:
    Ref<Camera> backCamera;
    Ref<Camera> aroundCamera;
    Ref<Transform> cameraTarget;
    Ref<Camera> currentCamera;
    float dist = 3;    // metres behind the target
    float height = 1;  // metres above the target; the pitch is 10 degrees per metre
    float distance = 3;
    float xSpeed = 10, ySpeed = 10;
    float yMinLimit = -90, yMaxLimit = 90;
    float distanceMin = 2, distanceMax = 10;
    float x = 0, y = 0;
    float smoothTime = 0.2f;
    float xSmooth = 0, ySmooth = 0, xVelocity = 0, yVelocity = 0;
    float currentTargetAngle = 0;  // the camera's roll, degrees
    Ref<GameObject> ctrlHub;
    Ref<controlHub> outsideControls;

    void Start() override;
    void LateUpdate() override;

    // The view after one frame: throttle widens it, up to 85 degrees; it drifts back to 60.
    static float NextFieldOfView(float fieldOfView, float vertical, float dt);
    // A tenth of the target's roll (0..360), signed; at exactly 0 or 180 the last value stays.
    static float RollFor(float targetRoll, float lastRoll);
};

}  // namespace gorge
