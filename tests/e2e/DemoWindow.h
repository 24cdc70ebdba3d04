#pragma once
// The render demo in a real window (hidden unless asked) on the test's X server: the fixture of
// the window tests. The log stays quiet; its errors and warnings are kept for the test to read.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"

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

// A scene of the test's own in the window, drawn every frame (a still frame would be kept instead),
// with the default quality back after each test.
class SceneWindow : public DemoWindow {
protected:
    SceneWindow(int width, int height, std::string name, std::string scene)
        : DemoWindow(width, height), name_(std::move(name)), scene_(std::move(scene)) {}
    void SetUp() override {
        ASSERT_NE(renderer, nullptr) << render::Renderer::startupError();
        ASSERT_TRUE(engine.loadSceneFromText(name_, scene_)) << (errors.empty() ? "" : errors.back());
        renderer->setRestsWhenStill(false);
    }
    void TearDown() override {
        renderer->setRestsWhenStill(true);
        Graphics::setSettings(GraphicsSettings::ForQuality(GraphicsQuality::Medium));
    }
    // Colour of the last frame at a pixel, rows from the top.
    std::array<int, 3> colourAtPixel(int x, int y) {
        int w = 0, h = 0;
        std::vector<unsigned char> px = renderer->readPixels(w, h);
        const unsigned char* c = &px[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
        return {c[0], c[1], c[2]};
    }
    // Colour of the last frame where a world point shows.
    std::array<int, 3> colourAt(Vector3 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return colourAtPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

private:
    std::string name_;
    std::string scene_;
};

}  // namespace gorge::test
