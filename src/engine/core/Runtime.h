#pragma once
// Assembles an engine from the modules that the linked libraries registered. Each service library
// registers a factory at start-up; the apps and tests call installModules once per engine.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace gorge {

struct RuntimeOptions {
    bool headless = true;       // no window, no GL, null audio device
    int width = 1280;           // window or offscreen size in pixels
    int height = 720;
    bool fullscreen = false;
    bool hiddenWindow = false;  // render without showing a window (screenshots from the sim)
    bool realtime = false;      // frames paced to the wall clock
    std::string dataDir;        // persistent data folder; empty = the platform default
    std::string configFile;     // deployment settings; empty = assets/config/deployment.json
    std::string recordAudioFile;  // non-empty: the mixed sound of the run, written there as WAV at the end
};

// Returns null when the module does not apply (a renderer in a headless run).
using ModuleFactory = std::function<std::unique_ptr<EngineModule>(const RuntimeOptions&)>;

// Lower `order` runs its hooks first: input 10, network 20, physics 30, animation 40,
// navigation 45, audio 50, render 60, UI 70, ads 80.
bool registerModuleFactory(int order, const std::string& name, ModuleFactory factory);
void installModules(Engine& engine, const RuntimeOptions& options);
const RuntimeOptions& runtimeOptions();

}  // namespace gorge
