#include "SlowJump.h"

#include "StageDress.h"

namespace stagegen {

namespace {

const Look kDusk{
    {0.16f, 0.2f, 0.45f},  {0.98f, 0.62f, 0.42f}, {0.5f, 0.34f, 0.4f}, {0.84f, 0.58f, 0.52f}, {0.58f, 0.5f, 0.56f},
    {1.0f, 0.78f, 0.6f},   55,
    330,                   {{{0.58f, 0.32f, 0.34f}, {0.5f, 0.27f, 0.3f}, {0.66f, 0.4f, 0.38f}, {0.45f, 0.25f, 0.3f}}},
    {0.3f, 0.22f, 0.24f},  {1.0f, 0.62f, 0.2f}};

// A steep kicker, a long flight over the river, and a landing `drop` metres lower.
void slowJump(Layout& l, float gap, float drop, int flag) {
    jumpBoard(l, -12, 5.2f, kDusk);
    l.road(7, 14);
    l.gap(gap);
    l.cursor().position[1] -= drop;
    l.flagPole(4, -5.6f, flag);
    l.flagPole(4, 5.6f, flag);
}

}  // namespace

Json slowJumpScene() {
    Layout l;
    stageParts(l, "STAGE 3  SLOW JUMP");
    l.wallHeights(11, 26);

    l.cursor().position = {0, 0, -6};
    // The kickers want the whole run-up flat out.
    l.marker(90);
    l.pennants(10, 4.8f);
    l.flagPole(3, -5.6f, 0);
    l.grassAlong(36, 2);
    l.road(36, 0);
    slowJump(l, 8, 0.6f, 1);
    boulders(l, 10, -4.6f, kDusk, 1);
    l.road(30, 0);
    slowJump(l, 9.5f, 1.0f, 2);
    l.grassAlong(30, 4);
    l.road(12, 0);
    // The river opens beside the road before the last kicker: a landing that wanders ends in it.
    l.riverside(18);
    slowJump(l, 11, 1.4f, 0);
    boulders(l, 14, 4.6f, kDusk, 2);
    l.road(22, 0);
    l.pennants(4, 5.2f);
    l.marker(40);
    return dressed(finish(l, 14, 70), kDusk, 20);
}

}  // namespace stagegen
