#pragma once
// Engine-side setters behind platform/gui.h's Screen and GUI record.

namespace gorge::ui {

// The window reports its drawable size here; until it does, Screen uses the runtime options' size.
void setScreenSize(int width, int height);
// Starts a new GUI pass.
void clearGuiRecord();

}  // namespace gorge::ui
