#include "app/sim/SimRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/sim/FieldPath.h"
#include "app/sim/SimInput.h"
#include "engine/core/Engine.h"
#include "engine/core/InputInjection.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/log.h"

namespace gorge::sim {

namespace {
void deliver(const SimEvent& ev) {
    if (ev.kind == SimEvent::Kind::Set) {
        std::string error;
        auto path = parseFieldPath(ev.key);
        if (!path) {
            Log::error("Sim", "input line " + std::to_string(ev.line) + ": '" + ev.key + "' is not OBJECT/Component.field");
            return;
        }
        if (!writeField(*path, ev.value, error)) Log::error("Sim", "input line " + std::to_string(ev.line) + ": " + error);
        return;
    }
    InputInjector* in = inputInjector();
    if (!in) {
        Log::warn("Sim", "input line " + std::to_string(ev.line) + ": no input module, event ignored");
        return;
    }
    switch (ev.kind) {
        case SimEvent::Kind::KeyDown: in->key(ev.key, true); break;
        case SimEvent::Kind::KeyUp: in->key(ev.key, false); break;
        case SimEvent::Kind::PointerDown: in->pointer(ev.pointerId, ev.x, ev.y, PointerPhase::Down); break;
        case SimEvent::Kind::PointerMove: in->pointer(ev.pointerId, ev.x, ev.y, PointerPhase::Move); break;
        case SimEvent::Kind::PointerUp: in->pointer(ev.pointerId, ev.x, ev.y, PointerPhase::Up); break;
        case SimEvent::Kind::Set: break;
    }
}
}  // namespace

int runSim(const SimOptions& o) {
    std::vector<SimEvent> events;
    if (!o.inputFile.empty()) {
        std::ifstream in(o.inputFile);
        if (!in) {
            std::cerr << "gorgeleap-sim: cannot read input file '" << o.inputFile << "'\n";
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = parseSimInput(text.str(), error);
        if (!parsed) {
            std::cerr << "gorgeleap-sim: " << o.inputFile << ": " << error << "\n";
            return 2;
        }
        events = std::move(*parsed);
    }

    std::vector<std::string> errorLines;
    int listener = Log::addListener([&](LogLevel level, std::string_view tag, std::string_view msg) {
        if (level == LogLevel::Error) errorLines.push_back(std::string(tag) + ": " + std::string(msg));
    });

    RuntimeOptions ropts;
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
        Engine engine;
        installModules(engine, ropts);
        render::Renderer* renderer = render::Renderer::instance();
        if (!ropts.headless && !renderer) {
            Log::removeListener(listener);
            std::cerr << "gorgeleap-sim: cannot render: " << render::Renderer::startupError()
                      << "\n(rendering needs a display or EGL and OpenGL 3.3: try scripts/with-display.sh, or LIBGL_ALWAYS_SOFTWARE=1)\n";
            return 3;
        }
        if (!engine.loadSceneNow(o.scene)) {
            Log::removeListener(listener);
            std::cerr << "gorgeleap-sim: the scene '" << o.scene << "' could not be loaded\n";
            return 2;
        }
        size_t next = 0;
        long frames = 0;
        double simulated = 0;
        // Count frames rather than summing dt, so that the run length does not drift.
        long totalFrames = static_cast<long>(o.seconds / o.dt + 0.5);
        bool wantShot = renderer && !o.screenshot.empty();
        // A screenshot later than the run keeps the run going until it is taken.
        if (wantShot) totalFrames = std::max(totalFrames, static_cast<long>(std::ceil(o.screenshotAt / o.dt - 1e-9)));
        bool shotTaken = false;
        while (frames < totalFrames && !engine.quitRequested()) {
            while (next < events.size() && events[next].time <= simulated + 1e-9) deliver(events[next++]);
            engine.frame(static_cast<float>(o.dt));
            ++frames;
            simulated = frames * o.dt;
            if (wantShot && !shotTaken && simulated + 1e-9 >= o.screenshotAt) {
                shotTaken = true;
                if (!renderer->writeScreenshot(o.screenshot)) status = 1;
            }
            if (o.realtime) std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(simulated));
        }
        if (wantShot && !shotTaken) {
            // A run that ends at once (no frames, or a quit) still shows its first frame.
            if (frames == 0) engine.frame(static_cast<float>(o.dt));
            if (!renderer->writeScreenshot(o.screenshot)) status = 1;
        }
        auto wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

        nlohmann::json watched = nlohmann::json::object();
        for (const std::string& w : o.watches) {
            std::string error;
            auto path = parseFieldPath(w);
            if (!path) {
                watched[w] = {{"error", "not OBJECT/Component.field"}};
                continue;
            }
            auto value = readField(*path, error);
            watched[w] = value ? *value : nlohmann::json{{"error", error}};
        }
        report["scene"] = o.scene;
        report["gameSeconds"] = simulated;
        report["frames"] = engine.stats().frames;
        report["fixedSteps"] = engine.stats().fixedSteps;
        report["wallMilliseconds"] = wallMs;
        report["errors"] = {{"count", errorLines.size()}, {"lines", errorLines}};
        report["watched"] = watched;
        report["activeScene"] = engine.activeSceneName();
        if (renderer) {
            report["render"] = {{"renderer", renderer->rendererName()},
                                {"drawCalls", renderer->stats().drawCalls},
                                {"culled", renderer->stats().culledItems}};
            if (!o.screenshot.empty()) report["screenshot"] = o.screenshot;
        }
    }
    Log::removeListener(listener);

    std::string text = report.dump(2);
    if (o.reportFile == "-") {
        std::cout << text << std::endl;
    } else if (!o.reportFile.empty()) {
        std::ofstream out(o.reportFile);
        out << text << '\n';
        if (!out) {
            std::cerr << "gorgeleap-sim: cannot write report '" << o.reportFile << "'\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace gorge::sim
