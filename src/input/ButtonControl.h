#pragma once
// The four on-screen driving buttons "left", "right", "accel" and "back" (brake, or reverse at a
// standstill), the keyboard mirror of the desktop host, and the back-key pause.
//
// Scene author: put one on "mobileControls", the parent of the four buttons; it tells them apart
// by the name of the object under the pointer. Needs "gameScenario" with its controlHub and
// "mobileControls/PopupPanelWrapper" (see ResultPopup.h), which it hides at start.

#include "bike/controlHub.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gorge {

class ButtonControl : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    // The back-key pause is open; survives scene loads, so a restart from the pause carries it.
    static inline bool is_esc_popup_open = false;

    Ref<GameObject> ctrlHub;
    Ref<controlHub> outsideControls;
    bool isBackKeyDownstate = false;  // "back" (or the down key) holds brake-or-reverse
    Ref<GameObject> panelWrapper;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // Opens the popup in its pause form and stops game time.
    void backkey_popup_on();
    // Hides the popup, whichever form it shows, and lets time run.
    void backkey_popup_off();

private:
    void capThrottleForLean();
    void keyboardMirror();
};

}  // namespace gorge
