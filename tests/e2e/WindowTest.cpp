// The game window itself: resizing, full screen, and the cursor, on a hidden window under Xvfb.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlWindow.h"
#include "platform/gui.h"
#include "platform/input.h"
#include "platform/log.h"

namespace gorge {
namespace {

class Window : public ::testing::Test {
protected:
    explicit Window(bool hidden = true) {
        Log::setQuiet(true);
        listener_ = Log::addListener([this](LogLevel level, std::string_view tag, std::string_view msg) {
            if (level == LogLevel::Warning) warnings += std::string(tag) + ": " + std::string(msg) + "\n";
        });
        RuntimeOptions o;
        o.headless = false;
        o.hiddenWindow = hidden;
        o.width = 480;
        o.height = 270;
        installModules(engine, o);
        renderer = render::Renderer::instance();
    }
    ~Window() override {
        Log::removeListener(listener_);
        Log::setQuiet(false);
    }
    void SetUp() override {
        ASSERT_NE(renderer, nullptr) << render::Renderer::startupError();
        ASSERT_TRUE(engine.loadSceneNow("tests/render_demo"));
    }
    // SDL delivers the window manager's answer some time after a request.
    template <class Done>
    bool framesUntil(Done done) {
        for (int i = 0; i < 60 && !done(); ++i) {
            engine.frame(1.0f / 30);
            SDL_Delay(10);
        }
        return done();
    }
    void frameSize(int& w, int& h) { renderer->readPixels(w, h); }

    Engine engine;
    render::Renderer* renderer = nullptr;
    std::string warnings;

private:
    int listener_ = -1;
};

TEST_F(Window, AResizeReachesTheScreenSizeAndTheFrame) {
    engine.frame(1.0f / 30);
    EXPECT_EQ(Screen::width(), 480);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 320, 200);
    ASSERT_TRUE(framesUntil([] { return Screen::width() == 320; })) << Screen::width();
    EXPECT_EQ(Screen::height(), 200);
    int w = 0, h = 0;
    frameSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

// An unmapped window stays out of full screen, so this one is shown (on the test's own X server);
// being shown, it also asks for vsync.
class ShownWindow : public Window {
protected:
    ShownWindow() : Window(false) {}
};

TEST_F(ShownWindow, F11TogglesFullScreenAndBackToItsOwnSize) {
    engine.frame(1.0f / 30);
    // Xvfb's GL has no swap control; then the window says so instead of silently running unpaced.
    EXPECT_TRUE(SDL_GL_GetSwapInterval() == 1 || warnings.find("Render: no vsync") != std::string::npos) << warnings;
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    auto pressF11 = [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&e);
    };
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    pressF11();
    ASSERT_TRUE(framesUntil([&] { return Screen::width() == desktop.w; })) << Screen::width();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(Screen::height(), desktop.h);
    pressF11();
    ASSERT_TRUE(framesUntil([] { return Screen::width() == 480; })) << Screen::width();
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(Window, TheCursorFollowsTheInputSetting) {
    Input::setCursorVisible(false);
    engine.frame(1.0f / 30);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Input::setCursorVisible(true);
    engine.frame(1.0f / 30);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
}  // namespace gorge
