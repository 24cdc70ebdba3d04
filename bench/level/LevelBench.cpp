// The level objects' start-up and frame costs, one core:
//   scripts/with-display.sh build/release/bench/level/bench_level
// - the default 256 x 256 generated terrain (heights, collider, mesh) plus 5000 stone copies;
// - a rendered frame of the terrain stage with its stones against the same stage without them
//   (needs a display; skipped without one);
// - baking the navigation mesh of the creature stage and of the generated terrain;
// - path queries per second over the creature stage's mesh.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "level/GenStones.h"
#include "level/TerrainNoise.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/random.h"
#include "platform/render.h"

namespace gorge {
namespace {

struct World {
    Engine engine;
    explicit World(bool window = false) {
        Log::setQuiet(true);
        RuntimeOptions o;
        o.headless = !window;
        o.hiddenWindow = window;
        installModules(engine, o);
    }
    ~World() { Log::setQuiet(false); }
};

void BM_TerrainAndStones(benchmark::State& state) {
    World w;
    Random::InitState(1);
    GameObject& stone = GameObject::InstantiatePrefab("level/stone", {0, -100, 0}, Quaternion::identity());
    for (auto _ : state) {
        GameObject& terrainObject = GameObject::Create("terrain");
        auto& terrain = terrainObject.AddComponent<Terrain>();
        auto& noise = terrainObject.AddComponent<TerrainNoise>();
        auto& scatter = GameObject::Create("stones").AddComponent<GenStones>();
        scatter.origin = Ref<GameObject>(&stone);
        noise.Start();
        scatter.Start();
        benchmark::DoNotOptimize(terrain.terrainData()->heights().data());
        state.PauseTiming();
        for (auto& copy : GameObject::FindObjectsOfType<MeshFilter>())
            if (&copy->gameObject() != &stone) Object::Destroy(&copy->gameObject());
        Object::Destroy(&terrainObject);
        Object::Destroy(&scatter.gameObject());
        w.engine.frame(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TerrainAndStones)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 1: with the 5000 stones; 0: the same stage with them removed.
void BM_TerrainStageFrame(benchmark::State& state) {
    World w(true);
    if (!render::Renderer::instance() || !w.engine.loadSceneNow("tests/level_terrain")) {
        state.SkipWithError("cannot render here");
        return;
    }
    w.engine.frame(1.0f / 60);
    if (state.range(0) == 0)
        for (auto& f : GameObject::FindObjectsOfType<MeshFilter>())
            if (f->gameObject().name() == "stone(Clone)") Object::Destroy(&f->gameObject());
    for (int i = 0; i < 5; ++i) w.engine.frame(1.0f / 60);
    for (auto _ : state) w.engine.frame(1.0f / 60);
    state.counters["drawCalls"] = render::Renderer::instance()->stats().drawCalls;
}
BENCHMARK(BM_TerrainStageFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_NavMeshBake(benchmark::State& state) {
    World w;
    const char* scene = state.range(0) == 0 ? "tests/level_creatures" : "tests/level_terrain";
    if (!w.engine.loadSceneNow(scene)) {
        state.SkipWithError("scene did not load");
        return;
    }
    w.engine.frame(1.0f / 60);  // start-up: the terrain is generated
    auto& surface = GameObject::Create("bake").AddComponent<NavMeshSurface>();
    surface.cellSize = state.range(0) == 0 ? 0.4f : 1.0f;  // a coarser grid for 256 m of ground
    for (auto _ : state) benchmark::DoNotOptimize(surface.BuildNavMesh());
    state.SetLabel(scene);
}
BENCHMARK(BM_NavMeshBake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PathQuery(benchmark::State& state) {
    World w;
    if (!w.engine.loadSceneNow("tests/level_creatures")) {
        state.SkipWithError("scene did not load");
        return;
    }
    w.engine.frame(1.0f / 60);
    Random::InitState(2);
    NavMeshPath path;
    int found = 0;
    for (auto _ : state) {
        Vector3 a{Random::Range(-28, 28), 0, Random::Range(-8, 68)};
        Vector3 b{Random::Range(-28, 28), 0, Random::Range(-8, 68)};
        found += NavMesh::CalculatePath(a, b, path);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathQuery);

}  // namespace
}  // namespace gorge

BENCHMARK_MAIN();
