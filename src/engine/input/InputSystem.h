#pragma once
// The input module: the engine side of platform/input.h.
//
// The window (or the sim, through InputInjector) reports raw events at any time between frames;
// they queue up and are applied in the next beginFrame, so that one frame sees one consistent
// state. A key that goes down and up before a frame is seen held for one frame and released in
// the next, so a quick tap is never lost. Pointer events are also kept in order for the UI's
// event system, which reads them with pointerEvents() after beginFrame.
//
// Coordinates are screen pixels (drawable pixels, not window points on high-DPI screens), origin
// top left, y down. Pointer id 0 is the mouse (its left button makes Down/Up), 1.. are fingers.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/InputInjection.h"
#include "platform/input.h"
#include "platform/math.h"

namespace gorge {

struct PointerEvent {
    int id = 0;
    Vector2 position;  // screen pixels, origin top left
    PointerPhase phase = PointerPhase::Move;
};

// Gamepad axes as the device reports them, normalised to -1..1 (sticks: x right, y DOWN, as SDL
// gives them; triggers 0..1). The axis settings say which one feeds which named axis.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

class InputSystem final : public EngineModule, public InputInjector {
public:
    // Reads the axis settings from config/input.json (built-in defaults if it is missing).
    InputSystem();
    // Uses the given settings text (the format of assets/config/input.json); for tests.
    explicit InputSystem(const std::string& settingsJson);
    ~InputSystem() override;

    // The module of the running engine, or null when there is none.
    static InputSystem* instance();

    const char* moduleName() const override { return "Input"; }
    void beginFrame() override;

    // ----- from the window: any time between frames -----
    // Repeats of a held key are harmless. Unknown names are ignored.
    void onKey(const std::string& name, bool down);
    void onPointer(int id, float x, float y, PointerPhase phase);
    // Mouse buttons other than the left one (1 right, 2 middle); the left one is pointer 0.
    void onMouseButton(int button, bool down);
    void onGamepadAxis(GamepadAxis axis, float value);
    // Reported as the keys "JoystickButton0".. .
    void onGamepadButton(int button, bool down);
    // Window lost focus or the gamepad went away: release every key, pointer and stick.
    void onFocusLost();
    void onGamepadDisconnected();

    // ----- InputInjector (sim scripts, tests) -----
    void key(const std::string& name, bool down) override { onKey(name, down); }
    void pointer(int id, float x, float y, PointerPhase phase) override { onPointer(id, x, y, phase); }

    // ----- read by the window and the UI after beginFrame -----
    // Pointer events applied in this frame, in the order they happened.
    const std::vector<PointerEvent>& pointerEvents() const;
    // Whether pointer `id` is down now, and where it is.
    bool pointerDown(int id) const;
    Vector2 pointerPosition(int id) const;
    bool cursorVisible() const;

    // ----- behind platform/input.h -----
    struct State;
    State& state() { return *state_; }

private:
    std::unique_ptr<State> state_;
};

}  // namespace gorge
