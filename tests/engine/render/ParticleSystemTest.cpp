/*
 * Drives a particle emitter and checks how many particles live, how they move and fade, and when
 * emission ends. Time passes either by hand through Simulate, for exact steps, or through the
 * world's frames, where the time scale counts as well. Each test takes an inactive emitter from
 * the fixture, sets its fields and only then activates it. Emission then starts from Play, Emit or
 * playOnAwake.
 */
#include <gtest/gtest.h>

#include "platform/limits.h"
#include "platform/particles.h"
#include "platform/time.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

class Particles : public test::HeadlessWorld {
protected:
    // The object comes back still inactive, so the caller must activate it once its fields are
    // set. The fixed seed makes the random spread repeat from run to run.
    ParticleSystem& emitter(bool playOnAwake = false) {
        GameObject& go = GameObject::Create("fx");
        go.setActive(false);  // set fields before Awake
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        ps.randomSeed = 42;
        return ps;
    }
};

TEST_F(Particles, BurstRateLifetimeAndStop) {
    ParticleSystem& ps = emitter();
    ps.burstCount = 25;
    ps.rateOverTime = 50;
    ps.startLifetime = 1.0f;  // each lives 0.8 .. 1.2 s
    ps.gameObject().setActive(true);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 25);
    ps.Simulate(0.5f);
    // The burst of 25 plus 0.5 s at 50 a second; the shortest life is 0.8 s, so none has died yet.
    EXPECT_EQ(ps.particleCount(), 50);
    ps.Stop();
    ps.Simulate(0.5f);
    EXPECT_GT(ps.particleCount(), 0);  // no new ones; the old ones live out their lives
    EXPECT_LT(ps.particleCount(), 50);
    // Now 2 s in: the last particle was born by 0.5 s and is at least 1.5 s old, past the longest
    // life of 1.2 s.
    ps.Simulate(1.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(Particles, FlyAlongForwardFallWithGravityAndFadeOverLife) {
    ParticleSystem& ps = emitter();
    ps.spreadAngle = 0;
    ps.startSpeed = 4;
    ps.gravityModifier = 1;
    ps.startLifetime = 10;
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {0, 0, 1, 0};
    ps.startSize = 1;
    ps.endSize = 0;
    ps.transform().setRotation(Quaternion::Euler(0, 90, 0));  // forward = +x
    ps.gameObject().setActive(true);
    ps.Emit(1);
    ps.Simulate(0.5f);
    const Particle& p = ps.particles().at(0);
    EXPECT_GT(p.position.x, 1.4f);               // 0.5 s at 3..5 m/s
    EXPECT_NEAR(p.position.z, 0, 1e-4f);
    // Exactly 4.905 m/s after half a second; the bound leaves a little room.
    EXPECT_LT(p.velocity.y, -4.8f);              // 0.5 s of 9.81 m/s^2
    float life = p.age / p.lifetime;
    EXPECT_NEAR(ps.ColorOf(p).a, 1 - life, 1e-4f);
    EXPECT_NEAR(ps.SizeOf(p), 1 - life, 1e-4f);

    // World space: moving the emitter leaves a live particle on its own path.
    ps.transform().setPosition({0, 0, 10});
    ps.Simulate(0.1f);
    EXPECT_NEAR(ps.particles().at(0).position.z, 0, 1e-4f);
}

TEST_F(Particles, WithoutLoopEmissionEndsAfterItsDuration) {
    ParticleSystem& ps = emitter();
    ps.loop = false;
    ps.duration = 1.0f;
    ps.rateOverTime = 10;
    // Far longer than the 1.5 s simulated, so no death can hide a late emission in the count.
    ps.startLifetime = 5;
    ps.gameObject().setActive(true);
    ps.Play();
    for (int i = 0; i < 10; ++i) ps.Simulate(0.1f);
    int atEnd = ps.particleCount();
    EXPECT_NEAR(atEnd, 10, 1);
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), atEnd);
    EXPECT_FALSE(ps.isEmitting());
}

TEST_F(Particles, PlayOnAwakeEmitsInFramesAndAPauseHoldsThem) {
    ParticleSystem& ps = emitter(true);
    ps.rateOverTime = 20;
    ps.maxParticles = 15;
    ps.gameObject().setActive(true);
    runFrames(50, 0.02f);  // one second
    // 20 a second for one second would make 20 without the cap.
    EXPECT_EQ(ps.particleCount(), 15);  // capped
    Time::setTimeScale(0);
    auto before = ps.particles().front().position;
    runFrames(5, 0.02f);
    EXPECT_EQ(ps.particles().front().position, before);
    Time::setTimeScale(1);
}

// A scene asked for 2^31 particles at 1e8 a second and got 2.4 GB; asking too much now gets the
// limit and one error naming the emitter.
TEST_F(Particles, RequestsBeyondTheLimitsAreClampedWithOneError) {
    struct Case {
        const char* name;
        int maxParticles;
        float rate;
        int expectedAfterOneSecond;
        // How many errors the ten steps together may add, not each step.
        size_t errors;
    };
    const int cap = Limits::kMaxParticlesPerSystem;
    const Case cases[] = {
        {"too many particles", 2147483647, 1e8f, cap, 1},
        {"rate too high", cap, 1e30f, cap, 1},
        {"rate not a number", 100, NAN, 0, 0},
        {"within the limits", 500, 400, 400, 0},
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = emitter();
        ps.maxParticles = c.maxParticles;
        ps.rateOverTime = c.rate;
        ps.startLifetime = 100;
        ps.gameObject().setActive(true);
        ps.Play();
        // Taken anew for each case, because errors pile up over the loop.
        size_t before = errors().size();
        for (int i = 0; i < 10; ++i) ps.Simulate(0.1f);
        EXPECT_NEAR(ps.particleCount(), c.expectedAfterOneSecond, 2) << c.name;
        EXPECT_EQ(errors().size(), before + c.errors) << c.name;
        // The emitter is destroyed and a frame run before the next case makes its own.
        Object::Destroy(&ps.gameObject());
        runFrames(1);
    }
}

}  // namespace
}  // namespace gorge
