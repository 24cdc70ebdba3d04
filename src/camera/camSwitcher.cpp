/*
 * Places and turns the back camera once per frame from the target's transform and the throttle.
 * The camera itself holds the smoothing state: its present heading, height and field of view are
 * read back and moved on a little. Only the roll is remembered separately, in currentTargetAngle.
 * Start has to find the control record first, because LateUpdate reads it without a check.
 */
#include "camera/camSwitcher.h"

#include "platform/physics.h"
#include "stage/SceneObjects.h"

namespace gorge {

GORGE_COMPONENT(camSwitcher) {
    t.Field("backCamera", &camSwitcher::backCamera);
    t.Field("aroundCamera", &camSwitcher::aroundCamera);
    t.Field("cameraTarget", &camSwitcher::cameraTarget);
    t.Field("currentCamera", &camSwitcher::currentCamera);
    t.Field("dist", &camSwitcher::dist);
    t.Field("height", &camSwitcher::height);
    t.Field("distance", &camSwitcher::distance);
    t.Field("xSpeed", &camSwitcher::xSpeed);
    t.Field("ySpeed", &camSwitcher::ySpeed);
    t.Field("yMinLimit", &camSwitcher::yMinLimit);
    t.Field("yMaxLimit", &camSwitcher::yMaxLimit);
    t.Field("distanceMin", &camSwitcher::distanceMin);
    t.Field("distanceMax", &camSwitcher::distanceMax);
    t.Field("x", &camSwitcher::x);
    t.Field("y", &camSwitcher::y);
    t.Field("smoothTime", &camSwitcher::smoothTime);
    t.Field("xSmooth", &camSwitcher::xSmooth);
    t.Field("ySmooth", &camSwitcher::ySmooth);
    t.Field("xVelocity", &camSwitcher::xVelocity);
    t.Field("yVelocity", &camSwitcher::yVelocity);
    t.Field("currentTargetAngle", &camSwitcher::currentTargetAngle);
    t.Field("ctrlHub", &camSwitcher::ctrlHub);
    t.Field("outsideControls", &camSwitcher::outsideControls);
}

namespace {
constexpr float kWidenPerThrottle = 20;  // degrees per second at full throttle
constexpr float kWidest = 85, kNarrowest = 50, kRest = 60;
constexpr float kDriftBack = 10;         // degrees per second towards the rest view
constexpr float kHeadingRate = 30, kHeightRate = 20;
constexpr float kPitchPerMetre = 10;
}  // namespace

// The limits apply before the drift. From 60 at full throttle with dt 0.02 the view goes to 60.4,
// then back to 60.2. Half throttle adds just what the drift removes, so the view widens only above
// that.
float camSwitcher::NextFieldOfView(float fov, float vertical, float dt) {
    fov += vertical * kWidenPerThrottle * dt;
    if (fov > kWidest) fov = kWidest;
    if (fov < kNarrowest) fov = kNarrowest;
    if (fov < kRest) fov += kDriftBack * dt;
    if (fov > kRest) fov -= kDriftBack * dt;
    return fov;
}

// A roll of 30 gives 3 and one of 330, which is 30 the other way, gives -3.
float camSwitcher::RollFor(float r, float lastRoll) {
    if (r > 0 && r < 180) return r / 10;
    if (r > 180) return (360 - r) / -10;
    return lastRoll;
}

void camSwitcher::Start() {
    SceneObjects::FindControlRecord(ctrlHub, outsideControls);
    backCamera->setEnabled(true);
    aroundCamera->setEnabled(false);
    currentCamera = backCamera;
    if (Ref<Rigidbody> body = GetComponent<Rigidbody>()) body->freezeRotation = true;
    currentTargetAngle = cameraTarget->eulerAngles().z;
}

void camSwitcher::LateUpdate() {
    float dt = Time::deltaTime();
    // Repeated each frame, so an aroundCamera switched on elsewhere goes off again.
    backCamera->setEnabled(true);
    backCamera->gameObject().setActive(true);
    aroundCamera->setEnabled(false);
    aroundCamera->gameObject().setActive(false);
    currentCamera = backCamera;

    Camera& cam = *backCamera;
    cam.fieldOfView = NextFieldOfView(cam.fieldOfView, outsideControls->Vertical, dt);

    Transform& camTransform = cam.transform();
    Vector3 target = cameraTarget->position();
    Vector3 targetAngles = cameraTarget->eulerAngles();
    // LerpAngle turns the short way across 360 degrees. At 60 frames per second it covers half of
    // the remaining angle per frame, and the height a third.
    float heading = Mathf::LerpAngle(camTransform.eulerAngles().y, targetAngles.y, kHeadingRate * dt);
    float camHeight = Mathf::Lerp(camTransform.position().y, target.y + height, kHeightRate * dt);

    // Only the heading turns the offset, so the target's pitch and roll do not swing the camera
    // around.
    Vector3 position = target - Quaternion::Euler(0, heading, 0) * Vector3::forward() * dist;
    position.y = camHeight;
    camTransform.setPosition(position);

    currentTargetAngle = RollFor(targetAngles.z, currentTargetAngle);
    camTransform.setRotation(Quaternion::Euler(height * kPitchPerMetre, heading, currentTargetAngle));
}

}  // namespace gorge
