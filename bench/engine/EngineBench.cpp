// Engine core costs: callbacks over many objects, an empty scene's speed, and scene loading.

#include <benchmark/benchmark.h>

#include <sstream>

#include "engine/core/Engine.h"
#include "platform/engine.h"

using namespace gorge;

namespace {
class Ticker : public Behaviour {
public:
    float value = 0;
    void Update() override { value += Time::deltaTime(); }
    void FixedUpdate() override { value -= Time::deltaTime() * 0.5f; }
};
}  // namespace

GORGE_COMPONENT(Ticker) { t.Field("value", &Ticker::value); }

// One frame with one fixed step over 10,000 objects, each with Update and FixedUpdate.
static void BM_FrameWith10000Behaviours(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    engine.loadSceneFromText("bench", R"({"objects": []})");
    for (int i = 0; i < 10000; ++i) GameObject::Create("o" + std::to_string(i)).AddComponent<Ticker>();
    Time::setFixedDeltaTime(0.02f);
    engine.frame(0.02f);  // runs the Starts
    for (auto _ : state) engine.frame(0.02f);
    state.counters["objects"] = 10000;
}
BENCHMARK(BM_FrameWith10000Behaviours)->Unit(benchmark::kMillisecond);

// Game seconds simulated per wall second for an empty scene at 60 frames per second.
static void BM_EmptySceneGameSecondsPerWallSecond(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    engine.loadSceneFromText("bench", R"({"objects": [{"name": "gameScenario"}]})");
    long frames = 0;
    for (auto _ : state) {
        engine.frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptySceneGameSecondsPerWallSecond);

// Parsing and building a 2,000-object scene (100 roots with 19 children each).
static void BM_Load2000ObjectScene(benchmark::State& state) {
    Log::setQuiet(true);
    std::ostringstream s;
    s << R"({"objects": [)";
    for (int r = 0; r < 100; ++r) {
        if (r) s << ",";
        s << R"({"name": "root)" << r << R"(", "position": [)" << r << R"(, 0, 0], "components": [{"type": "Ticker", "value": 1}], "children": [)";
        for (int c = 0; c < 19; ++c) {
            if (c) s << ",";
            s << R"({"name": "c)" << c << R"(", "position": [0, )" << c << R"(, 0], "components": [{"type": "Ticker"}]})";
        }
        s << "]}";
    }
    s << "]}";
    std::string text = s.str();
    Engine engine;
    for (auto _ : state) {
        if (!engine.loadSceneFromText("bench", text)) state.SkipWithError("scene did not load");
    }
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_Load2000ObjectScene)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
