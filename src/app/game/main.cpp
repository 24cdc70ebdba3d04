// gorgeleap: the game in a window. Opens on the stage-select menu (or the scene given) and runs
// with real frame times until the window closes or the game quits (the menu's exit popup).

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/log.h"

namespace {
const char* kUsage = "usage: gorgeleap [--fullscreen] [--scene NAME]\n";
}

int main(int argc, char** argv) {
    gorge::RuntimeOptions options;
    options.headless = false;
    options.realtime = true;
    std::string scene = "menu";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fullscreen") == 0) {
            options.fullscreen = true;
        } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            scene = argv[++i];
        } else {
            std::cerr << (std::strcmp(argv[i], "--help") == 0 ? "" : "gorgeleap: unknown argument\n") << kUsage;
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }

    gorge::Engine engine;
    gorge::installModules(engine, options);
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
    // the machine can; then a frame takes at least a 60th of a second.
    const bool paced = gorge::render::Renderer::instance()->vsync();
    constexpr auto kShortestFrame = std::chrono::microseconds(16667);
    auto last = std::chrono::steady_clock::now();
    while (!engine.quitRequested()) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.frame(dt);
        if (!paced) std::this_thread::sleep_until(now + kShortestFrame);
    }
    return 0;
}
