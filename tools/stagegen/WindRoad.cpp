#include "WindRoad.h"

#include "GorgeLayout.h"

namespace stagegen {

Json windRoadScene() {
    Layout l;
    stageParts(l);

    // Start straight, with the start line pennants and flags.
    l.cursor().position = {0, 0, -6};
    l.pennants(9, 4.2f);
    l.flagPole(3, -5.6f, 0);
    l.flagPole(3, 5.6f, 1);
    l.grassAlong(34, 2);
    l.road(34, 0);
    // An S-bend along the gorge.
    l.curve(6, 6, -5);
    l.flagPole(10, 5.6f, 2);
    l.grassAlong(22, 3);
    l.road(22, 0);
    l.curve(6, 6, 5);
    l.pennants(6, 4.6f);
    l.road(24, 0);
    // The jump over the river: a kicker, open air over the water, a landing a little lower.
    l.road(7, 11);
    l.gap(4.5f);
    l.cursor().position[1] -= 0.4f;
    l.flagPole(4, -5.6f, 0);
    l.flagPole(4, 5.6f, 0);
    l.road(26, 0);
    // A bend to the left, then the river runs beside the road with nothing to stop a fall.
    l.curve(5, 6, -5);
    l.grassAlong(30, 2);
    l.riverside(32);
    l.flagPole(8, -5.6f, 3);
    l.road(18, 0);
    // The finish straight and the goal gate.
    l.pennants(4, 4.8f);
    l.grassAlong(60, 18);
    return finish(l, 14, 60);
}

}  // namespace stagegen
