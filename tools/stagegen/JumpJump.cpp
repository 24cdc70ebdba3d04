#include "JumpJump.h"

#include "StageDress.h"

namespace stagegen {

namespace {

const Look kLimestone{
    {0.32f, 0.56f, 0.86f}, {0.86f, 0.92f, 0.92f}, {0.6f, 0.64f, 0.6f}, {0.82f, 0.88f, 0.88f}, {0.6f, 0.62f, 0.62f},
    {1.0f, 0.97f, 0.9f},   80,
    450,                   {{{0.78f, 0.76f, 0.68f}, {0.7f, 0.7f, 0.64f}, {0.84f, 0.82f, 0.74f}, {0.62f, 0.63f, 0.58f}}},
    {0.4f, 0.44f, 0.36f},  {0.95f, 0.85f, 0.2f}};

}  // namespace

Json jumpJumpScene() {
    Layout l;
    stageParts(l, "STAGE 5  JUMP JUMP");
    l.wallHeights(8, 18);

    l.cursor().position = {0, 0, -6};
    // The kickers want the whole run-up flat out.
    l.marker(90);
    l.pennants(10, 4.6f);
    l.flagPole(3, 5.6f, 2);
    l.grassAlong(34, 2);
    l.road(34, 0);
    // Four jumps, each landing only a short run before the next kicker.
    const float gaps[] = {6, 7, 7.5f, 8};
    const float runs[] = {16, 14, 14, 26};
    for (int i = 0; i < 4; ++i) {
        jumpBoard(l, -8, i % 2 ? -5.2f : 5.2f, kLimestone);
        l.road(6, 11);
        l.gap(gaps[i]);
        l.cursor().position[1] -= 0.3f;
        l.flagPole(2, i % 2 ? 5.6f : -5.6f, i);
        // The last landing has the river beside it instead of a wall.
        if (i == 3) l.riverside(runs[i]);
        else l.road(runs[i], 0);
    }
    boulders(l, -10, -4.6f, kLimestone, 3);
    l.grassAlong(20, 2);
    l.road(20, 0);
    l.pennants(4, 5.0f);
    l.marker(40);
    return dressed(finish(l, 14, 70), kLimestone, 24);
}

}  // namespace stagegen
