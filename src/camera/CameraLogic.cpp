#include "camera/CameraLogic.h"

namespace gorge {

GORGE_COMPONENT(CameraLogic) {
    t.field("camera", &CameraLogic::camera);
    t.field("camera_pos", &CameraLogic::camera_pos);
    t.field("camera_lookat_target", &CameraLogic::camera_lookat_target);
}

}  // namespace gorge
