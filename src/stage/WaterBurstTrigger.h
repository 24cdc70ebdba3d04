#pragma once
// Water: anything falling in splashes; the bike's body ("coll_bike_body2") falling in loses the
// stage, and one second of game time later the result popup opens in its failure form. Several
// water triggers in one stage each work on their own.
//
// Scene author: put it on a trigger volume and set `waterBurst` to a splash particle system (not
// playing on awake); it is moved to each entry point. Needs "mobileControls/PopupPanelWrapper"
// (see ResultPopup.h) and a SoundManagerScript.

#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/physics.h"

namespace gorge {

class WaterBurstTrigger : public Behaviour {
public:
    Ref<ParticleSystem> waterBurst;
    Ref<GameObject> endPopupPanel;
    bool collision_fire = false;  // a splash is running
    float burstDuration = 2.3f;   // seconds a splash emits after the latest entry
    float check_time = 0;         // seconds since the latest entry
    bool latch = true;            // the failure popup is not scheduled yet

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine openFailurePopup();
};

}  // namespace gorge
