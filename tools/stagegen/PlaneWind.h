#pragma once
// Stage 7, "level9_plane_wind": a windswept plain of generated hills instead of a gorge. The road
// runs along a strip the terrain keeps flat, between ponds, stones and grass bent by the wind;
// the ground past the finish rises into the noise hills, different in every run.

#include "SceneWriter.h"

namespace stagegen {

Json planeWindScene();

}  // namespace stagegen
