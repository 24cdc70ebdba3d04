#pragma once
// Raises a water object by 0.5 units per second of physics time, without limit, for as long as
// the stage runs. Put it on any object and point `waterObj` at the stage's water.

#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class WaterUp : public Behaviour {
public:
    static constexpr float kRiseSpeed = 0.5f;  // units per second

    Ref<GameObject> waterObj;

    void FixedUpdate() override;
};

}  // namespace gorge
