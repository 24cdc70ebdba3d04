#pragma once
// A fixed camera that turns to watch a target; it never moves.

#include "platform/engine.h"
#include "platform/render.h"

namespace gorge {

class followCamera : public Behaviour {
public:
    Ref<Camera> mainCamera;
    Ref<GameObject> target;

    void LateUpdate() override;
};

}  // namespace gorge
