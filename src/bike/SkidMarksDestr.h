#pragma once
// One tyre mark: fades its own material a little every physics step and is removed after its
// lifetime, whatever alpha it has left.

#include "platform/engine.h"
#include "platform/render.h"

namespace gorge {

class SkidMarksDestr : public Behaviour {
public:
    int destoryThisTime = 3;  // seconds
    float alphaFade = 0.001f; // per physics step
    Color color = Color::black();
    Ref<MeshRenderer> skidMat;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace gorge
