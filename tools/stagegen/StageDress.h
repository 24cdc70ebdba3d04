#pragma once
// What makes one gorge stage a place of its own once its road is laid: the sky, light and fog, the
// colour of its rock, the par time in its settings, and the warning boards set before its jumps.

#include <array>

#include "GorgeLayout.h"

namespace stagegen {

struct Look {
    Rgb skyTop, skyHorizon, skyBottom, fog, ambient, sunColour;
    float fogStart, fogEnd;
    std::array<Rgb, 4> rocks;  // gorge walls, mesas and rock falls
    Rgb riverBed;
    Rgb boards;  // the face of the warning boards
};

// `scene` as finish() wrote it, recoloured to `look`, with `par` seconds as its par time.
Json dressed(Json scene, const Look& look, float par);

// A board on two posts beside the road `along` metres ahead, with chevrons pointing the way; set
// before a kicker, so a rider sees the jump coming and opens the throttle.
void jumpBoard(Layout& l, float along, float across, const Look& look);

// A few loose boulders on the shoulder, fallen from the walls.
void boulders(Layout& l, float along, float across, const Look& look, unsigned seed);

}  // namespace stagegen
