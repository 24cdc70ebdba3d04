/*
 * Turns the camera in LateUpdate, after the frame's movement, with world up keeping it level.
 */
#include "camera/followCamera.h"

namespace gorge {

GORGE_COMPONENT(followCamera) {
    t.Field("mainCamera", &followCamera::mainCamera);
    t.Field("target", &followCamera::target);
}

void followCamera::LateUpdate() { mainCamera->transform().LookAt(target->transform().position(), Vector3::up()); }

}  // namespace gorge
