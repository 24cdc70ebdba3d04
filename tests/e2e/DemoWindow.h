#pragma once
// The render demo in a real window (hidden unless asked) on the test's X server: the fixture of
// the window tests. The log stays quiet; its errors and warnings are kept for the test to read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/log.h"

namespace gorge::test {

class DemoWindow : public ::testing::Test {
protected:
    DemoWindow(int width, int height, bool hidden = true) {
        Log::setQuiet(true);
        listener_ = Log::AddListener([this](LogLevel level, std::string_view tag, std::string_view msg) {
            std::string line = std::string(tag) + ": " + std::string(msg);
            if (level == LogLevel::Error) errors.push_back(line);
            if (level == LogLevel::Warning) warnings.push_back(line);
        });
        RuntimeOptions o;
        o.headless = false;
        o.hiddenWindow = hidden;
        o.width = width;
        o.height = height;
        installModules(engine, o);
        renderer = render::Renderer::instance();
    }
    ~DemoWindow() override {
        Log::RemoveListener(listener_);
        Log::setQuiet(false);
    }
    void SetUp() override {
        ASSERT_NE(renderer, nullptr) << render::Renderer::startupError();
        ASSERT_TRUE(engine.loadSceneNow("tests/render_demo")) << (errors.empty() ? "" : errors.back());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 30);
    }

    Engine engine;
    render::Renderer* renderer = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    int listener_ = -1;
};

}  // namespace gorge::test
