#include "bike/BikeAudio.h"

#include <cmath>

#include "platform/input.h"
#include "platform/physics.h"
#include "sound/SoundManagerScript.h"

namespace gorge {

GORGE_COMPONENT(BikeAudio) {
    t.field("linkToBike", &BikeAudio::linkToBike);
    t.field("lastGear", &BikeAudio::lastGear);
    t.field("highRPMAudio", &BikeAudio::highRPMAudio);
    t.field("skidSound", &BikeAudio::skidSound);
    t.field("engineStartSound", &BikeAudio::engineStartSound);
    t.field("gearingSound", &BikeAudio::gearingSound);
    t.field("IdleRPM", &BikeAudio::IdleRPM);
    t.field("highRPM", &BikeAudio::highRPM);
    t.field("skid", &BikeAudio::skid);
    t.field("isSkidingFront", &BikeAudio::isSkidingFront);
    t.field("isSkidingRear", &BikeAudio::isSkidingRear);
    t.field("engineSource", &BikeAudio::engineSource);
}

namespace {
constexpr float kSlideStiffness = 0.5f;  // rear grip below this is a slide
constexpr float kSkidKmh = 1;            // at or below this nothing skids
}  // namespace

float BikeAudio::volume() { return SoundManagerScript::getVolume(); }

void BikeAudio::Start() {
    AudioSource& high = gameObject().addComponent<AudioSource>();
    high.loop = true;
    high.playOnAwake = false;
    high.clip = highRPM;
    high.pitch = 0;
    high.volume = volume() * 0;
    highRPMAudio = high;

    AudioSource& skidding = gameObject().addComponent<AudioSource>();
    skidding.loop = false;
    skidding.playOnAwake = false;
    skidding.clip = skid;
    skidding.pitch = 1;
    skidding.volume = volume();
    skidSound = skidding;

    linkToBike = getComponent<BikeController>();
    engineSource = getComponent<AudioSource>();
    engineSource->volume = volume();
    engineSource->PlayOneShot(engineStartSound);
    StartCoroutine(playEngineWorkSound());
    lastGear = linkToBike->CurrentGear;
}

Routine BikeAudio::playEngineWorkSound() {
    co_await WaitForSeconds{1};
    engineSource->clip = IdleRPM;
    engineSource->Play();
    highRPMAudio->Play();
}

void BikeAudio::Update() {
    BikeController& bike = *linkToBike;
    const float r = std::fabs(bike.EngineRPM / bike.MaxEngineRPM);
    engineSource->pitch = 1 + r;
    engineSource->volume = (1 - r) * volume();
    highRPMAudio->pitch = r;
    highRPMAudio->volume = r * volume();

    if (Input::GetKey("R")) {
        engineSource->Stop();
        engineSource->pitch = 1;
        engineSource->volume = volume();
        engineSource->PlayOneShot(engineStartSound);
        StartCoroutine(playEngineWorkSound());
    }

    if (bike.CurrentGear != lastGear) {
        engineSource->volume = volume();
        engineSource->PlayOneShot(gearingSound);
        lastGear = bike.CurrentGear;
    }

    rearSkid();
    frontSkid();
}

void BikeAudio::rearSkid() {
    const BikeController& bike = *linkToBike;
    const float stiffness = bike.coll_rearWheel->sidewaysFriction.stiffness;
    if (stiffness < kSlideStiffness && !isSkidingRear && bike.bikeSpeed > kSkidKmh) {
        skidSound->Play();
        isSkidingRear = true;
    } else if ((stiffness >= kSlideStiffness && isSkidingRear) || bike.bikeSpeed <= kSkidKmh) {
        skidSound->Stop();
        isSkidingRear = false;
    }
}

void BikeAudio::frontSkid() {
    const BikeController& bike = *linkToBike;
    const float torque = bike.coll_frontWheel->brakeTorque;
    if (torque >= bike.frontBrakePower && !isSkidingFront && bike.bikeSpeed > kSkidKmh) {
        skidSound->Play();
        isSkidingFront = true;
    } else if ((torque < bike.frontBrakePower && isSkidingFront) || bike.bikeSpeed <= kSkidKmh) {
        skidSound->Stop();
        isSkidingFront = false;
    }
}

}  // namespace gorge
