#pragma once
// A hidden game window with every module installed and a quiet log, for the benchmarks that draw.

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/log.h"

namespace gorge::bench {

struct HiddenWindow {
    Engine engine;
    render::Renderer* renderer = nullptr;
    HiddenWindow() {
        Log::setQuiet(true);
        RuntimeOptions o;
        o.headless = false;
        o.hiddenWindow = true;
        installModules(engine, o);
        renderer = render::Renderer::instance();
        // Benchmarks draw the same picture again and again; a resting renderer would skip it.
        if (renderer) renderer->setRestsWhenStill(false);
    }
    ~HiddenWindow() { Log::setQuiet(false); }
};

}  // namespace gorge::bench
