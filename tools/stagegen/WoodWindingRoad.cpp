#include "WoodWindingRoad.h"

#include "Boardwalk.h"

namespace stagegen {

Json woodWindingRoadScene() {
    Boardwalk w(5.0f, 12);
    stageKit(w.objects, "STAGE 12  WOOD WINDING ROAD");

    w.cursor().position = {0, 0, -6};
    w.deck(30, 0, true, true);
    // The first bends still have a rail on the outside, to learn the line on.
    w.bend(5, 5, 6, true);
    w.deck(14);
    w.bend(6, 5, -7, true);
    // From here on nothing stops a fall into the river.
    w.deck(16);
    w.marker({{"speed", 35}, {"action", "jump"}});
    w.deck(5, 7);
    w.gap(2.5f, 0.2f);
    w.deck(16);
    w.bend(5, 5, 8);
    w.deck(10);
    w.bend(4, 5, -7);
    w.deck(8);
    return woodFinish(w, 14, 60, 90, woodSettings(30, {0.7f, 0.78f, 0.72f}));
}

}  // namespace stagegen
