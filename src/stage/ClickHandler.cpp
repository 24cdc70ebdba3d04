#include "stage/ClickHandler.h"

#include "stage/MenuSetter.h"

namespace gorge {

GORGE_COMPONENT(ClickHandler) {
    t.field("scene_name", &ClickHandler::scene_name);
    t.field("isLock", &ClickHandler::isLock);
    t.field("stageno", &ClickHandler::stageno);
}

void ClickHandler::OnPointerClick(PointerEventData&) {
    if (scene_name.empty() || isLock) return;
    SceneManager::LoadScene(scene_name);
    // Stored within the tap, before the stage runs.
    MenuSetter::setCurrStage(stageno);
}

}  // namespace gorge
