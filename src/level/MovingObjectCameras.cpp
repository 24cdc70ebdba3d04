// The camera side of MovingObject, and its registration, which needs the Camera type: kept out of
// MovingObject.cpp because the physics and render headers cannot meet in one file.

#include "level/MovingObject.h"
#include "platform/render.h"

namespace gorge {

bool MovingObject::camerasSet() const { return MSCamera.valid() && DamperCamera.valid(); }

void MovingObject::showCamera(CAMMODE mode) {
    MSCamera->setEnabled(mode == MSCAMERAMODE);
    DamperCamera->setEnabled(mode == DAMPERMODE);
}

GORGE_COMPONENT(MovingObject) {
    t.Field("MSCamera", &MovingObject::MSCamera);
    t.Field("DamperCamera", &MovingObject::DamperCamera);
    t.Field("moving_terrain_layermask", &MovingObject::moving_terrain_layermask);
}

}  // namespace gorge
