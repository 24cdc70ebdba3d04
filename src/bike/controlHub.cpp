#include "bike/controlHub.h"

namespace gorge {

GORGE_COMPONENT(controlHub) {
    t.field("isJoystick", &controlHub::isJoystick);
    t.field("Vertical", &controlHub::Vertical);
    t.field("Horizontal", &controlHub::Horizontal);
    t.field("VerticalMassShift", &controlHub::VerticalMassShift);
    t.field("HorizontalMassShift", &controlHub::HorizontalMassShift);
    t.field("ESPMode", &controlHub::ESPMode);
    t.field("rearBrakeOn", &controlHub::rearBrakeOn);
    t.field("restartBike", &controlHub::restartBike);
    t.field("fullRestartBike", &controlHub::fullRestartBike);
    t.field("reverse", &controlHub::reverse);
    t.field("refBikeSpeed", &controlHub::refBikeSpeed);
    t.field("refBikeMotorSpeed", &controlHub::refBikeMotorSpeed);
    t.method("switchPlayerCameraOnMovingArea", &controlHub::switchPlayerCameraOnMovingArea);
}

}  // namespace gorge
