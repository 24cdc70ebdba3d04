#include "camera/camSwitcher.h"

#include "platform/physics.h"
#include "stage/SceneObjects.h"

namespace gorge {

GORGE_COMPONENT(camSwitcher) {
    t.field("backCamera", &camSwitcher::backCamera);
    t.field("aroundCamera", &camSwitcher::aroundCamera);
    t.field("cameraTarget", &camSwitcher::cameraTarget);
    t.field("currentCamera", &camSwitcher::currentCamera);
    t.field("dist", &camSwitcher::dist);
    t.field("height", &camSwitcher::height);
    t.field("distance", &camSwitcher::distance);
    t.field("xSpeed", &camSwitcher::xSpeed);
    t.field("ySpeed", &camSwitcher::ySpeed);
    t.field("yMinLimit", &camSwitcher::yMinLimit);
    t.field("yMaxLimit", &camSwitcher::yMaxLimit);
    t.field("distanceMin", &camSwitcher::distanceMin);
    t.field("distanceMax", &camSwitcher::distanceMax);
    t.field("x", &camSwitcher::x);
    t.field("y", &camSwitcher::y);
    t.field("smoothTime", &camSwitcher::smoothTime);
    t.field("xSmooth", &camSwitcher::xSmooth);
    t.field("ySmooth", &camSwitcher::ySmooth);
    t.field("xVelocity", &camSwitcher::xVelocity);
    t.field("yVelocity", &camSwitcher::yVelocity);
    t.field("currentTargetAngle", &camSwitcher::currentTargetAngle);
    t.field("ctrlHub", &camSwitcher::ctrlHub);
    t.field("outsideControls", &camSwitcher::outsideControls);
}

namespace {
constexpr float kWidenPerThrottle = 20;  // degrees per second at full throttle
constexpr float kWidest = 85, kNarrowest = 50, kRest = 60;
constexpr float kDriftBack = 10;         // degrees per second towards the rest view
constexpr float kHeadingRate = 30, kHeightRate = 20;
constexpr float kPitchPerMetre = 10;
}  // namespace

float camSwitcher::NextFieldOfView(float fov, float vertical, float dt) {
    fov += vertical * kWidenPerThrottle * dt;
    if (fov > kWidest) fov = kWidest;
    if (fov < kNarrowest) fov = kNarrowest;
    if (fov < kRest) fov += kDriftBack * dt;
    if (fov > kRest) fov -= kDriftBack * dt;
    return fov;
}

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
    if (Ref<Rigidbody> body = getComponent<Rigidbody>()) body->freezeRotation = true;
    currentTargetAngle = cameraTarget->eulerAngles().z;
}

void camSwitcher::LateUpdate() {
    float dt = Time::deltaTime();
    backCamera->setEnabled(true);
    backCamera->gameObject().SetActive(true);
    aroundCamera->setEnabled(false);
    aroundCamera->gameObject().SetActive(false);
    currentCamera = backCamera;

    Camera& cam = *backCamera;
    cam.fieldOfView = NextFieldOfView(cam.fieldOfView, outsideControls->Vertical, dt);

    Transform& camTransform = cam.transform();
    Vector3 target = cameraTarget->position();
    Vector3 targetAngles = cameraTarget->eulerAngles();
    float heading = Mathf::LerpAngle(camTransform.eulerAngles().y, targetAngles.y, kHeadingRate * dt);
    float camHeight = Mathf::Lerp(camTransform.position().y, target.y + height, kHeightRate * dt);

    Vector3 position = target - Quaternion::Euler(0, heading, 0) * Vector3::forward() * dist;
    position.y = camHeight;
    camTransform.setPosition(position);

    currentTargetAngle = RollFor(targetAngles.z, currentTargetAngle);
    camTransform.setRotation(Quaternion::Euler(height * kPitchPerMetre, heading, currentTargetAngle));
}

}  // namespace gorge
