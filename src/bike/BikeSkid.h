#pragma once
// Tyre marks: one decal per physics step under a sliding rear wheel (full size) or a fully
// braked front wheel (smaller), each turned to point back at the previous one so that they join
// into a trail.

#include "bike/BikeController.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace gorge {

class BikeSkid : public Behaviour {
public:
    Ref<BikeController> linkToBike;
    Ref<Transform> skidMarkDecal;  // the template; its copies carry SkidMarksDestr
    WheelHit hit;
    Vector3 skidMarkPos;
    Quaternion rotationToLastSkidmark{0, 0, 0, 0};
    Vector3 lastSkidMarkPos;  // zero: no mark yet
    Vector3 relativePos;

    void Start() override;
    void FixedUpdate() override;

private:
    void placeMark(float scale);
};

}  // namespace gorge
