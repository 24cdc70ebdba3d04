/*
 * Looks up the animator on its own object and starts it once.
 */
#include "level/playShark.h"

namespace gorge {

void playShark::Start() {
    anim = GetComponent<CreatureAnimator>();
    anim->Play();
}

GORGE_COMPONENT(playShark) {}

}  // namespace gorge
