/*
 * Translates SDL events into calls on the running InputSystem. Keycodes become key names, mouse
 * positions are scaled from window points to drawable pixels, and SDL finger ids are mapped to
 * small pointer ids. The finger map and the open gamepads live in function statics, so they are
 * shared by all callers and outlast any one InputSystem. Gamepads have to be opened here before
 * SDL sends their events, and closeSdlGamepads releases them at the end. The cursor goes the other
 * way, from the input state to SDL.
 */
#include "engine/input/SdlInputBridge.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <string>

#include "engine/input/InputSystem.h"

namespace gorge {

namespace {
// SDL finger ids are arbitrary 64-bit numbers; the game sees 1, 2, ... with the lowest free one
// given to each new finger.
std::map<SDL_FingerID, int>& fingers() {
    static std::map<SDL_FingerID, int> map;
    return map;
}
// Owns the opened controllers, keyed by joystick instance id; each stays open until it is removed
// or closeSdlGamepads runs.
std::map<SDL_JoystickID, SDL_GameController*>& pads() {
    static std::map<SDL_JoystickID, SDL_GameController*> map;
    return map;
}

// Returns -1 for a finger without an id unless create is set, so a Move or Up with no Down before
// it is ignored.
int fingerPointerId(SDL_FingerID finger, bool create) {
    auto& map = fingers();
    if (auto it = map.find(finger); it != map.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [f, used] : map)
            if (used == id) { ++id; taken = true; break; }
    }
    map[finger] = id;
    return id;
}

void forwardFinger(InputSystem& in, const SDL_TouchFingerEvent& f, const SdlWindowMetrics& m) {
    // SDL can synthesise touches from the mouse; those are dropped because the mouse is already
    // forwarded as pointer 0.
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    PointerPhase phase = f.type == SDL_FINGERDOWN ? PointerPhase::Down
                         : f.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move;
    int id = fingerPointerId(f.fingerId, phase == PointerPhase::Down);
    if (id < 0) return;
    // SDL gives finger positions as fractions of the window, so they are multiplied by the
    // drawable size and need no point-to-pixel factor.
    in.onPointer(id, f.x * m.drawableWidth, f.y * m.drawableHeight, phase);
    // Frees the id for the next finger. If a new finger reuses it before the next frame,
    // beginFrame holds that Down back, so the lift is still seen.
    if (phase == PointerPhase::Up) fingers().erase(f.fingerId);
}

std::optional<GamepadAxis> gamepadAxis(Uint8 sdlAxis) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return std::nullopt;
    }
}
}  // namespace

