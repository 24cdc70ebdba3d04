#pragma once
// Immediate-mode GUI for overlays, called from OnGUI: labels and boxes in screen pixels with the
// origin at the top left, y down. Every call is recorded in order; the renderer draws the record
// over the frame, and headless runs keep it so tests can read what was drawn.

#include <string>
#include <vector>

#include "platform/math.h"

namespace gorge {

namespace Screen {
// Size of the drawing surface in pixels (the window's drawable size, or the headless size).
int width();
int height();
}  // namespace Screen

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// Where text sits inside its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
// "MiddleCenter" -> TextAnchor::MiddleCenter; unknown names give UpperLeft.
TextAnchor TextAnchorFromName(const std::string& name);

struct GUIStyle {
    int fontSize = 14;                 // pixels
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color background = Color::clear(); // filled behind the text when its alpha is above 0
};

struct GuiDrawCall {
    enum class Kind { Label, Box };
    Kind kind = Kind::Label;
    Rect rect;
    std::string text;
    GUIStyle style;
};

namespace GUI {
void Label(const Rect& rect, const std::string& text, const GUIStyle& style = {});
// A filled box (the style's background, dark translucent when it has none) with optional text centred.
void Box(const Rect& rect, const std::string& text = {}, const GUIStyle& style = {});
// What OnGUI drew in the last GUI pass (kept until the next pass begins).
const std::vector<GuiDrawCall>& recorded();
}  // namespace GUI

}  // namespace gorge
