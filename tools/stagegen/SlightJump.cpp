#include "SlightJump.h"

#include "GorgeLayout.h"

namespace stagegen {

Json slightJumpScene() {
    Layout l;
    stageParts(l, "STAGE 2  SLIGHT JUMP");

    l.cursor().position = {0, 0, -6};
    l.pennants(9, 4.2f);
    l.flagPole(3, -5.6f, 0);
    l.grassAlong(30, 2);
    l.road(30, 0);
    // The first jump: a gentle kicker and a short hop over the river.
    l.road(5, 8);
    l.gap(3);
    l.cursor().position[1] -= 0.2f;
    l.flagPole(3, 5.6f, 1);
    l.road(22, 0);
    // The river beside the road, with nothing to stop a fall.
    l.riverside(26);
    // The second jump, a little longer.
    l.road(6, 9);
    l.gap(3.5f);
    l.cursor().position[1] -= 0.3f;
    l.flagPole(4, -5.6f, 2);
    l.road(18, 0);
    l.pennants(4, 4.8f);
    Json scene = finish(l, 12, 24);
    scene["settings"]["stage"] = {{"par", 20}};
    return scene;
}

}  // namespace stagegen
