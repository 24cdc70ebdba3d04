/*
 * Simulates particles on the CPU: each step moves and ages the live ones, drops the expired and
 * then emits new ones at the set rate. Play resets the clock and fires the burst, and Update feeds
 * the frame's time step to Simulate. One generator state serves all random draws, so their order
 * in Emit shapes the result for a given seed. Size and colour are derived from a particle's age on
 * request.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/LiveComponents.h"
#include "platform/limits.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/reflect.h"
#include "platform/time.h"

namespace gorge {

ParticleSystem::ParticleSystem() { liveComponents<ParticleSystem>().Add(*this); }

ParticleSystem::~ParticleSystem() { liveComponents<ParticleSystem>().Remove(*this); }

float ParticleSystem::nextRandom() {
    // xorshift32: cheap, and repeatable for a given seed.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits fit a float exactly, giving a value from 0 to 1, both ends included.
    return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::Awake() {
    // Seeding must come before Play, whose burst already draws random numbers. With no seed set,
    // the instance id is scrambled to give systems different sequences.
    rng_ = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : static_cast<uint32_t>(instanceId() * 2654435761u + 1);
    // Xorshift maps zero to zero, so a zero state would never change.
    if (rng_ == 0) rng_ = 1;
    if (playOnAwake) Play();
}

// Living particles stay; calling this again restarts the duration and fires another burst.
void ParticleSystem::Play() {
    emitting_ = true;
    playTime_ = 0;
    emitAccumulator_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

// Ends emission only: Simulate still moves and ages the particles already out.
void ParticleSystem::Stop() { emitting_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

int ParticleSystem::particleCap() {
    // The flag, shared with emissionRate, keeps the message from repeating every frame.
    if (maxParticles > Limits::kMaxParticlesPerSystem && !limitLogged_) {
        limitLogged_ = true;
        Log::Error("Particles", "ParticleSystem on '" + name() + "': maxParticles " + std::to_string(maxParticles) +
                                    " is above the limit of " + std::to_string(Limits::kMaxParticlesPerSystem) +
                                    "; the limit applies");
    }
    return std::clamp(maxParticles, 0, Limits::kMaxParticlesPerSystem);
}

float ParticleSystem::emissionRate() {
    if (rateOverTime > Limits::kMaxEmissionRate && !limitLogged_) {
        limitLogged_ = true;
        Log::Error("Particles", "ParticleSystem on '" + name() + "': rateOverTime " + std::to_string(rateOverTime) +
                                    " is above the limit of " + std::to_string(int(Limits::kMaxEmissionRate)) +
                                    " per second; the limit applies");
    }
    return rateOverTime > 0 ? std::min(rateOverTime, Limits::kMaxEmissionRate) : 0.0f;  // NaN emits nothing
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform().position();
    Quaternion rot = transform().rotation();
    // At 90 degrees the cosine below is drawn between 0 and 1, a half sphere; at 180 it covers the
    // full sphere.
    float spread = std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad;
    const int cap = particleCap();
    // Particles beyond the cap are dropped, not queued for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) {
        // A direction inside the cone around forward, spread evenly over its solid angle.
        float cosT = 1 - nextRandom() * (1 - std::cos(spread));
        // Rounding could push the difference just below zero, and its root would be NaN.
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        float phi = nextRandom() * 2 * kPi;
        Vector3 dir{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
        Particle p;
        p.position = origin;
        // Speed varies by a quarter either way: a startSpeed of 4 gives 3 to 5.
        p.velocity = rot * dir * (startSpeed * (0.75f + 0.5f * nextRandom()));
        // The floor keeps SizeOf and ColorOf from dividing by zero.
        p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * nextRandom()));
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    // A stopped clock neither ages particles nor emits any.
    if (dt <= 0) return;
    Vector3 g{0, -9.81f * gravityModifier, 0};
    for (Particle& p : particles_) {
        // Velocity is updated first and the new value moves the particle; swapping the two lines
        // would change the paths.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    // Expired particles go before emission, which frees their places under the cap for new ones.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_) return;
    playTime_ += dt;
    // The duration counts only when not looping; particles already out live on to their own end.
    if (!loop && playTime_ >= duration) {
        emitting_ = false;
        return;
    }
    // Never more than fit: a long step must not turn into a float too large for an int.
    emitAccumulator_ = std::min(emitAccumulator_ + emissionRate() * dt, float(Limits::kMaxParticlesPerSystem));
    // The whole part is emitted and the fraction carried over: 30 per second at 1/60 s adds 0.5 a
    // step, so one particle every second step.
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    Emit(n);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

GORGE_COMPONENT(ParticleSystem) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("burstCount", &ParticleSystem::burstCount);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("spreadAngle", &ParticleSystem::spreadAngle);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("endSize", &ParticleSystem::endSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("additive", &ParticleSystem::additive);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Emit", &ParticleSystem::Emit);
}

}  // namespace gorge
