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
    // The next-stage button: the rewarded ad that the remote settings put in front of the next
    // stage ("unityad", "admob"), whose reward moves on later; any other word goes straight on.
    void goto_NextStage();
};

}  // namespace gorge
