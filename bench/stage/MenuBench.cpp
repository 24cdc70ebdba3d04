// The menu as the player meets it, in a hidden window at 1280x720 on whatever GL is there: the
// time from the window being up to the menu's first drawn frame, and the process's resident
// memory and CPU share while it idles on the menu for 10 s, paced at 60 frames a second like the
// game. Compare the figures within one run; the machine is shared.
//   scripts/with-display.sh build/release/bench/stage/bench_menu
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/HiddenWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/engine.h"

namespace gorge {
namespace {

using Clock = std::chrono::steady_clock;

using Window = bench::HiddenWindow;

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

void BM_MenuFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>();
        if (!w->renderer) {
            state.SkipWithError(("cannot render: " + render::Renderer::startupError()).c_str());
            return;
        }
        state.ResumeTiming();
        w->engine.loadSceneNow("menu");
        w->engine.frame(1.0f / 60);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_MenuIdleTenSeconds(benchmark::State& state) {
    Window w;
    if (!w.renderer || !w.engine.loadSceneNow("menu")) {
        state.SkipWithError(("cannot render: " + render::Renderer::startupError()).c_str());
        return;
    }
    // Idling is measured as the game idles: a still menu is not redrawn.
    w.renderer->setRestsWhenStill(true);
    for (auto _ : state) {
        double cpu0 = cpuSeconds();
        auto start = Clock::now(), last = start;
        long drawn = 0;
        while (Clock::now() - start < std::chrono::seconds(10)) {
            auto now = Clock::now();
            w.engine.frame(std::chrono::duration<float>(now - last).count());
            if (w.renderer->stats().drawn) ++drawn;
            last = now;
            std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
        }
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cpuShareOfOneCore"] = (cpuSeconds() - cpu0) / wall;
        state.counters["residentMB"] = residentMegabytes();
        state.counters["frames"] = static_cast<double>(w.engine.stats().frames);
        // A still menu should draw almost none of its frames.
        state.counters["framesDrawn"] = static_cast<double>(drawn);
    }
    state.SetLabel(w.renderer->rendererName());
}
BENCHMARK(BM_MenuIdleTenSeconds)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace gorge

BENCHMARK_MAIN();
