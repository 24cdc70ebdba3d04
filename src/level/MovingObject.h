#pragma once
// A platform that carries the bike: each check casts a ray 3.5 units straight down from the bike
// (the object tagged "Player"); a hit on this object or one of its direct children makes the bike
// a child of the platform, a ray that hits nothing lets it go again. Attaching and letting go also
// switch from the stage's regular camera to the damped chase camera and back, when both are set.
// A hit on anything else changes nothing. The plain component does not move: other scripts or
// JinjaMove do.
//
// Scene fields: MSCamera, DamperCamera (cameras, optional), moving_terrain_layermask (the layers
// that count as ground for the ray).

#include <cstdint>

#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class Camera;

enum CAMMODE : int32_t { MSCAMERAMODE = 0, DAMPERMODE = 1 };

class MovingObject : public Behaviour {
public:
    // Longest drop from the bike's origin to the platform that still counts as standing on it.
    static constexpr float kCarryRayLength = 3.5f;

    Ref<GameObject> player;
    Ref<Camera> MSCamera;
    Ref<Camera> DamperCamera;
    CAMMODE cammode = MSCAMERAMODE;
    LayerMask moving_terrain_layermask;

    void Start() override { Init(); }
    void LateUpdate() override { MovingUpdate(); }

    void Init();
    // The carry check.
    void MovingUpdate();

private:
    bool camerasSet() const;
    // Turns the damped camera on (and the regular one off), or the other way round.
    void showCamera(CAMMODE mode);
};

}  // namespace gorge
