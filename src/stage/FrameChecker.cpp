/*
 * Smooths the frame time in Update() and derives the rate and its lowest value from it in OnGUI(),
 * while a coroutine begun in Start() keeps resetting that lowest value.
 */
#include "stage/FrameChecker.h"

#include "stage/FrameRate.h"
#include "store/NumberText.h"

namespace gorge {

GORGE_COMPONENT(FrameChecker) {
    t.Field("deltaTime", &FrameChecker::deltaTime);
    t.Field("msec", &FrameChecker::msec);
    t.Field("fps", &FrameChecker::fps);
    t.Field("worstFps", &FrameChecker::worstFps);
    t.Field("text", &FrameChecker::text);
}

void FrameChecker::Start() {
    int w = Screen::width(), h = Screen::height();
    // Whole-number division: a height of 1080 gives 43.
    int fontSize = 4 * h / 100;
    rect = Rect(0, 0, static_cast<float>(w), static_cast<float>(fontSize));
    style.alignment = TextAnchor::UpperLeft;
    style.fontSize = fontSize;
    style.textColor = Color{0, 1, 1, 1};
    StartCoroutine(worstReset());
}

Routine FrameChecker::worstReset() {
    for (;;) {
        // The wait comes first, so the starting value stands for the first period.
        co_await WaitForSeconds{15};
        worstFps = 100;
    }
}

void FrameChecker::Update() { deltaTime = FrameRate::Smooth(deltaTime, Time::deltaTime()); }

void FrameChecker::OnGUI() {
    msec = deltaTime * 1000;
    fps = 1 / deltaTime;
    // Only moves down, so rates above 100 leave it at 100.
    if (fps < worstFps) worstFps = fps;
    text = NumberText::fixed(msec, 1) + "ms (" + NumberText::fixed(fps, 1) + ") //worst : " + NumberText::fixed(worstFps, 1);
    GUI::Label(rect, text, style);
}

}  // namespace gorge
