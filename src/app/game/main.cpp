// gorgeleap: the game in a window. Runs the start scene with real frame times until the window
// closes (or Escape in the start scene, while the menu does not exist yet).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/common/GraphicsOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "store/GraphicsQualityProperty.h"

namespace {
const char* kUsage =
    "usage: gorgeleap [--fullscreen] [--scene NAME] [--quality low|medium|high] [--resolution-scale 0.5..1]\n"
    "                 [--quit-after SECONDS] [--uncapped]\n";
}

int main(int argc, char** argv) {
    gorge::RuntimeOptions options;
    options.headless = false;
    options.realtime = true;
    std::string scene = "start";
    gorge::app::GraphicsOptions graphics;
    // For measurements: leave after this many seconds of wall time (0: when the window closes), and
    // draw as fast as the machine can instead of at most 60 frames a second.
    double quitAfter = 0;
    bool uncapped = false;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string error;
        if (graphics.parse(args, i, error)) {
            if (error.empty()) continue;
            std::cerr << "gorgeleap: " << error << "\n" << kUsage;
            return 2;
        }
        if (args[i] == "--fullscreen") {
            options.fullscreen = true;
        } else if (args[i] == "--scene" && i + 1 < args.size()) {
            scene = args[++i];
        } else if (args[i] == "--uncapped") {
            uncapped = true;
        } else if (args[i] == "--quit-after" && i + 1 < args.size() && std::atof(args[i + 1].c_str()) > 0) {
            quitAfter = std::atof(args[++i].c_str());
        } else {
            std::cerr << (args[i] == "--help" ? "" : "gorgeleap: unknown argument\n") << kUsage;
            return args[i] == "--help" ? 0 : 2;
        }
    }

    gorge::Engine engine;
    gorge::installModules(engine, options);
    // The stored choice first; the command line overrides it for this run only.
    gorge::GraphicsQualityProperty::Load();
    graphics.apply();
    if (!gorge::render::Renderer::instance()) {
        std::cerr << "gorgeleap: cannot open the game window: " << gorge::render::Renderer::startupError() << "\n"
                  << "gorgeleap needs a display and OpenGL 3.3 (try scripts/with-display.sh, or LIBGL_ALWAYS_SOFTWARE=1)\n";
        return 3;
    }
    if (!engine.loadSceneNow(scene)) {
        std::cerr << "gorgeleap: the scene '" << scene << "' could not be loaded\n";
        return 2;
    }
    // Without vsync nothing holds the loop to the display's pace, and it would draw as fast as
    // the machine can; then a frame takes at least a 60th of a second, or longer where the scene
    // asks for a lower rate. Still frames cost next to nothing: the renderer skips them.
    const bool selfPaced = !uncapped && !gorge::render::Renderer::instance()->vsync();
    auto last = std::chrono::steady_clock::now();
    const auto start = last;
    while (!engine.quitRequested()) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.frame(dt);
        if (selfPaced) {
            float rate = std::min(60.0f, gorge::RenderSettings::current().frameRate);
            std::this_thread::sleep_until(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<float>(1.0f / rate)));
        }
        // Placeholder until the menu exists: the back key leaves from the start scene.
        if (engine.activeSceneName() == "start" && gorge::Input::GetBackKeyUp()) break;
        if (quitAfter > 0 && std::chrono::duration<double>(now - start).count() >= quitAfter) break;
    }
    gorge::Log::Info("Game", gorge::Log::Format("{} frames, {} drawn", engine.stats().frames,
                                                gorge::render::Renderer::instance()->framesDrawn()));
    return 0;
}
