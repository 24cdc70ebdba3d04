/*
 * Sets up an engine without a window for each test and steps it by hand; the error listener is
 * added before the modules are installed, so errors logged during setup are kept too.
 */
#include "support/HeadlessWorld.h"

namespace gorge::test {

HeadlessWorld::HeadlessWorld() {
    Log::setQuiet(true);
    listener_ = Log::AddListener([this](LogLevel level, std::string_view tag, std::string_view msg) {
        if (level == LogLevel::Error) errors_.push_back(std::string(tag) + ": " + std::string(msg));
    });
    RuntimeOptions options;
    options.headless = true;
    options.dataDir = dataFolder.path;
    installModules(engine, options);
    engine.loadSceneFromText("empty", R"({"objects": []})");
}

HeadlessWorld::~HeadlessWorld() {
    // The listener captures this, so it must go before errors_ does.
    Log::RemoveListener(listener_);
    Log::setQuiet(false);
}

void HeadlessWorld::runFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine.frame(dt);
}

void HeadlessWorld::runSeconds(float seconds, float dt) {
    // Rounds to the nearest frame, as a float quotient can land just below a whole number: 1 s at
    // 0.02 gives about 50.5, cut to 50.
    int n = static_cast<int>(seconds / dt + 0.5f);
    runFrames(n, dt);
}

void HeadlessWorld::loadSceneText(const std::string& json, const std::string& label) {
    ASSERT_TRUE(engine.loadSceneFromText(label, json)) << (errors_.empty() ? "" : errors_.back());
}

}  // namespace gorge::test
