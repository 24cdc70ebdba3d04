// Headless speed of every stage, and Regame on stage 1.
//
// BM_Ride/<scene>/<frame>: the stage ridden by the autopilot, as `gorgeleap-sim --autopilot`
// rides it, from a fresh load to the goal (or a minute of game time), then loaded again untimed.
// "60fps" frames are the sim's default 1/60 s; "longest" are 1/3 s, the longest frame the engine
// takes with every fixed step still run, which is the pace a headless run can go at.
// Counters: game_s_per_wall_s (times faster than real time, riding), startup_ms (the first frame
// after each load: every Start, the terrain stage's generation; not in the riding figure).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "app/sim/AutopilotRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/SceneLoader.h"
#include "platform/log.h"
#include "platform/random.h"
#include "stage/MenuSetter.h"
#include "stage/PopupButtons.h"

namespace gorge {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLongestRide = 60;  // game seconds

struct Headless {
    Engine engine;
    bool loaded = false;

    explicit Headless(const std::string& scene) {
        Log::setQuiet(true);
        RuntimeOptions options;
        options.headless = true;
        // Rides unlock stages: keep that out of the player's own progress.
        options.dataDir = (std::filesystem::temp_directory_path() / "gorgeleap-bench").string();
        installModules(engine, options);
        Random::InitState(1);
        loaded = engine.loadSceneNow(scene);
    }
    ~Headless() { Log::setQuiet(false); }
};

void ride(benchmark::State& state, const std::string& scene, float dt) {
    Headless h(scene);
    if (!h.loaded) {
        state.SkipWithError("the stage did not load");
        return;
    }
    std::optional<sim::AutopilotRun> pilot;
    pilot.emplace();
    bool fresh = true;
    double gameSeconds = 0, ridden = 0, startupSeconds = 0;
    long loads = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            auto start = Clock::now();
            pilot->AfterFrame();
            h.engine.frame(dt);
            startupSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++loads;
            fresh = false;
            ridden = dt;
            state.ResumeTiming();
            continue;
        }
        pilot->AfterFrame();
        h.engine.frame(dt);
        gameSeconds += dt;
        ridden += dt;
        if (pilot->finished() || ridden >= kLongestRide) {
            state.PauseTiming();
            h.engine.loadSceneNow(scene);
            pilot.emplace();
            fresh = true;
            state.ResumeTiming();
        }
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["startup_ms"] = loads ? startupSeconds * 1000 / loads : 0;
}

// The restart button: the call, the frame whose end loads the scene, and the first frame of the
// reloaded stage.
void BM_Regame(benchmark::State& state) {
    Headless h("level3_wind_road_candidate");
    if (!h.loaded) {
        state.SkipWithError("stage 1 did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) h.engine.frame(1.0f / 60);
    for (auto _ : state) {
        GameObject::FindObjectOfType<PopupButtons>()->Regame();
        h.engine.frame(1.0f / 60);
        h.engine.frame(1.0f / 60);
    }
}
BENCHMARK(BM_Regame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gorge

int main(int argc, char** argv) {
    for (const std::string& scene : gorge::MenuSetter::scene_names) {
        if (!gorge::readSceneFile(scene)) continue;  // a stage not written yet
        benchmark::RegisterBenchmark(("BM_Ride/" + scene + "/60fps").c_str(), gorge::ride, scene, 1.0f / 60)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Ride/" + scene + "/longest").c_str(), gorge::ride, scene, 1.0f / 3)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
