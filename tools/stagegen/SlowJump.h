#pragma once
// Stage 3, "level7_slowjump_candidate": a dusk gorge with three long jumps off steep kickers, each
// landing lower than it took off, so the bike hangs in the air and the rider learns to keep it
// straight and level until the wheels are down.

#include "SceneWriter.h"

namespace stagegen {

Json slowJumpScene();

}  // namespace stagegen
