#pragma once
// Wind on the stage's decoration: flags, grass and banners rock about their own origin, each on
// its own rhythm, with slow gusts on top. Pure decoration; nothing else reads it.

#include "platform/math.h"
#include "platform/object.h"

namespace gorge {

class WindSway final : public Behaviour {
public:
    Vector3 axis{0, 0, 1};      // local axis the object rocks about
    float amplitude = 8.0f;     // degrees either side
    float frequency = 0.8f;     // sways per second
    float phase = 0.0f;         // seconds, so neighbours don't move in step
    float gust = 0.5f;          // extra sway of the gusts, as a fraction of the amplitude

    void Start() override;
    void Update() override;

    // The sway angle in degrees at game time `t`.
    float AngleAt(float t) const;

private:
    Quaternion rest_;
};

}  // namespace gorge
