#pragma once
// Keyboard, pointer, touch and gamepad input as game code sees it.
//
// Input is sampled once per frame, before the fixed steps (see engine/core/Engine.h), so every
// callback of one frame sees the same state. GetKeyDown / GetKeyUp are true only in the frame of
// the press or release; FixedUpdate may see such an event 0 or several times.
//
// Key names: "A".."Z", "Alpha0".."Alpha9" (top row), "Keypad0".."Keypad9", "UpArrow", "DownArrow",
// "LeftArrow", "RightArrow", "Space", "Return", "Escape", "Backspace", "Tab", "LeftShift",
// "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1".."F12", "AC_BACK"
// (the Android back key), "JoystickButton0".."JoystickButton19". An unknown name throws
// std::invalid_argument, so that a typo fails loudly instead of reading as "never pressed".
//
// Axes: "Horizontal" (LeftArrow/A to RightArrow/D) and "Vertical" (DownArrow/S to UpArrow/W),
// smoothed, with a gamepad's left stick feeding the same names; settings in
// assets/config/input.json. GetAxis of an unknown axis throws std::invalid_argument.
//
// Positions are screen pixels with the origin at the top left, y down, like the GUI.

#include <string>

#include "platform/math.h"

namespace gorge {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;          // stable while the finger is down; 1, 2, ...
    Vector2 position;          // screen pixels, origin top left
    Vector2 deltaPosition;     // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

namespace Input {

bool GetKey(const std::string& name);      // held now
bool GetKeyDown(const std::string& name);  // pressed in this frame
bool GetKeyUp(const std::string& name);    // released in this frame

// Smoothed value in -1..1.
float GetAxis(const std::string& axisName);
// Without smoothing: -1, 0 or 1 for keys; the dead-zoned stick value for a gamepad.
float GetAxisRaw(const std::string& axisName);

// Where the mouse was last seen (the last position of pointer 0).
Vector2 mousePosition();
// Mouse buttons: 0 is the left button (pointer 0); 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

// Fingers on the screen this frame; one that lifted this frame is still listed, as Ended.
int touchCount();
Touch GetTouch(int index);  // throws std::out_of_range

// The key that pauses and goes back: "Escape" on the desktop, "AC_BACK" on Android.
const std::string& backKeyName();
bool GetBackKeyDown();
bool GetBackKeyUp();

// Mouse cursor visibility; the window applies it.
bool cursorVisible();
void setCursorVisible(bool visible);

}  // namespace Input

}  // namespace gorge
