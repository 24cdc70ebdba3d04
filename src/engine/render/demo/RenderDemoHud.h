#pragma once
// Demo and test-only components for assets/scenes/tests/render_demo.json: a HUD that counts
// button clicks, follows a slider and draws an immediate-mode label, and a spinner.

#include <string>

#include "platform/gui.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace gorge {

class RenderDemoHud final : public Behaviour {
public:
    int clicks = 0;
    float level = 0;                 // last slider value
    Ref<Text> status;                // shows clicks and level when set
    std::string title = "Gorge Leap";

    void Clicked();
    void SetLevel(float value);
    void OnGUI() override;

private:
    void refresh();
};

class Spinner final : public Behaviour {
public:
    Vector3 degreesPerSecond{0, 45, 0};
    void Update() override;
};

}  // namespace gorge
