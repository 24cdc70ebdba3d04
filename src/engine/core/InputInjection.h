#pragma once
// Synthetic input for the sim tool and tests: the input module installs an injector, and
// scripted key and pointer events go through it as if a player made them.

#include <string>

namespace gorge {

enum class PointerPhase { Down, Move, Up };

class InputInjector {
public:
    virtual ~InputInjector() = default;
    // Key names as in platform/input.h ("W", "LeftArrow", "Escape", "Space").
    virtual void key(const std::string& name, bool down) = 0;
    // Screen pixels, origin top left; id 0 is the mouse, 1.. are fingers.
    virtual void pointer(int id, float x, float y, PointerPhase phase) = 0;
};

void setInputInjector(InputInjector* injector);
InputInjector* inputInjector();

}  // namespace gorge
