#pragma once
// The engine and tyre sounds of the bike. After the start clip, two loops (idle and high revs)
// cross-fade and re-pitch with the engine's revolutions every frame; a gear change plays its clunk
// once; one skid source sounds while the rear wheel slides or the front brake is fully on. Every
// volume is scaled by the game's master volume.

#include "bike/BikeController.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace gorge {

class BikeAudio : public Behaviour {
public:
    Ref<BikeController> linkToBike;
    int lastGear = 0;
    Ref<AudioSource> highRPMAudio;
    Ref<AudioSource> skidSound;
    AssetPath engineStartSound;
    AssetPath gearingSound;
    AssetPath IdleRPM;
    AssetPath highRPM;
    AssetPath skid;
    bool isSkidingFront = false;
    bool isSkidingRear = false;
    Ref<AudioSource> engineSource;  // the source the bike carries; must come before the two made here

    void Start() override;
    void Update() override;
    // Waits one second of game time, then switches the engine source to the idle loop and starts
    // both loops.
    Routine playEngineWorkSound();

private:
    static float volume();
    void rearSkid();
    void frontSkid();
};

}  // namespace gorge
