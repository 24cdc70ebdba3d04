#pragma once
// The stage's master volume and its two one-shot effects. One per stage scene; at start-up it
// reads the stored volume into `currVolume`, which the bike's sounds read every frame, and becomes
// `instance`, through which the goal and the water play their effects.
//
// Scene author: set `waterBurst` and `fireCracker` to clips ("sounds/water_splash.wav",
// "sounds/firecracker.wav"); the manager adds its own two audio sources.

#include "platform/audio.h"
#include "platform/engine.h"

namespace gorge {

class SoundManagerScript : public Behaviour {
public:
    // The manager that started last; empty before the first stage starts.
    static inline Ref<SoundManagerScript> instance;
    // The master volume, 0..1, for every game sound; survives scene loads.
    static inline float currVolume = 1.0f;

    AssetPath waterBurst;
    AssetPath fireCracker;
    Ref<AudioSource> waterBurstSound;   // made at start-up, not looping
    Ref<AudioSource> fireCrackerSound;

    // `instance`, or a null-reference error saying the stage has no started manager.
    static SoundManagerScript& Current();

    static float getVolume() { return currVolume; }
    // Effects already playing keep their volume; the next ones use the new one.
    static void setVolume(float val) { currVolume = val; }

    void Start() override;
    // Each restarts its clip if it is still playing; the two can overlap.
    void playWaterBurst();
    void playFireCracker();

private:
    Ref<AudioSource> makeSource();
    void play(AudioSource& source, const AssetPath& clip);
};

}  // namespace gorge
