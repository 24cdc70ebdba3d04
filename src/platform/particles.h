#pragma once
// Particle emitters: world-space billboards that spawn at the emitter, fly, fall and fade.
//
// The simulation runs in the frame update on game time, so it pauses with a time scale of 0 and
// runs headless too (tests can count particles); only drawing needs a renderer.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace gorge {

struct Particle {
    Vector3 position;   // world space
    Vector3 velocity;   // metres per second
    float age = 0;      // seconds
    float lifetime = 1;
};

class ParticleSystem final : public Behaviour {
public:
    bool playOnAwake = true;
    bool loop = true;               // false: emits for `duration` seconds, then stops emitting
    float duration = 5.0f;          // seconds of emission per play when not looping
    float rateOverTime = 10.0f;     // particles per second while emitting
    int burstCount = 0;             // particles emitted at once each time Play() starts
    float startLifetime = 2.0f;     // seconds
    float startSpeed = 3.0f;        // metres per second, along the emitter's forward axis
    float spreadAngle = 25.0f;      // degrees of the emission cone around forward
    float startSize = 0.3f;         // metres
    float endSize = 0.1f;           // size at the end of life (linear over life)
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};     // colour over life: startColor fades to this
    float gravityModifier = 0.0f;   // multiples of 9.81 m/s^2 pulling down
    int maxParticles = 1000;
    bool additive = false;          // glowing sparks add light instead of covering
    int randomSeed = 0;             // 0 = a different sequence per emitter

    ParticleSystem();
    ~ParticleSystem() override;

    void Play();                    // starts emitting (and fires the burst)
    void Stop();                    // stops emitting; live particles finish their lives
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return emitting_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Awake() override;
    void Update() override;

    // Advances by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);

private:
    float nextRandom();
    // maxParticles and rateOverTime within the engine's limits (platform/limits.h), logged once.
    int particleCap();
    float emissionRate();
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitAccumulator_ = 0;
    float playTime_ = 0;
    uint32_t rng_ = 0;
    bool limitLogged_ = false;
};

}  // namespace gorge
