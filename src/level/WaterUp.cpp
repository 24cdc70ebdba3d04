/*
 * Adds a small height to the water's position each physics step, keeping x and z.
 */
#include "level/WaterUp.h"

#include "platform/time.h"

namespace gorge {

void WaterUp::FixedUpdate() {
    Transform& water = waterObj->transform();
    Vector3 p = water.position();
    // A 0.02 s step adds 0.01 units.
    p.y += kRiseSpeed * Time::deltaTime();
    water.setPosition(p);
}

GORGE_COMPONENT(WaterUp) { t.Field("waterObj", &WaterUp::waterObj); }

}  // namespace gorge
