/*
 * Adds up the distance moved and reverses direction when it exceeds the stroke length.
 */
#include "level/UpDownMove.h"

#include "platform/time.h"

namespace gorge {

void UpDownMove::Update() {
    float step = Time::deltaTime() * kSpeed;
    acc_length += step;
    if (acc_length > move_length) {
        // The scene can preset this count: starting at 2 with a move_length of 5 shortens the
        // first stroke to about 3 units.
        acc_length = 0;
        moveup = !moveup;
    }
    Vector3 p = transform().position();
    p.y += moveup ? step : -step;
    transform().setPosition(p);
}

GORGE_COMPONENT(UpDownMove) {
    t.Field("move_length", &UpDownMove::move_length);
    t.Field("moveup", &UpDownMove::moveup);
    t.Field("acc_length", &UpDownMove::acc_length);
}

}  // namespace gorge
