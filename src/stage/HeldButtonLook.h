#pragma once
// Shows a touch button as held: brighter and a little larger while a finger or the mouse is on
// it, or while one of its keyboard twins is down. It only looks; the driving input is read by the
// control component above it, which this must not take pointer events from, so it polls instead
// of handling them.

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace gorge {

class HeldButtonLook final : public Behaviour {
public:
    std::vector<std::string> keys;      // keys that do what this button does
    Color heldColor{1, 1, 1, 1};
    float heldGrow = 1.1f;              // size while held, as a multiple of the resting size

    void Start() override;
    void Update() override;
    bool isHeld() const { return held_; }

private:
    bool pointerOnMe(Vector2 screenPoint) const;
    Ref<Image> image_;
    Ref<RectTransform> rect_;
    Color restColor_;
    Vector2 restSize_;
    bool held_ = false;
};

}  // namespace gorge
