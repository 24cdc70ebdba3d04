#pragma once
// The game's generated pictures: touch-button icons, result-popup art and the stage textures.

#include "Picture.h"

namespace texgen {

Picture buttonDisc();
Picture iconLeft();
Picture iconRight();
Picture iconThrottle();
Picture iconBrake();
Picture iconRestart();
Picture iconNext();
Picture iconMenu();
Picture popupPanel();
Picture titleRibbon();
Picture stickBase();
Picture stickKnob();
Picture chequer();
Picture waterRipples();

}  // namespace texgen
