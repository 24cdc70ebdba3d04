// gorgeleap: the game in a window. Opens on the stage-select menu (or the scene given) and runs
// with real frame times until the window closes or the game quits (the menu's exit popup).

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "app/game/GameArgs.h"
#include "app/sim/ScriptPlayer.h"
#include "app/sim/TraceWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/time.h"

int main(int argc, char** argv) {
    std::string error;
    auto parsed = gorge::game::parseGameArgs({argv + 1, argv + argc}, error);
    if (!parsed) {
        std::cerr << "gorgeleap: " << error << "\n" << gorge::game::gameUsage();
        return 2;
    }
    const gorge::game::GameOptions& args = *parsed;
    if (args.help) {
        std::cout << gorge::game::gameUsage();
        return 0;
    }
    std::vector<gorge::sim::SimEvent> events;
    if (!args.inputFile.empty()) {
        auto script = gorge::sim::readSimInputFile(args.inputFile, error);
        if (!script) {
            std::cerr << "gorgeleap: " << error << "\n";
            return 2;
        }
        events = std::move(*script);
    }
    if (!args.assetsDir.empty()) gorge::Resources::setOverrideDir(std::filesystem::absolute(args.assetsDir).string());

    gorge::RuntimeOptions options;
    options.headless = false;
    options.realtime = true;
    options.fullscreen = args.fullscreen;
    gorge::Engine engine;
    gorge::installModules(engine, options);
    if (!gorge::render::Renderer::instance()) {
        std::cerr << "gorgeleap: cannot open the game window: " << gorge::render::Renderer::startupError() << "\n"
                  << "gorgeleap needs a display and OpenGL 3.3 (try scripts/with-display.sh, or LIBGL_ALWAYS_SOFTWARE=1)\n";
        return 3;
    }
    if (!engine.loadSceneNow(args.scene)) {
        std::cerr << "gorgeleap: the scene '" << args.scene << "' could not be loaded\n";
        return 2;
    }
    gorge::sim::ScriptPlayer script(std::move(events));
    std::optional<gorge::sim::TraceWriter> trace;
    if (!args.traceFile.empty()) {
        trace.emplace(args.traceFile, args.traceEvery, args.watches);
        if (!trace->ok()) {
            std::cerr << "gorgeleap: cannot write the trace '" << args.traceFile << "'\n";
            return 2;
        }
    }
    // Without vsync nothing holds the loop to the display's pace, and it would draw as fast as
    // the machine can; then a frame takes at least a 60th of a second.
    const bool paced = gorge::render::Renderer::instance()->vsync();
    constexpr auto kShortestFrame = std::chrono::microseconds(16667);
    auto last = std::chrono::steady_clock::now();
    while (!engine.quitRequested()) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // Scripts and traces run on the unscaled clock: a pause must not stop the script that ends it.
        script.deliverDue(gorge::Time::unscaledTime());
        engine.frame(dt);
        if (trace) trace->frameDone(gorge::Time::unscaledTime());
        if (!paced) std::this_thread::sleep_until(now + kShortestFrame);
    }
    return 0;
}
