#pragma once
// A development overlay: the smoothed frame time and frame rate, top left, in dark blue.

#include "platform/engine.h"

namespace gorge {

class FPSChecker : public Behaviour {
public:
    float deltaTime = 0;  // smoothed frame time, seconds

    void Update() override;
    void OnGUI() override;

    // "16.7 ms (60 fps)"
    static std::string Label(float smoothedFrameTime);
};

}  // namespace gorge
