/*
 * Plays one scene from load to report in an engine of its own. After the modules and the scene are
 * up, a loop steps the engine by a fixed dt: script input and the autopilot act before each frame,
 * and the trace, screenshots and real-time pacing follow it. The loop ends at the planned frame
 * count, when the engine is asked to quit, or at the autopilot's goal if no pictures are wanted.
 * The report is then put together from the engine, the renderer and the errors gathered by a log
 * listener along the way.
 */
#include "app/sim/SceneRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include "app/sim/AutopilotRun.h"
#include "app/sim/FieldPath.h"
#include "app/sim/ScriptPlayer.h"
#include "app/sim/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"

namespace gorge::sim {

namespace {
// CPU time of the calling thread: the game's, without the rasteriser's threads or other processes.
double threadCpuMilliseconds() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    // Seconds and nanoseconds are both brought to milliseconds: 2 s and 500000 ns give 2000.5.
    return static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) * 1e-6;
}
}  // namespace

// The status is 3 when rendering was asked for but no renderer came up, 2 when the scene could not
// be loaded or the trace not opened, and 1 when a screenshot failed or the autopilot did not reach
// the goal. With 2 and 3 the report is empty.
SceneRun runScene(const SimOptions& o, std::vector<SimEvent> events) {
    // Folded like the log: an error that comes every step is one line, in order of first sight,
    // with its count.
    struct ErrorLine {
        std::string text;
        // Counts the sightings after the first, so an error logged three times has 2 here and
        // reads "repeated 2 times", while errorCount rises by 3.
        long repeats = 0;
    };
    std::vector<ErrorLine> errorLines;
    std::map<std::string, size_t> errorIndex;
    long errorCount = 0;
    // The listener captures the locals above by reference, so every return below has to remove it
    // first. One left registered would write into dead variables at the next error.
    int listener = Log::AddListener([&](LogLevel level, std::string_view tag, std::string_view msg) {
        if (level != LogLevel::Error) return;
        ++errorCount;
        std::string text = std::string(tag) + ": " + std::string(msg);
        auto [at, fresh] = errorIndex.emplace(text, errorLines.size());
        if (fresh) errorLines.push_back({std::move(text)});
        else ++errorLines[at->second].repeats;
    });

    RuntimeOptions ropts;
    // A render width of 0 means a run without pictures; the sizes then fall back to 1280 by 720.
    ropts.headless = o.renderWidth == 0;
    ropts.width = o.renderWidth > 0 ? o.renderWidth : 1280;
    ropts.height = o.renderHeight > 0 ? o.renderHeight : 720;
    ropts.realtime = o.realtime;
    ropts.hiddenWindow = true;
    ropts.dataDir = o.dataDir;
    ropts.configFile = o.configFile;
    ropts.recordAudioFile = o.recordAudio;

    auto wallStart = std::chrono::steady_clock::now();
    int status = 0;
    nlohmann::json report;
    {
        // The engine lives only inside this block. Whatever the report needs from it or its
        // renderer must be copied out before the block ends.
        Engine engine;
        installModules(engine, ropts);
        render::Renderer* renderer = render::Renderer::instance();
        if (!ropts.headless && !renderer) {
            Log::RemoveListener(listener);
            std::cerr << "gorgeleap-sim: cannot render: " << render::Renderer::startupError()
                      << "\n(rendering needs a display or EGL and OpenGL 3.3: try scripts/with-display.sh, or LIBGL_ALWAYS_SOFTWARE=1)\n";
            return {3, {}};
        }
        // Seeded before the scene loads, so that random numbers drawn during the load repeat as
        // well.
        if (o.seed) Random::InitState(*o.seed);
        auto loadStart = std::chrono::steady_clock::now();
        if (!engine.loadSceneNow(o.scene)) {
            Log::RemoveListener(listener);
            std::cerr << "gorgeleap-sim: the scene '" << o.scene << "' could not be loaded\n";
            return {2, {}};
        }
        engine.setGuiEnabled(!o.noGui);
        for (const std::string& name : o.hidden) {
            Ref<GameObject> hidden = GameObject::Find(name);
            if (hidden) hidden->setActive(false);
            else Log::Warn("Sim", "--hide: no object '" + name + "'");
        }
        ScriptPlayer script(std::move(events));
        std::optional<TraceWriter> trace;
        if (!o.traceFile.empty()) {
            trace.emplace(o.traceFile, o.traceEvery, o.watches);
            if (!trace->ok()) {
                Log::RemoveListener(listener);
                std::cerr << "gorgeleap-sim: cannot write the trace '" << o.traceFile << "'\n";
                return {2, {}};
            }
        }
        long frames = 0;
        double simulated = 0;
        // Count frames rather than summing dt, so that the run length does not drift.
        long totalFrames = static_cast<long>(o.seconds / o.dt + 0.5);
        // The screenshot times must be in rising order: the last one decides how long the run goes
        // on, and nextShot walks through them from the front. With dt 0.02 a shot at 0.05 needs
        // 2.5 steps, rounded up to 3 frames; the small amount taken off below keeps a rounding
        // error from adding a frame to an exact multiple.
        const bool wantShots = renderer && !o.screenshotTimes.empty();
        // A screenshot later than the run keeps the run going until it is taken.
        if (wantShots)
            totalFrames = std::max(totalFrames, static_cast<long>(std::ceil(o.screenshotTimes.back() / o.dt - 1e-9)));
        std::optional<AutopilotRun> autopilot;
        if (o.autopilot) autopilot.emplace();
        size_t nextShot = 0;
        std::vector<std::string> shotFiles;
        // The load ends with the first frame: the components' Start (a terrain's generation) runs in it.
        std::chrono::steady_clock::time_point firstFrameDone;
        double firstFrameCpu = 0;
        // nextShot moves on even if writing fails, so a bad file is not tried again and the
        // waiting loops below come to an end. The file is listed in the report either way, and the
        // failure shows in the status.
        auto takeShot = [&] {
            std::string file = screenshotFileAt(o.screenshot, o.screenshotTimes[nextShot++]);
            if (!renderer->writeScreenshot(file)) status = 1;
            shotFiles.push_back(file);
        };
        while (frames < totalFrames && !engine.quitRequested()) {
            // `simulated` is still the time at which the coming frame starts, so input due at 0
            // arrives before the first frame.
            script.deliverDue(simulated);
            // The first call comes before any frame, so a scenario object that is already there
            // gets its driver in time for the first step.
            if (autopilot) autopilot->AfterFrame();
            // The run ends at the goal, unless pictures are still to come.
            if (autopilot && autopilot->finished() && !wantShots) break;
            engine.frame(static_cast<float>(o.dt));
            if (frames++ == 0) {
                // Load time ends and run time begins here; both clocks are read together so that
                // wall and CPU figures cover the same frames.
                firstFrameDone = std::chrono::steady_clock::now();
                firstFrameCpu = threadCpuMilliseconds();
            }
            simulated = frames * o.dt;
            if (trace) trace->frameDone(simulated);
            // A loop and not a single test, because several times can fall into one frame: with dt
            // 0.02, shots at 0.03 and 0.035 are both taken after the second frame, at 0.04. The
            // tolerance lets a time that equals the frame's end count despite rounding.
            while (wantShots && nextShot < o.screenshotTimes.size() && simulated + 1e-9 >= o.screenshotTimes[nextShot])
                takeShot();
            // Sleeps until a fixed point counted from the start, so one slow frame does not delay
            // all later ones. The load counts as well: after a slow load the first frames run
            // without a pause until they have caught up.
            if (o.realtime) std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(simulated));
        }
        if (wantShots && nextShot < o.screenshotTimes.size()) {
            // A run that ends at once (no frames, or a quit) still shows its last frame.
            if (frames == 0) engine.frame(static_cast<float>(o.dt));
            while (nextShot < o.screenshotTimes.size()) takeShot();
        }
        auto wallEnd = std::chrono::steady_clock::now();
        auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
        double wallMs = ms(wallStart, wallEnd);

        report["scene"] = o.scene;
        report["gameSeconds"] = simulated;
        report["frames"] = engine.stats().frames;
        if (renderer) report["framesDrawn"] = renderer->framesDrawn();
        report["fixedSteps"] = engine.stats().fixedSteps;
        report["wallMilliseconds"] = wallMs;
        // The thread that runs the game and hands the renderer its draws: with a software
        // renderer's pixels spread over other threads, this is what bounds a frame.
        double cpuEnd = threadCpuMilliseconds();
        // This clock counts from the start of the thread, not of this run, so work done earlier on
        // the same thread is included. runCpuMilliseconds below is a difference and leaves that
        // out.
        report["mainThreadCpuMilliseconds"] = cpuEnd;
        // With no frame run in the loop the first-frame times were never set, so these three
        // fields are left out instead of holding nonsense.
        if (frames > 0) {
            report["loadMilliseconds"] = ms(loadStart, firstFrameDone);
            report["runMilliseconds"] = ms(firstFrameDone, wallEnd);  // every frame after the first
            report["runCpuMilliseconds"] = cpuEnd - firstFrameCpu;
        }
        nlohmann::json lines = nlohmann::json::array();
        for (const ErrorLine& e : errorLines)
            lines.push_back(e.repeats ? e.text + " ... repeated " + std::to_string(e.repeats) + (e.repeats == 1 ? " time" : " times") : e.text);
        report["errors"] = {{"count", errorCount}, {"lines", lines}};
        // Watches are looked up in the current engine, so they are read here while it still
        // exists, and show the state after the last frame.
        report["watched"] = readWatches(o.watches);
        report["activeScene"] = engine.activeSceneName();
        if (autopilot) {
            report["autopilot"] = autopilot->Report();
            // A ride that ends short of the goal makes the run fail, though its full report is
            // still returned.
            if (!autopilot->finished() && status == 0) status = 1;
        }
        if (renderer) {
            report["render"] = {{"renderer", renderer->rendererName()},
                                {"drawCalls", renderer->stats().drawCalls},
                                {"drawnItems", renderer->stats().drawnItems},
                                {"culled", renderer->stats().culledItems},
                                {"triangles", renderer->stats().triangles},
                                {"shadowTriangles", renderer->stats().shadowTriangles},
                                {"shadowPasses", renderer->stats().shadowPasses},
                                {"shadowTexels", renderer->stats().shadowTexels}};
            if (!o.screenshot.empty()) {
                report["screenshot"] = o.screenshot;
                report["screenshots"] = shotFiles;
            }
        }
    }
    Log::RemoveListener(listener);
    return {status, std::move(report)};
}

}  // namespace gorge::sim
