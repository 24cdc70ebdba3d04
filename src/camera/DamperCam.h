#pragma once
// The chase camera: eases its camera towards an anchor on the bike once per frame (a first-order
// lag, `speed` per second) and turns it to look at a target on the bike, always level.
//
// Scene author: `destCameraPosition` is a node behind and above the bike, `lookTarget` a node on
// it; without `thisCamera` the component does nothing. It keeps moving its camera while another
// camera renders, so switching back shows no jump.

#include "platform/engine.h"
#include "platform/render.h"

namespace gorge {

class DamperCam : public Behaviour {
public:
    Ref<Transform> lookTarget;
    Ref<Transform> destCameraPosition;
    float speed = 1.5f;  // share of the remaining distance per second
    Ref<Camera> thisCamera;
    bool isDamping = true;  // false: sit on the anchor

    void Start() override;
    void LateUpdate() override;
};

}  // namespace gorge
