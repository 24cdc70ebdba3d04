#pragma once
// A left-lean button at full deflection; sets `isJoystick` and does nothing on release.

#include "bike/controlHub.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gorge {

class BtnHandler : public Behaviour, public IPointerDownHandler {
public:
    Ref<GameObject> ctrlHub;
    Ref<controlHub> outsideControls;

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
};

}  // namespace gorge
