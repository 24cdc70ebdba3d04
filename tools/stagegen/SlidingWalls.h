#pragma once
// Stage 4, "level13_candidate": the first stage with moving obstacles, a straight gorge road where
// brick walls slide across the lanes; a rider at full throttle passes each one as it swings aside.

#include "SceneWriter.h"

namespace stagegen {

Json slidingWallsScene();

}  // namespace stagegen
