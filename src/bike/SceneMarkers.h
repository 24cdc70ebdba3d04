#pragma once
// Components that bike scenes carry as markers and settings; nothing runs in them.

#include "platform/engine.h"
#include "platform/physics.h"

namespace gorge {

class dust : public Behaviour {};

class carScript : public Behaviour {
public:
    Ref<WheelCollider> wheelRR;
    Ref<WheelCollider> wheelRL;
    int enginePower = 0;
    bool go = false;
};

}  // namespace gorge
