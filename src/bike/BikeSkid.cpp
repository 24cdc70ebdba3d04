#include "bike/BikeSkid.h"

namespace gorge {

GORGE_COMPONENT(BikeSkid) {
    t.Field("linkToBike", &BikeSkid::linkToBike);
    t.Field("skidMarkDecal", &BikeSkid::skidMarkDecal);
    t.Field("skidMarkPos", &BikeSkid::skidMarkPos);
    t.Field("rotationToLastSkidmark", &BikeSkid::rotationToLastSkidmark);
    t.Field("lastSkidMarkPos", &BikeSkid::lastSkidMarkPos);
    t.Field("relativePos", &BikeSkid::relativePos);
}

namespace {
constexpr float kSlideStiffness = 0.5f;
constexpr float kSkidKmh = 1;
constexpr float kAboveGround = 0.02f;  // metres: keeps the mark out of the ground's surface
}  // namespace

void BikeSkid::Start() { linkToBike = GetComponent<BikeController>(); }

void BikeSkid::FixedUpdate() {
    BikeController& bike = *linkToBike;
    if (bike.coll_rearWheel->sidewaysFriction.stiffness < kSlideStiffness && bike.bikeSpeed > kSkidKmh &&
        bike.coll_rearWheel->GetGroundHit(hit))
        placeMark(1);
    if (bike.coll_frontWheel->brakeTorque >= bike.frontBrakePower && bike.bikeSpeed > kSkidKmh &&
        bike.coll_frontWheel->GetGroundHit(hit))
        placeMark(0.6f);
}

void BikeSkid::placeMark(float scale) {
    skidMarkPos = hit.point + Vector3::up() * kAboveGround;
    skidMarkDecal->setLocalScale({scale, scale, scale});
    // The first contact only starts the trail; a mark needs a previous one to point at.
    if (lastSkidMarkPos != Vector3::zero()) {
        relativePos = lastSkidMarkPos - skidMarkPos;
        rotationToLastSkidmark = Quaternion::LookRotation(relativePos, Vector3::up());
        GameObject& mark = GameObject::Instantiate(skidMarkDecal->gameObject(), skidMarkPos, rotationToLastSkidmark);
        // The template waits switched off in the bike's prefab, so it neither shows nor fades.
        if (!mark.activeSelf()) mark.setActive(true);
    }
    lastSkidMarkPos = skidMarkPos;
}

}  // namespace gorge
