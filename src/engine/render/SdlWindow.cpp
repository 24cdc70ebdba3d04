#include "engine/render/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/input/SdlInputBridge.h"
#include "engine/ui/ScreenState.h"
#include "platform/input.h"
#include "platform/log.h"

namespace gorge::render {

namespace {
SdlWindow* g_current = nullptr;
}

SdlWindow* SdlWindow::current() { return g_current; }

std::unique_ptr<SdlWindow> SdlWindow::open(const RuntimeOptions& o, std::string& error) {
    // SDL keeps its D-Bus connection for the process unless told otherwise; leak checks count it.
    SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
    // With no display SDL falls back to its offscreen (EGL) driver. That is what a hidden window
    // for screenshots wants, but a player would get a game nobody can see. A display that is named
    // but refuses the connection may be busy or still starting (a session's X server), so it gets
    // a few more tries before the game gives up.
    const bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    const int tries = displayNamed && !o.hiddenWindow ? 12 : 1;
    std::string driver;
    for (int attempt = 1;; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            error = std::string("no display: ") + SDL_GetError();
            return nullptr;
        }
        driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (o.hiddenWindow || (driver != "offscreen" && driver != "dummy")) break;
        SDL_Quit();
        if (attempt == tries) {
            error = "no display (SDL found only its '" + driver + "' video driver; is DISPLAY or WAYLAND_DISPLAY set?)";
            return nullptr;
        }
        if (attempt == 1) Log::Warn("Render", "the display did not answer; trying again");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
#ifdef __ANDROID__
    w->gles_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hiddenWindow) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->fullscreen_ = o.fullscreen;
    w->hidden_ = o.hiddenWindow;
    w->window_ = SDL_CreateWindow("Gorge Leap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("OpenGL 3.3 core is not available: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        SDL_Quit();
        return nullptr;
    }
    int version = epoxy_gl_version();
    if (!w->gles_ && version < 33) {
        error = "OpenGL 3.3 core is not available (the driver offers " + std::to_string(version / 10) + "." +
                std::to_string(version % 10) + ")";
        return nullptr;  // the destructor releases the context and SDL
    }
    // Vsync for the player; a hidden window renders as fast as it can.
    if (SDL_GL_SetSwapInterval(o.hiddenWindow ? 0 : 1) == 0) w->vsync_ = !o.hiddenWindow;
    else if (!o.hiddenWindow) Log::Warn("Render", std::string("no vsync: ") + SDL_GetError());
    w->refreshSize();
    g_current = w.get();
    Log::Info("Render", Log::Format("{} on {} ({}x{} pixels)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), w->drawW_, w->drawH_));
    return w;
}

SdlWindow::~SdlWindow() {
    if (g_current == this) g_current = nullptr;
    ui::setScreenSize(0, 0);  // back to the runtime options' size
    closeSdlGamepads();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::refreshSize() {
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    ui::setScreenSize(drawW_, drawH_);
}

void SdlWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreen_) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager (a bare X server, a kiosk) nobody else gives the window its size back.
    if (!fullscreen_ && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    refreshSize();
}

void SdlWindow::pumpEvents() {
    SdlWindowMetrics metrics;
    SDL_GetWindowSize(window_, &metrics.windowWidth, &metrics.windowHeight);
    metrics.drawableWidth = drawW_;
    metrics.drawableHeight = drawH_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
        if (forwardSdlInputEvent(e, metrics)) continue;
        if (e.type == SDL_QUIT) {
            if (auto* engine = Engine::currentOrNull()) engine->requestQuit();
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            refreshSize();
        } else if (e.type == SDL_WINDOWEVENT &&
                   (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)) {
            exposed_ = true;
        }
    }
    bool wantCursor = Input::cursorVisible();
    if (wantCursor != cursorShown_) {
        SDL_ShowCursor(wantCursor ? SDL_ENABLE : SDL_DISABLE);
        cursorShown_ = wantCursor;
    }
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace gorge::render
