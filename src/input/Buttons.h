#pragma once
// A single lean button, "lbtn" or "rbtn" by its own object's name, at full deflection. It sets
// `isJoystick`, which stops the keyboard axis from steering for the rest of the stage, and leaves
// the record as it is on release.

#include "bike/controlHub.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gorge {

// Takes drags (and does nothing with them), so that sliding on the button never drags what is behind it.
class Buttons : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    Ref<GameObject> ctrlHub;
    Ref<controlHub> outsideControls;

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
};

}  // namespace gorge
