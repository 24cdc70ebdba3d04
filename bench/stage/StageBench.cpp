// Cost of stage 1: a whole headless frame (every component, physics, UI), how many game seconds
// run per wall second, and Regame from the button's call to the first frame of the new stage.

#include <benchmark/benchmark.h>

#include "bike/controlHub.h"
#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "platform/log.h"
#include "stage/PopupButtons.h"

namespace gorge {
namespace {

constexpr const char* kStage = "level3_wind_road_candidate";

struct StageOne {
    Engine engine;
    bool loaded = false;

    StageOne() {
        Log::setQuiet(true);
        RuntimeOptions options;
        options.headless = true;
        installModules(engine, options);
        loaded = engine.loadSceneNow(kStage);
    }
    ~StageOne() { Log::setQuiet(false); }
    controlHub& hub() { return *GameObject::Find("gameScenario")->GetComponent<controlHub>(); }
};

// Riding up the start straight, frames of `dt`; the stage is reloaded (untimed) every four game
// seconds, before the bike reaches the first bend. "game_s_per_wall_s": times faster than real time.
void rideStageOne(benchmark::State& state, float dt) {
    StageOne s;
    if (!s.loaded) {
        state.SkipWithError("stage 1 did not load");
        return;
    }
    const long framesPerRun = static_cast<long>(4.0f / dt);
    double gameSeconds = 0;
    long frames = 0;
    s.hub().Vertical = 0.8f;
    for (auto _ : state) {
        if (++frames % framesPerRun == 0) {
            state.PauseTiming();
            s.engine.loadSceneNow(kStage);
            s.hub().Vertical = 0.8f;
            state.ResumeTiming();
        }
        s.engine.frame(dt);
        gameSeconds += dt;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

void BM_StageOneFrame60fps(benchmark::State& state) { rideStageOne(state, 1.0f / 60); }
BENCHMARK(BM_StageOneFrame60fps)->Unit(benchmark::kMicrosecond);

// The sim's fastest pace: frames as long as the engine allows, every fixed step still run.
void BM_StageOneFrameLongest(benchmark::State& state) { rideStageOne(state, 1.0f / 3); }
BENCHMARK(BM_StageOneFrameLongest)->Unit(benchmark::kMicrosecond);

// The restart button: the call, the frame whose end loads the scene, and the first frame of the
// reloaded stage.
void BM_Regame(benchmark::State& state) {
    StageOne s;
    if (!s.loaded) {
        state.SkipWithError("stage 1 did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) s.engine.frame(1.0f / 60);
    for (auto _ : state) {
        GameObject::FindObjectOfType<PopupButtons>()->Regame();
        s.engine.frame(1.0f / 60);
        s.engine.frame(1.0f / 60);
    }
}
BENCHMARK(BM_Regame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gorge

BENCHMARK_MAIN();
