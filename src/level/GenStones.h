#pragma once
// Scatters 5000 copies of a stone template at start-up, at random spots over a wide area at one
// fixed height, as top-level objects with no rotation. The copies get whatever the template
// carries (its mesh, and physics only if it has some).

#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class GenStones : public Behaviour {
public:
    static constexpr int kCount = 5000;
    static constexpr float kMinX = -12931, kMaxX = 16647;
    static constexpr float kMinZ = -18820, kMaxZ = 17751;
    static constexpr float kHeight = 5412.46f;

    Ref<GameObject> origin;  // the stone template

    void Start() override;
};

}  // namespace gorge
