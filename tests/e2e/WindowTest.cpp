// The game window itself: resizing, full screen, and the cursor, on a hidden window under Xvfb.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/DemoWindow.h"
#include "platform/gui.h"
#include "platform/input.h"

namespace gorge {
namespace {

class Window : public test::DemoWindow {
protected:
    explicit Window(bool hidden = true) : DemoWindow(480, 270, hidden) {}

    // SDL delivers the window manager's answer some time after a request.
    template <class Done>
    bool framesUntil(Done done) {
        for (int i = 0; i < 60 && !done(); ++i) {
            frames(1);
            SDL_Delay(10);
        }
        return done();
    }
    void frameSize(int& w, int& h) { renderer->readPixels(w, h); }
};

TEST_F(Window, AResizeReachesTheScreenSizeAndTheFrame) {
    frames(1);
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
    frames(1);
    // Xvfb's GL has no swap control; then the window says so, and the game paces its own frames.
    bool said = std::any_of(warnings.begin(), warnings.end(), [](auto& w) { return w.find("Render: no vsync") == 0; });
    EXPECT_EQ(renderer->vsync(), SDL_GL_GetSwapInterval() == 1);
    EXPECT_NE(renderer->vsync(), said);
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
    frames(1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Input::setCursorVisible(true);
    frames(1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
}  // namespace gorge
