#pragma once
// Keyboard and named axes into the control record, every frame: throttle and steering from the
// "Vertical" and "Horizontal" axes, full throttle on 2, rider lean on F/V and E/Q, stability mode
// on Z, rear brake on X, restart on R and a full restart on Right Shift.
//
// Needs "gameScenario" with its controlHub. It overwrites its fields every frame, so it wins over
// other input components except where noted in the record (a lean button's `isJoystick`).

#include "bike/controlHub.h"
#include "platform/engine.h"

namespace gorge {

class keyboardControls : public Behaviour {
public:
    Ref<GameObject> ctrlHub;
    Ref<controlHub> outsideControls;

    void Start() override;
    void Update() override;

    // Throttle from the axis value: forward is scaled down to at most about 0.9 (power mode starts
    // above 0.9), braking and reverse keep the full value.
    static float ThrottleFromAxis(float axis);
};

}  // namespace gorge
