#pragma once
// Stage 6, "level6_jump_candidate": a dark basalt gorge under a cold sky with bigger jumps over a
// wider river; the rider learns that a big jump needs the whole run-up at full throttle.

#include "SceneWriter.h"

namespace stagegen {

Json bigJumpScene();

}  // namespace stagegen
