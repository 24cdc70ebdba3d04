/*
 * Drives three audio sources from the state of the BikeController. Start adds two sources, looks
 * up the bike and the source it carries, and launches the coroutine that begins the loops; Update
 * dereferences all of these, so Start must come first. Update turns the revolutions into one ratio
 * for both loops, then checks the gear and each wheel. The wheel checks share one skid source but
 * keep separate flags.
 */
#include "bike/BikeAudio.h"

#include <cmath>

#include "platform/input.h"
#include "platform/physics.h"
#include "sound/SoundManagerScript.h"

namespace gorge {

GORGE_COMPONENT(BikeAudio) {
    t.Field("linkToBike", &BikeAudio::linkToBike);
    t.Field("lastGear", &BikeAudio::lastGear);
    t.Field("highRPMAudio", &BikeAudio::highRPMAudio);
    t.Field("skidSound", &BikeAudio::skidSound);
    t.Field("engineStartSound", &BikeAudio::engineStartSound);
    t.Field("gearingSound", &BikeAudio::gearingSound);
    t.Field("IdleRPM", &BikeAudio::IdleRPM);
    t.Field("highRPM", &BikeAudio::highRPM);
    t.Field("skid", &BikeAudio::skid);
    t.Field("isSkidingFront", &BikeAudio::isSkidingFront);
    t.Field("isSkidingRear", &BikeAudio::isSkidingRear);
    t.Field("engineSource", &BikeAudio::engineSource);
}

namespace {
constexpr float kSlideStiffness = 0.5f;  // rear grip below this is a slide
constexpr float kSkidKmh = 1;            // at or below this nothing skids
}  // namespace

float BikeAudio::volume() { return SoundManagerScript::getVolume(); }

void BikeAudio::Start() {
    AudioSource& high = gameObject().AddComponent<AudioSource>();
    high.loop = true;
    high.playOnAwake = false;
    high.clip = highRPM;
    high.pitch = 0;
    high.volume = volume() * 0;
    highRPMAudio = high;

    AudioSource& skidding = gameObject().AddComponent<AudioSource>();
    skidding.loop = false;
    skidding.playOnAwake = false;
    skidding.clip = skid;
    skidding.pitch = 1;
    skidding.volume = volume();
    skidSound = skidding;

    linkToBike = GetComponent<BikeController>();
    engineSource = GetComponent<AudioSource>();
    engineSource->volume = volume();
    engineSource->PlayOneShot(engineStartSound);
    StartCoroutine(playEngineWorkSound());
    // Matches the bike's gear now, so the first Update does not take it for a gear change.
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
    // The ratio drops the sign of a wheel rolling backwards. At 3000 of 6000 rpm r is 0.5: idle
    // pitch 1.5, high-rev pitch 0.5, each at half the master volume.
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
        // The fade above left only (1 - r) of the master volume, a tenth at r = 0.9.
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
    // Holding the rear brake at a steady 50 km/h lowers stiffness by 0.02 a step, so a slide
    // starts after about 25 steps. The flag keeps Play from restarting the clip every frame.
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
    // The brake sets this torque to -Vertical * frontBrakePower, so -0.9 stays below the limit and
    // -1 reaches it.
    if (torque >= bike.frontBrakePower && !isSkidingFront && bike.bikeSpeed > kSkidKmh) {
        skidSound->Play();
        isSkidingFront = true;
    } else if ((torque < bike.frontBrakePower && isSkidingFront) || bike.bikeSpeed <= kSkidKmh) {
        skidSound->Stop();
        isSkidingFront = false;
    }
}

}  // namespace gorge
