#include "camera/followCamera.h"

namespace gorge {

GORGE_COMPONENT(followCamera) {
    t.field("mainCamera", &followCamera::mainCamera);
    t.field("target", &followCamera::target);
}

void followCamera::LateUpdate() { mainCamera->transform().LookAt(target->transform().position(), Vector3::up()); }

}  // namespace gorge
