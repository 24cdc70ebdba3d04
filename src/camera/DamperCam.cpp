/*
 * Start puts the camera on its anchor, so the first frame does not ease in from elsewhere.
 * LateUpdate then moves it before turning it, because the look direction depends on the new
 * position.
 */
#include "camera/DamperCam.h"

namespace gorge {

GORGE_COMPONENT(DamperCam) {
    t.Field("lookTarget", &DamperCam::lookTarget);
    t.Field("destCameraPosition", &DamperCam::destCameraPosition);
    t.Field("speed", &DamperCam::speed);
    t.Field("thisCamera", &DamperCam::thisCamera);
    t.Field("isDamping", &DamperCam::isDamping);
}

void DamperCam::Start() {
    if (!thisCamera) return;
    thisCamera->transform().setPosition(destCameraPosition->position());
    thisCamera->gameObject().setActive(true);
}

void DamperCam::LateUpdate() {
    if (!thisCamera) return;
    Transform& cam = thisCamera->transform();
    // At speed 1.5 and 60 frames per second, each frame covers 1.5 / 60 = 0.025 of the remaining
    // distance.
    Vector3 anchor = destCameraPosition->position();
    // Framerate-dependent on purpose: the chase feel was tuned at 60 frames per second.
    cam.setPosition(isDamping ? Vector3::Lerp(cam.position(), anchor, speed * Time::deltaTime()) : anchor);
    cam.LookAt(lookTarget->position(), Vector3::up());
}

}  // namespace gorge
