#pragma once
// A decorative shark: plays its animation's default clip from start-up, and nothing else. Its
// Animator's controller has the one looping swim state.

#include "platform/animation.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class playShark : public Behaviour {
public:
    Ref<Animator> anim;

    void Start() override;
    void Update() override {}
};

}  // namespace gorge
