/*
 * One trigger entry can start two separate timers: the splash, counted in FixedUpdate, and the
 * coroutine that opens the failure popup. Each entry restarts the splash, while latch lets the
 * popup be scheduled once per trigger.
 */
#include "stage/WaterBurstTrigger.h"

#include "sound/SoundManagerScript.h"
#include "stage/Emission.h"
#include "stage/ResultPopup.h"

namespace gorge {

GORGE_COMPONENT(WaterBurstTrigger) {
    t.Field("waterBurst", &WaterBurstTrigger::waterBurst);
    t.Field("endPopupPanel", &WaterBurstTrigger::endPopupPanel);
    t.Field("collision_fire", &WaterBurstTrigger::collision_fire);
    t.Field("burstDuration", &WaterBurstTrigger::burstDuration);
    t.Field("check_time", &WaterBurstTrigger::check_time);
    t.Field("latch", &WaterBurstTrigger::latch);
}

void WaterBurstTrigger::Start() {
    endPopupPanel = ResultPopup::FindAndHide();
    latch = true;
}

void WaterBurstTrigger::OnTriggerEnter(Collider& other) {
    // Only the body loses the stage: a wheel dipping in just splashes.
    if (other.gameObject().name() == "coll_bike_body2" && latch) {
        // Cleared before the wait begins, so the body entering again within that second schedules
        // no second popup.
        latch = false;
        StartCoroutine(openFailurePopup());
    }
    SoundManagerScript::Current().playWaterBurst();
    // With a duration of 2.3, entries at 0 and 1 second keep the splash going until about 3.3, at
    // the later entry's position.
    check_time = 0;
    collision_fire = true;
    waterBurst->transform().setPosition(other.transform().position());
    Emission::Set(*waterBurst, true);
}

void WaterBurstTrigger::FixedUpdate() {
    if (!collision_fire) return;
    check_time += Time::fixedDeltaTime();
    if (check_time >= burstDuration) {
        collision_fire = false;
        Emission::Set(*waterBurst, false);
    }
}

Routine WaterBurstTrigger::openFailurePopup() {
    // Scaled time: a pause holds the wait.
    co_await WaitForSeconds{1.0f};
    endPopupPanel->setActive(true);
    ResultPopup::SetFailureForm();
}

}  // namespace gorge
