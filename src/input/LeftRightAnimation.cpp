/*
 * Drives three animator flags from arrow key edges and draws a help box. Each change clears the
 * flags before setting one, so the animator is not left with two poses requested at once.
 */
#include "input/LeftRightAnimation.h"

#include "platform/gui.h"
#include "platform/input.h"

namespace gorge {

GORGE_COMPONENT(LeftRightAnimation) {
    t.Field("animPlayer", &LeftRightAnimation::animPlayer);
    t.Method("disableAllAnimation", &LeftRightAnimation::disableAllAnimation);
}

// The animator is taken from this same object, replacing whatever the field held before.
void LeftRightAnimation::Start() { animPlayer = GetComponent<Animator>(); }

void LeftRightAnimation::disableAllAnimation() {
    animPlayer->SetBool("ideal", false);
    animPlayer->SetBool("rightturn", false);
    animPlayer->SetBool("leftturn", false);
}

void LeftRightAnimation::Update() {
    if (Input::GetKeyDown("LeftArrow")) {
        disableAllAnimation();
        animPlayer->SetBool("leftturn", true);
    } else if (Input::GetKeyDown("RightArrow")) {
        disableAllAnimation();
        animPlayer->SetBool("rightturn", true);
    }
    // After the presses, so that a tap within one frame ends at rest.
    if (Input::GetKeyUp("LeftArrow") || Input::GetKeyUp("RightArrow")) {
        // Either key coming up gives rest, even with the other still held, since a turn pose
        // starts only on the press.
        disableAllAnimation();
        animPlayer->SetBool("ideal", true);
    }
}

void LeftRightAnimation::OnGUI() {
    GUI::Box(Rect(0, 0, 250, 50), "Press Left Arrow Key - Left Turn\nPress Right Arrow Key - Right Turn");
}

}  // namespace gorge
