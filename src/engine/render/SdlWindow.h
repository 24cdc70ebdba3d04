#pragma once
// The SDL window with its GL 3.3 core (or GLES 3) context. It forwards input events to the input
// module, handles resizing, closing and F11 (fullscreen), and reports its drawable size (pixels,
// which differ from window points on high-DPI screens) to the UI's Screen.

#include <memory>
#include <string>

#include "engine/core/Runtime.h"

struct SDL_Window;

namespace gorge::render {

class SdlWindow {
public:
    // Null with a message in `error` when there is no display or no GL 3.3 context.
    static std::unique_ptr<SdlWindow> open(const RuntimeOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The open window, if any.
    static SdlWindow* current();

    // Drains SDL's queue: input goes to the input module, quit requests to the engine.
    void pumpEvents();
    void swap();
    void toggleFullscreen();
    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }
    bool gles() const { return gles_; }
    bool vsync() const { return vsync_; }
    bool hidden() const { return hidden_; }
    // True once after the window system lost the window's pixels (uncovered, shown again).
    bool takeExposed() {
        bool e = exposed_;
        exposed_ = false;
        return e;
    }

private:
    SdlWindow() = default;
    void refreshSize();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawW_ = 0, drawH_ = 0;
    int windowedW_ = 0, windowedH_ = 0;  // window points before going full screen
    bool gles_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool cursorShown_ = true;
    bool hidden_ = false;
    bool exposed_ = false;
};

}  // namespace gorge::render
