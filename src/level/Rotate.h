#pragma once
// Spins its object steadily about one of its own axes, in every physics step. The axis name is
// compared exactly: "x", "y" or "z" in lower case; anything else does not turn.

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class Rotate : public Behaviour {
public:
    float speed = 0;  // degrees per second
    std::string axis;

    void FixedUpdate() override;
};

}  // namespace gorge
