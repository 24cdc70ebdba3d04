#pragma once
// A headless engine for component tests: the registered modules (real physics, null audio, no
// window), a fixed frame time, and helpers to build objects and run frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "platform/engine.h"
#include "support/TempFolder.h"

namespace gorge::test {

class HeadlessWorld : public ::testing::Test {
protected:
    HeadlessWorld();
    ~HeadlessWorld() override;

    // Runs whole frames of `dt` seconds each.
    void runFrames(int count, float dt = 0.02f);
    // Runs frames until `seconds` of unscaled time have passed.
    void runSeconds(float seconds, float dt = 0.02f);
    // Loads a scene from JSON text; fails the test if it does not load.
    void loadSceneText(const std::string& json, const std::string& label = "test");
    // Error lines logged since the fixture was made.
    const std::vector<std::string>& errors() const { return errors_; }

    // A data folder of its own, so that nothing a test stores reaches the user's one.
    TempFolder dataFolder;
    Engine engine;

private:
    std::vector<std::string> errors_;
    int listener_ = -1;
};

}  // namespace gorge::test
