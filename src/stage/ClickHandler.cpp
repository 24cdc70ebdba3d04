#include "stage/ClickHandler.h"

#include "stage/MenuSetter.h"

namespace gorge {

GORGE_COMPONENT(ClickHandler) {
    t.Field("scene_name", &ClickHandler::scene_name);
    t.Field("isLock", &ClickHandler::isLock);
    t.Field("stageno", &ClickHandler::stageno);
}

void ClickHandler::OnPointerClick(PointerEventData&) {
    if (scene_name.empty() || isLock) return;
    SceneManager::LoadScene(scene_name);
    // Stored within the tap, before the stage runs.
    MenuSetter::setCurrStage(stageno);
}

}  // namespace gorge
