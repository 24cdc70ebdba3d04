#pragma once
// A development overlay: the smoothed frame time and frame rate in cyan along the top, with the
// worst rate since the last reset; the worst is reset to 100 every 15 seconds of game time.

#include <string>

#include "platform/engine.h"
#include "platform/gui.h"

namespace gorge {

class FrameChecker : public Behaviour {
public:
    float deltaTime = 0;  // smoothed frame time, seconds
    GUIStyle style;
    Rect rect;
    float msec = 0;
    float fps = 0;
    float worstFps = 100;
    std::string text;

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    Routine worstReset();
};

}  // namespace gorge
