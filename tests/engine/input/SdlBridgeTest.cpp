// The window's SDL events reach the input module as the game names them, in drawable pixels.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBridge.h"
#include "platform/input.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

// Tests build raw SDL events with the helpers, pass them through send and run a frame before they
// read Input, because presses and releases are seen per frame.
class SdlBridge : public test::HeadlessWorld {
protected:
    // A high-DPI window: 640x360 points drawn as 1280x720 pixels.
    SdlWindowMetrics metrics{640, 360, 1280, 720};
    // The result tells whether the bridge took the event as input: true for a W press, false for a
    // focus loss.
    bool send(SDL_Event e) { return forwardSdlInputEvent(e, metrics); }
    SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        return e;
    }
    SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data are separate members of SDL's event union, so the coordinates
        // must go into the one that matches the type.
        if (type == SDL_MOUSEMOTION) e.motion.x = x, e.motion.y = y, e.motion.which = which;
        else e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
        return e;
    }
    // x and y are fractions of the window from 0 to 1, unlike the mouse's points.
    SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        return e;
    }
};

TEST_F(SdlBridge, KeysAreNamedAndRepeatsIgnored) {
    EXPECT_TRUE(send(key(SDLK_w, true)));
    send(key(SDLK_2, true));
    send(key(SDLK_AC_BACK, true));
    runFrames(1);
    EXPECT_TRUE(Input::GetKeyDown("W"));
    EXPECT_TRUE(Input::GetKey("Alpha2"));
    EXPECT_TRUE(Input::GetKey("AC_BACK"));
    // The release and the stale repeat fall in the same frame, so GetKeyUp must hold while GetKey
    // stays false.
    send(key(SDLK_w, false));
    send(key(SDLK_w, true, true));  // a late auto-repeat must not press it again
    runFrames(1);
    EXPECT_TRUE(Input::GetKeyUp("W"));
    EXPECT_FALSE(Input::GetKey("W"));
    EXPECT_STREQ(keyNameForSdlKeycode(SDLK_RSHIFT), "RightShift");
    EXPECT_STREQ(keyNameForSdlKeycode(SDLK_F12), "F12");
    EXPECT_STREQ(keyNameForSdlKeycode(SDLK_KP_7), "Keypad7");
    // A key without a name gives an empty string, not a null pointer.
    EXPECT_STREQ(keyNameForSdlKeycode(SDLK_MENU), "");
}

TEST_F(SdlBridge, MouseAndFingersBecomePointersInPixels) {
    send(mouse(SDL_MOUSEMOTION, 100, 50));
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    // Taken as a real mouse this would move the pointer to (600, 600), so the position below also
    // shows that it was dropped.
    send(mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID));  // SDL's copy of a finger
    send(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    send(finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f));
    runFrames(1);
    // Points are scaled by 1280/640 and 720/360: (100, 50) becomes (200, 100).
    EXPECT_EQ(Input::mousePosition(), Vector2(200, 100));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // 0.5 of 1280 and 0.25 of 720.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(640, 180));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    // The first finger lifts; a new one takes the lowest free id again.
    send(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    // The lifted finger must be gone from the list after these frames, or the count below would be
    // 3.
    runFrames(2);
    send(finger(SDL_FINGERDOWN, 55, 0.9f, 0.9f));
    runFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // The newcomer has the lower id but comes second: the list is not sorted by id.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(SdlBridge, FocusLossLetsGoOfHeldKeysButStaysTheWindowsEvent) {
    send(key(SDLK_LEFT, true));
    runFrames(1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FALSE(send(focus));
    runFrames(1);
    EXPECT_TRUE(Input::GetKeyUp("LeftArrow"));
}

}  // namespace
}  // namespace gorge
