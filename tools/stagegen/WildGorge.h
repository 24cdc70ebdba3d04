#pragma once
// Stage 10, "level11_candidate": a wild gorge. Logs rock along the verges, crates leap off the
// shoulders, a ferry slides across the river as the bridge, and creatures snarl from a rock shelf.

#include "SceneWriter.h"

namespace stagegen {

Json wildGorgeScene();

}  // namespace stagegen
