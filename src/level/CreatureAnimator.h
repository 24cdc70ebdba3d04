#pragma once
// The creatures' animation controller as their scripts use it: named bool parameters ("isRun",
// "isAttack") and a default motion to play. Poses are made in code on the model's named parts
// (legs "leg_fl", "leg_fr", "leg_bl", "leg_br", "head", "tail", "jaw"): idle breathing, a run
// cycle, an attack lunge with the jaw open; a "swim" style sways the whole body and tail.
// It stands in for the engine animator until the creatures get clips; the scripts only call
// SetBool, GetBool and Play, so they do not change when it is swapped.

#include <map>
#include <string>

#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

class CreatureAnimator : public Behaviour {
public:
    std::string style = "walk";  // "walk" (four legs) or "swim"
    float cycleRate = 1;         // motion cycles per second at speed 1
    bool playAutomatically = false;

    void Start() override;
    void Update() override;

    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter) const;
    // Starts the default motion (the swim or the idle cycle).
    void Play();
    bool isPlaying() const { return playing_; }

private:
    void pose(const std::string& part, Vector3 euler);
    std::map<std::string, bool> bools_;
    std::map<std::string, Quaternion> rest_;
    float phase_ = 0;
    float attackBlend_ = 0;
    float runBlend_ = 0;
    bool playing_ = false;
};

}  // namespace gorge
