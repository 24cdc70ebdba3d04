/*
 * Registers the rig's three references by name; there is no callback to run.
 */
#include "camera/CameraLogic.h"

namespace gorge {

GORGE_COMPONENT(CameraLogic) {
    t.Field("camera", &CameraLogic::camera);
    t.Field("camera_pos", &CameraLogic::camera_pos);
    t.Field("camera_lookat_target", &CameraLogic::camera_lookat_target);
}

}  // namespace gorge
