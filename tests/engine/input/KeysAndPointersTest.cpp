/*
 * Checks how key, mouse and touch events that arrive between frames appear to code that polls
 * Input once per frame. Tests send events to the input system, run a frame so that they take
 * effect, and then read the state. A press and its release never show up in the same frame: the
 * later one is put off, so a quick tap or click is not lost.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "platform/input.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

class KeysAndPointers : public test::HeadlessWorld {
protected:
    InputSystem& input() { return *InputSystem::instance(); }
    // Held, pressed-this-frame and released-this-frame of one key, as "HDU" with '-' for false.
    static std::string keyState(const std::string& key) {
        std::string s;
        s += Input::GetKey(key) ? 'H' : '-';
        s += Input::GetKeyDown(key) ? 'D' : '-';
        s += Input::GetKeyUp(key) ? 'U' : '-';
        return s;
    }
};

TEST_F(KeysAndPointers, PressAndReleaseShowForExactlyOneFrame) {
    std::vector<std::string> seen;
    input().onKey("W", true);
    // A repeated press while the key is held must not count as a new one, or the second frame
    // would show D again.
    input().onKey("W", true);  // key repeat
    runFrames(1);
    seen.push_back(keyState("W"));
    runFrames(1);
    seen.push_back(keyState("W"));
    input().onKey("W", false);
    runFrames(1);
    seen.push_back(keyState("W"));
    runFrames(1);
    seen.push_back(keyState("W"));
    EXPECT_EQ(seen, (std::vector<std::string>{"HD-", "H--", "--U", "---"}));
}

TEST_F(KeysAndPointers, ATapBetweenTwoFramesIsHeldForOneFrame) {
    input().onKey("Escape", true);
    // Both events come before the frame. The release is kept for the next one, which is why Escape
    // reads as held first and as released a frame later.
    input().onKey("Escape", false);
    input().onKey("Space", true);
    runFrames(1);
    EXPECT_EQ(keyState("Escape"), "HD-");
    EXPECT_EQ(keyState("Space"), "HD-");  // other keys are not held back
    // The back key follows Escape, including the delayed release.
    EXPECT_TRUE(Input::GetBackKeyDown());
    runFrames(1);
    EXPECT_EQ(keyState("Escape"), "--U");
    EXPECT_TRUE(Input::GetBackKeyUp());
}

TEST_F(KeysAndPointers, UnknownKeyNamesThrowAndAreIgnoredFromTheWindow) {
    // An unknown name from the window is dropped without an error, while asking for one throws.
    // Names are case-sensitive, so "w" is unknown too, and a known key that is not pressed simply
    // reads as false.
    input().onKey("Hyper", true);
    runFrames(1);
    EXPECT_THROW(Input::GetKey("Hyper"), std::invalid_argument);
    EXPECT_THROW(Input::GetKeyDown("w"), std::invalid_argument);
    EXPECT_FALSE(Input::GetKey("Alpha2"));
}

TEST_F(KeysAndPointers, FocusLossReleasesKeysAndPointers) {
    input().onKey("A", true);
    input().onPointer(1, 10, 10, PointerPhase::Down);
    runFrames(1);
    // No release events will follow, so the system makes them up itself.
    input().onFocusLost();
    runFrames(1);
    EXPECT_EQ(keyState("A"), "--U");
    ASSERT_EQ(input().pointerEvents().size(), 1u);
    EXPECT_EQ(input().pointerEvents()[0].phase, PointerPhase::Up);
    // The pointer event says Up, but the touch says Canceled, so code that polls touches can tell
    // this from a finger really being lifted.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    runFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(KeysAndPointers, MouseDrivesPointerZeroAndTheLeftButton) {
    input().onPointer(0, 100, 50, PointerPhase::Move);
    input().onPointer(0, 120, 60, PointerPhase::Down);
    input().onPointer(0, 130, 70, PointerPhase::Move);
    runFrames(1);
    EXPECT_EQ(Input::mousePosition(), Vector2(130, 70));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // All three events are kept for the frame, though the position shows only the last one.
    EXPECT_EQ(input().pointerEvents().size(), 3u);
    EXPECT_EQ(Input::touchCount(), 0);  // the mouse is not a finger
    // A click faster than a frame: the release waits for the next frame, after the press.
    input().onPointer(0, 130, 70, PointerPhase::Up);
    input().onPointer(0, 130, 70, PointerPhase::Down);
    input().onPointer(0, 130, 70, PointerPhase::Up);
    // The button was down, so the queue is Up, Down, Up. Each frame takes one change of the
    // button, and the three frames show release, press and release.
    runFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    runFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    runFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(input().pointerDown(0));
}

TEST_F(KeysAndPointers, FingersGoThroughTheirPhases) {
    input().onPointer(1, 10, 20, PointerPhase::Down);
    input().onPointer(2, 300, 200, PointerPhase::Down);
    runFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // The argument is a place in the list of current touches, not the finger's id: place 1 holds
    // finger 2.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    input().onPointer(1, 15, 26, PointerPhase::Move);
    runFrames(1);
    Touch first = Input::GetTouch(0);
    EXPECT_EQ(first.phase, TouchPhase::Moved);
    // Movement since the previous frame: (15 - 10, 26 - 20).
    EXPECT_EQ(first.deltaPosition, Vector2(5, 6));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    input().onPointer(1, 15, 26, PointerPhase::Up);
    input().onPointer(3, 1, 1, PointerPhase::Move);  // a finger never put down is no touch
    runFrames(1);
    // A lifted finger stays in the list for one more frame so that its end can be seen.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    runFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // With finger 1 gone, finger 2 moves up to place 0, so code that follows a finger across
    // frames must compare fingerId. Place 1 no longer exists and throws.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

}  // namespace
}  // namespace gorge
