/*
 * A press writes a full left lean into the record found by Start, and raises isJoystick so that
 * keyboardControls stops overwriting Horizontal.
 */
#include "input/BtnHandler.h"

#include "stage/SceneObjects.h"

namespace gorge {

GORGE_COMPONENT(BtnHandler) {
    t.Field("ctrlHub", &BtnHandler::ctrlHub);
    t.Field("outsideControls", &BtnHandler::outsideControls);
}

void BtnHandler::Start() { SceneObjects::FindControlRecord(ctrlHub, outsideControls); }

void BtnHandler::OnPointerDown(PointerEventData&) {
    outsideControls->isJoystick = true;
    outsideControls->Horizontal = -1;
}

}  // namespace gorge
