#pragma once
// A camera rig's settings with no behaviour of its own; scenes keep it to hold the references.

#include "platform/engine.h"
#include "platform/render.h"

namespace gorge {

class CameraLogic : public Behaviour {
public:
    Ref<Camera> camera;
    Ref<GameObject> camera_pos;
    Ref<GameObject> camera_lookat_target;
};

}  // namespace gorge
