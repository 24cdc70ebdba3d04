#include "input/BtnHandler.h"

#include "stage/SceneObjects.h"

namespace gorge {

GORGE_COMPONENT(BtnHandler) {
    t.field("ctrlHub", &BtnHandler::ctrlHub);
    t.field("outsideControls", &BtnHandler::outsideControls);
}

void BtnHandler::Start() { SceneObjects::FindControlRecord(ctrlHub, outsideControls); }

void BtnHandler::OnPointerDown(PointerEventData&) {
    outsideControls->isJoystick = true;
    outsideControls->Horizontal = -1;
}

}  // namespace gorge
