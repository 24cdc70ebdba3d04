/*
 * Registers the input record's fields and its camera hook by name. Nothing here limits or clears a
 * value: a command stands until a writer changes it, so readers such as BikerAnim see a held input
 * again at each step.
 */
#include "bike/controlHub.h"

namespace gorge {

GORGE_COMPONENT(controlHub) {
    t.Field("isJoystick", &controlHub::isJoystick);
    t.Field("Vertical", &controlHub::Vertical);
    t.Field("Horizontal", &controlHub::Horizontal);
    t.Field("VerticalMassShift", &controlHub::VerticalMassShift);
    t.Field("HorizontalMassShift", &controlHub::HorizontalMassShift);
    t.Field("ESPMode", &controlHub::ESPMode);
    t.Field("rearBrakeOn", &controlHub::rearBrakeOn);
    t.Field("restartBike", &controlHub::restartBike);
    t.Field("fullRestartBike", &controlHub::fullRestartBike);
    t.Field("reverse", &controlHub::reverse);
    t.Field("refBikeSpeed", &controlHub::refBikeSpeed);
    t.Field("refBikeMotorSpeed", &controlHub::refBikeMotorSpeed);
    t.Method("switchPlayerCameraOnMovingArea", &controlHub::switchPlayerCameraOnMovingArea);
}

}  // namespace gorge
