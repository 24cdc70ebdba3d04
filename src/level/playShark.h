#pragma once
// A decorative shark: plays its animation's default motion from start-up, and nothing else.

#include "level/CreatureAnimator.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class playShark : public Behaviour {
public:
    Ref<CreatureAnimator> anim;

    void Start() override;
    void Update() override {}
};

}  // namespace gorge
