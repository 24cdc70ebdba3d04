/*
 * Turns a press on the object this component sits on into a full lean left or right, chosen by
 * that object's name; an object with another name leaves the record untouched.
 */
#include "input/Buttons.h"

#include "stage/SceneObjects.h"

namespace gorge {

GORGE_COMPONENT(Buttons) {
    t.Field("ctrlHub", &Buttons::ctrlHub);
    t.Field("outsideControls", &Buttons::outsideControls);
}

void Buttons::Start() { SceneObjects::FindControlRecord(ctrlHub, outsideControls); }

void Buttons::OnPointerDown(PointerEventData&) {
    if (name() == "lbtn") {
        outsideControls->isJoystick = true;
        outsideControls->Horizontal = -1;
    } else if (name() == "rbtn") {
        outsideControls->isJoystick = true;
        outsideControls->Horizontal = 1;
    }
}

// The release is only logged, so the lean set by the press stays in the record.
void Buttons::OnPointerUp(PointerEventData&) { Log::Debug("포인터업"); }

}  // namespace gorge
