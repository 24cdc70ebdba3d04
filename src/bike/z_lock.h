#pragma once
// Holds its object upright and facing world forward, whatever physics does to it.

#include "platform/engine.h"

namespace gorge {

class z_lock : public Behaviour {
public:
    void FixedUpdate() override { transform().setUp(Vector3::up()); }
};

}  // namespace gorge
