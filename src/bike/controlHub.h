#pragma once
// The shared driving-input record of a stage, on the object "gameScenario". Input components
// write commands into it; the bike controller reads them once per physics step and writes its
// speed and motor torque back. Plain data: the last writer wins.

#include "platform/engine.h"

namespace gorge {

class controlHub : public Behaviour {
public:
    bool isJoystick = false;
    float Vertical = 0;             // -1..1: throttle > 0, front brake (or reverse) < 0
    float Horizontal = 0;           // -1..1: steering, negative is left
    float VerticalMassShift = 0;    // -1..1: rider's fore-and-aft lean
    float HorizontalMassShift = 0;  // -1..1: rider's sideways lean
    bool ESPMode = false;
    bool rearBrakeOn = false;
    bool restartBike = false;
    bool fullRestartBike = false;
    bool reverse = false;
    float refBikeSpeed = 0;         // km/h, one decimal, from the bike's last physics step
    float refBikeMotorSpeed = 0;    // rear motor torque read back in the bike's last physics step

    // An empty hook that scenes may bind; camera switching lives with the moving platforms.
    void switchPlayerCameraOnMovingArea(bool isOnMovingArea) {}
};

}  // namespace gorge
