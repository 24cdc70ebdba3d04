#pragma once
// Stage 11, "level12_candidate": the gorge climbs in steps. Lifts carry the bike up each step (ride
// on, stop, ride off at the top), and seats swing across the chasms between them (wait, then cross
// while the seat is level with the road).

#include "SceneWriter.h"

namespace stagegen {

Json liftsAndSwingsScene();

}  // namespace stagegen
