#pragma once
// Stage 9, "level10_candidate": a flooding gorge. Striped bars spin across the road, blocks whirl
// over the river beside it, and the flood rises all the while, so the rider cannot wait long.

#include "SceneWriter.h"

namespace stagegen {

Json spinningBarsScene();

}  // namespace stagegen
