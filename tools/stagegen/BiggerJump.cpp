/*
 * Builds one stage by walking a Layout's cursor forward: road, gap and riverside lay pieces there
 * and move it on, so call order is riding order. finish comes after them because it copies the
 * objects and route into the scene.
 */
#include "BiggerJump.h"

#include "StageDress.h"

namespace stagegen {

namespace {

const Look kFrost{
    {0.36f, 0.5f, 0.76f},  {0.86f, 0.9f, 0.96f}, {0.74f, 0.78f, 0.84f}, {0.88f, 0.9f, 0.95f}, {0.66f, 0.7f, 0.76f},
    {1.0f, 0.98f, 0.95f},  45,
    300,                   {{{0.6f, 0.65f, 0.72f}, {0.52f, 0.57f, 0.65f}, {0.68f, 0.72f, 0.78f}, {0.46f, 0.5f, 0.58f}}},
    {0.5f, 0.55f, 0.6f},   {0.9f, 0.15f, 0.15f}};

void bigJump(Layout& l, float gap, float drop, int flag) {
    jumpBoard(l, -12, 5.2f, kFrost);
    l.road(9, 14);
    l.gap(gap);
    // gap keeps the take-off height, so the landing is lowered after it: 9 m at 14 degrees climbs
    // about 2.2 m, and a drop of 0.8 leaves it 1.4 m above the run-up.
    l.cursor().position[1] -= drop;
    l.flagPole(4, -5.6f, flag);
    l.flagPole(4, 5.6f, flag);
}

}  // namespace

Json biggerJumpScene() {
    Layout l;
    stageParts(l, "STAGE 8  BIGGER JUMP");
    l.wallHeights(14, 32);

    l.cursor().position = {0, 0, -6};
    // The kickers want the whole run-up flat out.
    l.marker(90);
    l.pennants(10, 5.0f);
    l.flagPole(3, 5.6f, 0);
    l.road(60, 0);
    bigJump(l, 12, 0.8f, 1);
    l.road(34, 0);
    l.riverside(24);
    l.road(30, 0);
    bigJump(l, 13.5f, 1.0f, 2);
    boulders(l, 16, 4.6f, kFrost, 20);
    l.road(30, 0);
    // Before the last jump the walls give way to water on both sides.
    l.riverside(24, true);
    l.road(24, 0);
    bigJump(l, 15, 1.4f, 3);
    l.road(20, 0);
    l.pennants(4, 5.4f);
    l.marker(40);
    return dressed(finish(l, 14, 70), kFrost, 30);
}

}  // namespace stagegen
