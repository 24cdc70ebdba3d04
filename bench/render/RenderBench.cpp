// Frame time of the render demo at 1280x720 on whatever GL is there (Mesa llvmpipe on CI; the
// label names it), with draw calls per frame; and a field of 5000 small boxes, most of them out
// of view, to show what frustum culling saves.
//   scripts/with-display.sh build/release/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gorge {
namespace {

struct Window {
    Engine engine;
    render::Renderer* renderer = nullptr;
    Window() {
        Log::setQuiet(true);
        RuntimeOptions o;
        o.headless = false;
        o.hiddenWindow = true;
        installModules(engine, o);
        renderer = render::Renderer::instance();
    }
    ~Window() { Log::setQuiet(false); }
};

void report(benchmark::State& state, Window& w) {
    state.SetLabel(w.renderer->rendererName());
    state.counters["drawCalls"] = w.renderer->stats().drawCalls;
    state.counters["drawnMeshes"] = w.renderer->stats().drawnItems;
    state.counters["culledMeshes"] = w.renderer->stats().culledItems;
}

void BM_RenderDemoFrame(benchmark::State& state) {
    Window w;
    if (!w.renderer || !w.engine.loadSceneNow("tests/render_demo")) {
        state.SkipWithError(("cannot render: " + render::Renderer::startupError()).c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) w.engine.frame(1.0f / 60);  // particles up to their steady count
    for (auto _ : state) w.engine.frame(1.0f / 60);
    report(state, w);
}
BENCHMARK(BM_RenderDemoFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_ManySmallObjectsFrame(benchmark::State& state) {
    Window w;
    if (!w.renderer || !w.engine.loadSceneNow("tests/render_demo")) {
        state.SkipWithError(("cannot render: " + render::Renderer::startupError()).c_str());
        return;
    }
    // A 100 x 50 grid of 20 cm boxes spread around the camera; the camera sees a slice of it.
    for (int i = 0; i < 5000; ++i) {
        GameObject& go = GameObject::Create("pebble");
        go.transform().setPosition({static_cast<float>(i % 100) * 2 - 100, 0.1f, static_cast<float>(i / 100) * 4 - 100});
        go.transform().setLocalScale({0.2f, 0.2f, 0.2f});
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>().color = Color(0.5f, 0.5f, 0.55f);
    }
    for (int i = 0; i < 3; ++i) w.engine.frame(1.0f / 60);
    for (auto _ : state) w.engine.frame(1.0f / 60);
    report(state, w);
}
BENCHMARK(BM_ManySmallObjectsFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace gorge

BENCHMARK_MAIN();
