#pragma once
// Stage 2, "level8_slight_jump": a short run along the gorge with two small jumps over the river,
// water beside the road between them, and the goal.

#include "SceneWriter.h"

namespace stagegen {

Json slightJumpScene();

}  // namespace stagegen
