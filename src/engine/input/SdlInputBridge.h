#pragma once
// Turns SDL events into InputSystem calls, for the window's event loop. It lives apart from the
// input module (its own library, engine_input_sdl) so that the module itself needs no SDL.
//
//   SDL_Event e;
//   while (SDL_PollEvent(&e)) {
//       if (gorge::forwardSdlInputEvent(e, metrics)) continue;
//       ... window events ...
//   }
//
// The window must have initialised SDL_INIT_GAMECONTROLLER for gamepads; the bridge opens each
// controller when SDL reports it added and closes it when removed. Mouse events that SDL makes
// up from touches (and the reverse) are dropped, so a finger is one pointer, not two.

union SDL_Event;

namespace gorge {

struct SdlWindowMetrics {
    int windowWidth = 1280;    // window size in points (what SDL mouse events use)
    int windowHeight = 720;
    int drawableWidth = 1280;  // size in pixels (SDL_GL_GetDrawableSize)
    int drawableHeight = 720;
};

// Forwards keyboard, mouse, touch, gamepad and focus-lost events to InputSystem::instance().
// Returns true when the event was one of those (even with no input module running). A window
// focus-lost event is forwarded (it releases every key) but returns false: the window handles it too.
bool forwardSdlInputEvent(const SDL_Event& event, const SdlWindowMetrics& metrics);

// Key name of an SDL keycode as platform/input.h spells it; empty for keys the game has no name for.
const char* keyNameForSdlKeycode(int sdlKeycode);

// Shows or hides the mouse cursor as the game last asked (Input::setCursorVisible); call once a frame.
void applySdlCursorVisibility();

// Closes the controllers the bridge opened; call before SDL_Quit.
void closeSdlGamepads();

}  // namespace gorge
