#pragma once
// Stage 5, "level4_jump_jump_candidate": a limestone gorge in morning light with jumps in a row,
// short landings between them, so the rider learns to land and take off again without easing off.

#include "SceneWriter.h"

namespace stagegen {

Json jumpJumpScene();

}  // namespace stagegen
