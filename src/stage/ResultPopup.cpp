/*
 * Switches the popup's parts by path, looking them up on each call so that no reference outlives
 * its scene. The form setters leave the wrapper's own visibility to the caller.
 */
#include "stage/ResultPopup.h"

#include "platform/ui.h"
#include "stage/SceneObjects.h"

namespace gorge::ResultPopup {

namespace {
const char* const kWrapper = "PopupPanelWrapper";

void setButtons(bool regame, bool nextStage) {
    Ref<GameObject> root = SceneObjects::Require("mobileControls");
    SceneObjects::RequireChild(*root, "PopupPanelWrapper/Popup_Panel/BTN_REGAME")->setActive(regame);
    SceneObjects::RequireChild(*root, "PopupPanelWrapper/Popup_Panel/BTN_NEXT_STAGE")->setActive(nextStage);
}

void setTimePanel(bool on) {
    Ref<GameObject> root = SceneObjects::Require("mobileControls");
    SceneObjects::RequireChild(*root, "PopupPanelWrapper/TxtElapsedTimePanel")->setActive(on);
}
}  // namespace

Ref<GameObject> FindWrapper() { return SceneObjects::RequireChild(*SceneObjects::Require("mobileControls"), kWrapper); }

// Several openers may call this in one stage, since the child lookup also finds a wrapper that is
// already hidden.
Ref<GameObject> FindAndHide() {
    Ref<GameObject> wrapper = FindWrapper();
    wrapper->setActive(false);
    return wrapper;
}

void SetPauseForm() {
    setButtons(true, false);
    setTimePanel(false);
}

// Show the wrapper before calling this: the label lookup by name sees only active objects and
// throws otherwise.
void SetSuccessForm(const std::string& elapsedText) {
    setButtons(false, true);
    setTimePanel(true);
    // Found by name anywhere, and only once the panel is active, so it is visible to the lookup.
    Ref<GameObject> label = SceneObjects::Require("TxtElapsedTime");
    Ref<Text> text = label->GetComponent<Text>();
    if (!text) throw NullReferenceError("\"TxtElapsedTime\" has no Text");
    text->text = elapsedText;
}

// The same parts as the pause; PopupTitle tells the two apart by the time scale.
void SetFailureForm() { SetPauseForm(); }

}  // namespace gorge::ResultPopup
