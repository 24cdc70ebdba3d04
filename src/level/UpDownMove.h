#pragma once
// A lift: moves its object up and down at 1.5 units per second, once per rendered frame. A stroke
// ends in the frame whose step would take it past `move_length`; that frame already moves the
// other way and its step is not counted, so later strokes run one step longer than the first.

#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class UpDownMove : public Behaviour {
public:
    static constexpr float kSpeed = 1.5f;  // units per second

    float move_length = 5;  // units per stroke
    bool moveup = true;
    float acc_length = 0;

    void Update() override;
};

}  // namespace gorge
