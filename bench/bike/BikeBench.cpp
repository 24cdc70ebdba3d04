// Cost of the bike: its physics-step logic alone, and the whole test ground in game seconds per
// wall second.

#include <benchmark/benchmark.h>

#include "bike/BikeController.h"
#include "bike/controlHub.h"
#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "platform/log.h"

namespace gorge {
namespace {

struct TestGround {
    Engine engine;
    BikeController* bike = nullptr;
    controlHub* hub = nullptr;

    TestGround() {
        Log::setQuiet(true);
        RuntimeOptions options;
        options.headless = true;
        installModules(engine, options);
        if (!engine.loadSceneNow("tests/bike_testground")) return;
        bike = GameObject::Find("rigid_bike")->GetComponent<BikeController>().getOrNull();
        hub = GameObject::Find("gameScenario")->GetComponent<controlHub>().getOrNull();
    }
    ~TestGround() { Log::setQuiet(false); }
};

// The controller's own work in one step (three rays, the rules, the visuals), without the physics.
void BM_BikeControllerStep(benchmark::State& state) {
    TestGround g;
    if (!g.bike) {
        state.SkipWithError("the test ground did not load");
        return;
    }
    g.hub->Vertical = 0.8f;
    g.hub->Horizontal = 0.3f;
    for (int i = 0; i < 100; ++i) g.engine.frame(0.02f);
    for (auto _ : state) g.bike->FixedUpdate();
}
BENCHMARK(BM_BikeControllerStep);

// Riding on the test ground at 60 frames per second; "game_s_per_wall_s" is how much faster than
// real time the whole scene runs (physics included).
void BM_TestGroundRide(benchmark::State& state) {
    TestGround g;
    if (!g.bike) {
        state.SkipWithError("the test ground did not load");
        return;
    }
    g.hub->Vertical = 0.8f;
    const float dt = 1.0f / 60;
    double gameSeconds = 0;
    long frames = 0;
    for (auto _ : state) {
        // Back to the start every ten seconds, before the bike runs out of ground.
        const bool restart = ++frames % 600 == 0;
        g.hub->restartBike = g.hub->fullRestartBike = restart;
        g.engine.frame(dt);
        gameSeconds += dt;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TestGroundRide)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gorge

BENCHMARK_MAIN();
