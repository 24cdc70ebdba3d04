#pragma once
// The canvases the UI draws and hit-tests each frame, without walking the scene for them.

#include <vector>

#include "platform/ui.h"

namespace gorge::ui {

// The enabled canvases on active objects, in the order a walk of the scene meets them.
std::vector<Canvas*> activeCanvases();

}  // namespace gorge::ui
