#pragma once
// Stage 12, "wood_windingroad": a narrow plank road winding over a forest river, rails only on
// the first bends, one broken span to jump, and the goal.

#include "SceneWriter.h"

namespace stagegen {

Json woodWindingRoadScene();

}  // namespace stagegen
