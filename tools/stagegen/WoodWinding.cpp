/*
 * Builds one stage as a chain of calls on a Boardwalk. The order of the calls is the layout:
 * pieces follow one another from the cursor's start position, so changing one length or bend
 * shifts the pieces after it.
 */
#include "WoodWinding.h"

#include "Boardwalk.h"

namespace stagegen {

Json woodWindingScene() {
    Boardwalk w(4.0f, 13);
    stageKit(w.objects, "STAGE 13  WOOD WINDING");

    w.cursor().position = {0, 0, -6};
    w.deck(28, 0, true, true);
    w.bend(5, 4, -8);
    w.deck(10);
    w.bend(6, 4, 9);
    w.deck(14);
    w.marker({{"speed", 35}, {"action", "jump"}});
    w.deck(5, 8);
    w.gap(3.0f, 0.3f);
    w.deck(12);
    // A tight S over the deep water.
    w.bend(5, 4, -9);
    w.bend(5, 4, 9);
    w.deck(12);
    w.marker({{"speed", 35}, {"action", "jump"}});
    w.deck(5, 8);
    w.gap(3.5f, 0.4f);
    w.deck(10);
    w.bend(4, 4, -8);
    w.deck(8);
    return woodFinish(w, 14, 60, 110, woodSettings(36, {0.62f, 0.7f, 0.7f}));
}

}  // namespace stagegen
