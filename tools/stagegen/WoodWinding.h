#pragma once
// Stage 13, "level2_wood_winding": the last and hardest stage, a narrower plank road with tighter
// bends, no rails, two broken spans and a drop between them.

#include "SceneWriter.h"

namespace stagegen {

Json woodWindingScene();

}  // namespace stagegen
