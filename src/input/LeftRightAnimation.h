#pragma once
// The turn hint: Left and Right arrow presses switch the character's animator between a left-turn
// pose, a right-turn pose and rest, with the keys explained in the top-left corner.

#include "platform/animation.h"
#include "platform/engine.h"

namespace gorge {

class LeftRightAnimation : public Behaviour {
public:
    Ref<Animator> animPlayer;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void disableAllAnimation();
};

}  // namespace gorge
