#pragma once
// The result popup's button actions. One per stage, anywhere in it; the ad managers find it by type.
//
// Scene author: bind "BTN_REGAME" to `Regame`, a menu button to `gotoMenu` and "BTN_NEXT_STAGE"
// to `goto_NextStage`.

#include <string>

#include "platform/engine.h"

namespace gorge {

class PopupButtons : public Behaviour {
public:
    std::string thisscenename;  // the running scene, taken at start

    void Start() override;
    void gotoMenu();
    // Reloads this stage from its beginning.
    void Regame();
    // Loads the next stage when it is unlocked and exists; otherwise does nothing.
    void direct_goto_nextStage();
    // The next-stage button. The rewarded ad in front of the next stage is not wired yet, so it
    // goes straight on.
    void goto_NextStage();
};

}  // namespace gorge
