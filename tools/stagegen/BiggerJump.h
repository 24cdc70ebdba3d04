#pragma once
// Stage 8, "level5_jump_candidate": a pale, frosty gorge with the longest jumps of the game, the
// river running beside the road between them, where a wobbly landing ends in the water.

#include "SceneWriter.h"

namespace stagegen {

Json biggerJumpScene();

}  // namespace stagegen
