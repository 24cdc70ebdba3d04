// Cost of the rider and the tyre marks: one animator pass with its IK, making the crash ragdoll,
// and a frame of the test ground with and without 500 live marks (compare the two in one run).

#include <benchmark/benchmark.h>

#include "bike/BikerAnim.h"
#include "bike/controlHub.h"
#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "platform/animation.h"
#include "platform/log.h"

namespace gorge {
namespace {

struct RiderGround {
    Engine engine;
    BikerAnim* rider = nullptr;

    RiderGround() {
        Log::setQuiet(true);
        RuntimeOptions options;
        options.headless = true;
        installModules(engine, options);
        if (!engine.loadSceneNow("tests/bike_testground")) return;
        rider = GameObject::Find("rigid_bike/biker")->GetComponent<BikerAnim>().getOrNull();
        for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60);
    }
    ~RiderGround() { Log::setQuiet(false); }
};

// Blending four layers onto the skeleton, the IK callback, two hands, two feet and the look-at.
void BM_RiderAnimatorWithIK(benchmark::State& state) {
    RiderGround g;
    if (!g.rider) return state.SkipWithError("the test ground did not load");
    Animator& animator = *g.rider->myAnimator;
    animator.SetFloat("lean", 0.4f);
    animator.SetFloat("moveAlong", -0.3f);
    animator.SetLayerWeight(3, 0.5f);
    for (auto _ : state) animator.Evaluate(1.0f / 60);
}
BENCHMARK(BM_RiderAnimatorWithIK)->Unit(benchmark::kMicrosecond);

// Copying the eleven-body template into the scene in the rider's pose.
void BM_CreateRagdoll(benchmark::State& state) {
    RiderGround g;
    if (!g.rider) return state.SkipWithError("the test ground did not load");
    for (auto _ : state) {
        g.rider->createRagDoll();
        state.PauseTiming();
        Object::Destroy(GameObject::Find("char_ragDoll(Clone)"));
        g.rider->ragdollLaunched = false;
        g.engine.frame(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateRagdoll)->Unit(benchmark::kMicrosecond);

// The bodies and joints join the physics world in the next step: a frame with the new ragdoll in
// it, against BM_FrameWithSkidMarks/0 for a frame without.
void BM_FrameThatBuildsTheRagdoll(benchmark::State& state) {
    RiderGround g;
    if (!g.rider) return state.SkipWithError("the test ground did not load");
    for (auto _ : state) {
        g.rider->createRagDoll();
        g.engine.frame(1.0f / 60);
        state.PauseTiming();
        Object::Destroy(GameObject::Find("char_ragDoll(Clone)"));
        g.rider->ragdollLaunched = false;
        g.engine.frame(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameThatBuildsTheRagdoll)->Unit(benchmark::kMicrosecond);

// A whole frame of the test ground with `range(0)` marks fading on the ground.
void BM_FrameWithSkidMarks(benchmark::State& state) {
    RiderGround g;
    if (!g.rider) return state.SkipWithError("the test ground did not load");
    const GameObject& mark = GameObject::Find("rigid_bike")->transform().Find("skidmark")->gameObject();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& copy = GameObject::Instantiate(mark, {float(i % 20) * 0.2f, 0.02f, float(i / 20) * 0.3f}, Quaternion::identity());
        copy.setActive(true);
    }
    for (auto _ : state) g.engine.frame(1.0f / 60);  // well inside the marks' three seconds
}
BENCHMARK(BM_FrameWithSkidMarks)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(150);

}  // namespace
}  // namespace gorge

BENCHMARK_MAIN();
