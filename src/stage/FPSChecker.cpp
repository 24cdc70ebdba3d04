/*
 * Smooths the frame time once per frame in Update() and draws it as text in OnGUI().
 */
#include "stage/FPSChecker.h"

#include "platform/gui.h"
#include "stage/FrameRate.h"
#include "store/NumberText.h"

namespace gorge {

GORGE_COMPONENT(FPSChecker) { t.Field("deltaTime", &FPSChecker::deltaTime); }

void FPSChecker::Update() { deltaTime = FrameRate::Smooth(deltaTime, Time::deltaTime()); }

std::string FPSChecker::Label(float dt) {
    // `dt` is in seconds: 0.02 gives "20.0 ms (50 fps)".
    return NumberText::fixed(dt * 1000, 1) + " ms (" + NumberText::fixed(1 / dt, 0) + " fps)";
}

void FPSChecker::OnGUI() {
    int w = Screen::width(), h = Screen::height();
    GUIStyle style;
    style.alignment = TextAnchor::UpperLeft;
    style.fontSize = 50;
    style.textColor = Color{0, 0, 0.5f, 1};
    // The height is a whole-number division: 1080 gives 72.
    GUI::Label(Rect(300, 0, static_cast<float>(w), static_cast<float>(h * 2 / 30)), Label(deltaTime), style);
}

}  // namespace gorge
