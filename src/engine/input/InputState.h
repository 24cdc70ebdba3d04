#pragma once
// What the input module knows in the current frame, and the raw events waiting for the next.

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/input/AxisSettings.h"
#include "engine/input/InputSystem.h"

namespace gorge {

struct InputSystem::State {
    // Raw events as the window reported them, applied in the next beginFrame.
    struct Event {
        enum class Kind { Key, Pointer, FocusLost };
        Kind kind = Kind::Key;
        std::string key;
        bool down = false;
        PointerEvent pointer;
    };
    std::vector<Event> queue;
    std::array<float, 6> pendingGamepad{};

    std::unordered_set<std::string> held, pressed, released;

    struct Pointer {
        int id = 0;
        Vector2 position;
        Vector2 frameStart;  // position at the start of this frame
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
    };
    std::vector<Pointer> pointers;  // in the order they first appeared
    std::vector<PointerEvent> frameEvents;

    std::array<float, 6> gamepad{};
    std::vector<AxisSetting> axes;
    std::vector<float> axisValues;  // one per entry of `axes`
    std::vector<float> axisRaw;
    bool cursorVisible = true;

    Pointer* findPointer(int id);
    const Pointer* findPointer(int id) const;
    // Value of the entry with the largest magnitude; throws for names with no entry.
    float axis(const std::string& name, bool raw) const;
};

}  // namespace gorge
