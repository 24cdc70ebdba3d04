#include "BigJump.h"

#include "StageDress.h"

namespace stagegen {

namespace {

const Look kBasalt{
    {0.22f, 0.36f, 0.62f}, {0.72f, 0.78f, 0.86f}, {0.36f, 0.38f, 0.42f}, {0.66f, 0.72f, 0.8f}, {0.5f, 0.54f, 0.6f},
    {0.92f, 0.94f, 1.0f},  60,
    380,                   {{{0.3f, 0.3f, 0.33f}, {0.25f, 0.26f, 0.3f}, {0.36f, 0.35f, 0.37f}, {0.22f, 0.22f, 0.26f}}},
    {0.2f, 0.22f, 0.24f},  {0.95f, 0.5f, 0.12f}};

}  // namespace

Json bigJumpScene() {
    Layout l;
    stageParts(l, "STAGE 6  BIG JUMP");
    l.wallHeights(12, 28);

    l.cursor().position = {0, 0, -6};
    // The kickers want the whole run-up flat out.
    l.marker(90);
    l.pennants(10, 5.0f);
    l.flagPole(3, -5.6f, 3);
    l.grassAlong(40, 2);
    l.road(40, 0);
    const float gaps[] = {11, 12.5f, 14};
    for (int i = 0; i < 3; ++i) {
        jumpBoard(l, -12, 5.2f, kBasalt);
        l.road(8, 13);
        l.gap(gaps[i]);
        l.cursor().position[1] -= 0.6f;
        l.flagPole(4, -5.6f, i);
        l.flagPole(4, 5.6f, i);
        boulders(l, i == 0 ? 6 : 20, i % 2 ? 4.6f : -4.6f, kBasalt, 10 + static_cast<unsigned>(i));
        if (i == 0) {
            // The gorge bends between the first two jumps: the bike has to be straight again and
            // back at full speed before the next kicker.
            l.road(6, 0);
            l.curve(4, 5, -5);
            l.road(26, 0);
        } else {
            l.road(36, 0);
        }
    }
    l.riverside(28);
    l.pennants(4, 5.4f);
    l.marker(40);
    return dressed(finish(l, 14, 70), kBasalt, 27);
}

}  // namespace stagegen
