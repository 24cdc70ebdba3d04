#pragma once
// Stage 1, "level3_wind_road_candidate": a winding road along a gorge with a jump over the
// river, a riverside stretch without a wall, wind-blown flags, grass and pennants, and the goal.

#include "SceneWriter.h"

namespace stagegen {

Json windRoadScene();

}  // namespace stagegen
