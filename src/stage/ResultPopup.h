#pragma once
// The stage's one result popup, "mobileControls/PopupPanelWrapper", and its three forms:
//
//   form      BTN_REGAME  BTN_NEXT_STAGE  TxtElapsedTimePanel
//   pause     on          off             off
//   success   off         on              on, "TxtElapsedTime" showing the stage time
//   failure   on          off             off
//
// The buttons sit under "PopupPanelWrapper/Popup_Panel". Openers activate their own reference to
// the wrapper first and then set the form by path, so a stage missing a button logs that path.

#include <string>

#include "platform/engine.h"

namespace gorge::ResultPopup {

// Finds the popup; throws a null-reference error naming the missing part.
Ref<GameObject> FindWrapper();
// Finds and hides it, as every opener does when the stage starts.
Ref<GameObject> FindAndHide();

void SetPauseForm();
void SetSuccessForm(const std::string& elapsedText);
void SetFailureForm();

}  // namespace gorge::ResultPopup
