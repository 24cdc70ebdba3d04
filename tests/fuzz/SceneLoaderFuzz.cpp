// A scene file as anyone may write it: built (with the real prefabs and every field codec),
// awoken and run for two frames, then unloaded. Anything but a load, or one error, is a finding.

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzTarget.h"
#include "platform/log.h"

namespace {
gorge::Engine* engine = nullptr;
const char* const kEmptyScene = R"({"objects": []})";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace gorge;
    Log::setQuiet(true);
    static std::string dataDir = (std::filesystem::temp_directory_path() / "gorgeleap-fuzz-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) return 1;
    RuntimeOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    static Engine instance;
    engine = &instance;
    installModules(instance, options);
    instance.loadSceneFromText("empty", kEmptyScene);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(gorge::fuzz::text(data, size));
    if (engine->loadSceneFromText("fuzz", text)) {
        engine->frame(0.02f);
        engine->frame(0.02f);
        engine->loadSceneFromText("empty", kEmptyScene);
    }
    return 0;
}
