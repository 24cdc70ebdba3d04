// Applies the run's data folder and settings file when an engine is assembled. It adds no module
// to the frame.

#include "engine/core/Runtime.h"
#include "platform/system.h"

namespace gorge {

namespace {
std::unique_ptr<EngineModule> applyOptions(const RuntimeOptions& options) {
    if (!options.configFile.empty()) System::setDeploymentFile(options.configFile);
    if (!options.dataDir.empty()) System::setDataDir(options.dataDir);
    // Headless runs without a folder of their own (tests, tools) touch the disk only when
    // something uses the folder; the game sets it up at once so the log file starts with the run.
    if (!options.dataDir.empty() || !options.headless) System::dataDir();
    return nullptr;
}

[[maybe_unused]] const bool registered = registerModuleFactory(0, "system", applyOptions);
}  // namespace

}  // namespace gorge
