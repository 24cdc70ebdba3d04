/*
 * Shows a click count and slider level in a text object, draws a title and clock each GUI pass,
 * and turns a spinner. Clicked() and SetLevel() both end in refresh(), and are registered below
 * with the fields so they can be reached by name.
 */
#include "engine/render/demo/RenderDemoHud.h"

#include <cstdio>

#include "platform/reflect.h"
#include "platform/time.h"

namespace gorge {

void RenderDemoHud::Clicked() {
    ++clicks;
    refresh();
}

void RenderDemoHud::SetLevel(float value) {
    level = value;
    refresh();
}

void RenderDemoHud::refresh() {
    // Without a text object the values still change, they are just not shown.
    if (!status) return;
    char line[96];
    std::snprintf(line, sizeof line, "clicks %d   level %.2f", clicks, level);
    status->text = line;
}

void RenderDemoHud::OnGUI() {
    GUIStyle style;
    // Sizes follow the screen: at 1080 pixels high the font is 45 and the label 81 high.
    style.fontSize = Screen::height() / 24;
    style.textColor = Color(1, 1, 1, 1);
    style.background = Color(0.05f, 0.08f, 0.12f, 0.55f);
    style.alignment = TextAnchor::MiddleLeft;
    char line[96];
    std::snprintf(line, sizeof line, "  %s  ·  %.1f s", title.c_str(), Time::time());
    GUI::Label(Rect(0, 0, static_cast<float>(Screen::width()) * 0.42f, style.fontSize * 1.8f), line, style);
}

// Scaled by frame time, so speed does not depend on frame rate: 45 degrees a second over 0.02 s is
// 0.9 degrees.
void Spinner::Update() { transform().Rotate(degreesPerSecond * Time::deltaTime()); }

GORGE_COMPONENT(RenderDemoHud) {
    t.Field("clicks", &RenderDemoHud::clicks);
    t.Field("level", &RenderDemoHud::level);
    t.Field("status", &RenderDemoHud::status);
    t.Field("title", &RenderDemoHud::title);
    t.Method("Clicked", &RenderDemoHud::Clicked);
    t.Method("SetLevel", &RenderDemoHud::SetLevel);
}

GORGE_COMPONENT(Spinner) { t.Field("degreesPerSecond", &Spinner::degreesPerSecond); }

}  // namespace gorge
