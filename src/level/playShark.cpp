#include "level/playShark.h"

namespace gorge {

void playShark::Start() {
    anim = GetComponent<Animator>();
    // The default state is the swim clip: playing it is running the animator at its own pace.
    anim->setSpeed(1);
}

GORGE_COMPONENT(playShark) {}

}  // namespace gorge