// Returns an empty string, not null, for keys without a name, so callers test the first character.
const char* keyNameForSdlKeycode(int code) {
    static const std::map<int, const char*> table = [] {
        std::map<int, const char*> t = {
            {SDLK_UP, "UpArrow"}, {SDLK_DOWN, "DownArrow"}, {SDLK_LEFT, "LeftArrow"}, {SDLK_RIGHT, "RightArrow"},
            {SDLK_SPACE, "Space"}, {SDLK_RETURN, "Return"}, {SDLK_ESCAPE, "Escape"}, {SDLK_BACKSPACE, "Backspace"},
            {SDLK_TAB, "Tab"}, {SDLK_LSHIFT, "LeftShift"}, {SDLK_RSHIFT, "RightShift"},
            {SDLK_LCTRL, "LeftControl"}, {SDLK_RCTRL, "RightControl"}, {SDLK_LALT, "LeftAlt"}, {SDLK_RALT, "RightAlt"},
            {SDLK_DELETE, "Delete"}, {SDLK_INSERT, "Insert"}, {SDLK_HOME, "Home"}, {SDLK_END, "End"},
            {SDLK_PAGEUP, "PageUp"}, {SDLK_PAGEDOWN, "PageDown"}, {SDLK_MINUS, "Minus"}, {SDLK_EQUALS, "Equals"},
            {SDLK_COMMA, "Comma"}, {SDLK_PERIOD, "Period"}, {SDLK_SLASH, "Slash"}, {SDLK_BACKSLASH, "Backslash"},
            {SDLK_SEMICOLON, "Semicolon"}, {SDLK_QUOTE, "Quote"}, {SDLK_LEFTBRACKET, "LeftBracket"},
            {SDLK_RIGHTBRACKET, "RightBracket"}, {SDLK_BACKQUOTE, "BackQuote"}, {SDLK_KP_ENTER, "KeypadEnter"},
            {SDLK_KP_PLUS, "KeypadPlus"}, {SDLK_KP_MINUS, "KeypadMinus"}, {SDLK_KP_MULTIPLY, "KeypadMultiply"},
            {SDLK_KP_DIVIDE, "KeypadDivide"}, {SDLK_KP_PERIOD, "KeypadPeriod"}, {SDLK_AC_BACK, "AC_BACK"},
        };
        static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                              "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // SDL numbers the letter keycodes consecutively, as it does the digits and F1 to F12, so
        // an offset is enough.
        for (int i = 0; i < 26; ++i) t[SDLK_a + i] = letters[i];
        static const char* const alpha[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                            "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
        for (int i = 0; i < 10; ++i) t[SDLK_0 + i] = alpha[i];
        static const char* const keypad[] = {"Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4",
                                             "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9"};
        // Keypad zero is set apart because SDL places it after keypad nine; the loop then starts
        // at SDLK_KP_1.
        t[SDLK_KP_0] = keypad[0];
        for (int i = 1; i < 10; ++i) t[SDLK_KP_1 + i - 1] = keypad[i];
        static const char* const fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        for (int i = 0; i < 12; ++i) t[SDLK_F1 + i] = fkeys[i];
        return t;
    }();
    auto it = table.find(code);
    return it == table.end() ? "" : it->second;
}

// Returns true when the event was an input event and needs no further handling, even if no input
// module is running to receive it.
bool forwardSdlInputEvent(const SDL_Event& e, const SdlWindowMetrics& m) {
    InputSystem* in = InputSystem::instance();
    // On a high-DPI screen with a window 800 points wide and 1600 pixels to draw, sx is 2 and a
    // mouse x of 100 becomes 200. A window of zero size falls back to 1 and avoids the division.
    float sx = m.windowWidth > 0 ? float(m.drawableWidth) / float(m.windowWidth) : 1.0f;
    float sy = m.windowHeight > 0 ? float(m.drawableHeight) / float(m.windowHeight) : 1.0f;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (in && !e.key.repeat)
                if (const char* name = keyNameForSdlKeycode(e.key.keysym.sym); *name) in->onKey(name, e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes up from touches are skipped here and for the buttons
            // below; the finger events already report them.
            if (in && e.motion.which != SDL_TOUCH_MOUSEID) in->onPointer(0, e.motion.x * sx, e.motion.y * sy, PointerPhase::Move);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!in || e.button.which == SDL_TOUCH_MOUSEID) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT)
                in->onPointer(0, e.button.x * sx, e.button.y * sy, down ? PointerPhase::Down : PointerPhase::Up);
            else if (e.button.button == SDL_BUTTON_RIGHT) in->onMouseButton(1, down);
            else if (e.button.button == SDL_BUTTON_MIDDLE) in->onMouseButton(2, down);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (in) forwardFinger(*in, e.tfinger, m);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // In this event which is a device index, but in the removal event it is an instance
            // id, so the map is keyed by the id read from the opened pad. Opening happens even
            // without an input module, so the pad is ready when one starts.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads()[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads().find(e.cdevice.which); it != pads().end()) {
                SDL_GameControllerClose(it->second);
                pads().erase(it);
            }
            // The pads share one set of axis values, so these are cleared only when the last pad
            // has gone.
            if (in && pads().empty()) in->onGamepadDisconnected();
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // The lowest SDL value, -32768, lands just below -1 here and is clamped in
            // onGamepadAxis.
            if (auto axis = gamepadAxis(e.caxis.axis); in && axis) in->onGamepadAxis(*axis, e.caxis.value / 32767.0f);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (in) in->onGamepadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_WINDOWEVENT:
            // Keys let go while another window has the focus would stay held for ever. The window
            // still handles its own events, so this one is not consumed.
            if (in && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                in->onFocusLost();
                // The input module cancels its touches on focus loss, so the ids are dropped as
                // well. A finger still on the screen is then ignored until it makes a new Down.
                fingers().clear();
            }
            return false;
        default:
            return false;
    }
}

void applySdlCursorVisibility() {
    InputSystem* in = InputSystem::instance();
    if (!in) return;
    int wanted = in->cursorVisible() ? SDL_ENABLE : SDL_DISABLE;
    // Asks SDL for the current state first, so the cursor is changed only when it differs from
    // what the game wants.
    if (SDL_ShowCursor(SDL_QUERY) != wanted) SDL_ShowCursor(wanted);
}

// Has to run while SDL's controller subsystem is still up. Clearing the map afterwards makes a
// second call harmless.
void closeSdlGamepads() {
    for (auto& [id, pad] : pads()) SDL_GameControllerClose(pad);
    pads().clear();
}

}  // namespace gorge
