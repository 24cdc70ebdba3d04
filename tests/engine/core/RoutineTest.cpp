/*
 * Drives coroutines through whole frames of a headless world and checks when they resume and what
 * ends them. StartCoroutine runs a body at once up to its first co_await; later steps happen
 * inside runFrames. The bodies leave labels with frame numbers in the component's marks, and the
 * tests read those together with the logged errors and the scheduler's count of live routines.
 */
#include <gtest/gtest.h>

#include "engine/core/RoutineScheduler.h"
#include "support/HeadlessWorld.h"

using namespace gorge;

namespace {
// Test component whose members are the routine bodies, so each body writes to the marks of the
// component it was started on.
class Waiter : public Behaviour {
public:
    std::vector<std::pair<std::string, int>> marks;  // label, frame
    void mark(const std::string& label) { marks.emplace_back(label, Time::frameCount()); }

    Routine WaitSeconds(float s) {
        mark("begin");
        co_await WaitForSeconds{s};
        mark("after wait");
    }
    Routine TwoFrames() {
        mark("f0");
        co_await NextFrame{};
        mark("f1");
        co_await NextFrame{};
        mark("f2");
    }
    Routine Inner() {
        co_await NextFrame{};
        mark("inner done");
    }
    Routine Outer() {
        co_await Inner();
        mark("outer resumed");
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
    // Stays unset in these tests, so evaluating the wait condition below fails instead of giving
    // true or false.
    Ref<GameObject> gone;
    Routine WaitsOnAMissingObject() {
        co_await WaitUntil{[this] { return gone->activeSelf(); }};
        mark("never");
    }
    // Has no exit of its own, so it can end only from outside. Tests use it to see whether a
    // routine is still being resumed: one tick at the start, then one per frame.
    Routine Forever() {
        for (;;) {
            mark("tick");
            co_await NextFrame{};
        }
    }
};
}  // namespace

using Routines = test::HeadlessWorld;

TEST_F(Routines, WaitForSecondsResumesInTheFirstFrameAtOrPastItsEnd) {
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    runFrames(1, 0.1f);
    w.StartCoroutine(w.WaitSeconds(0.25f));  // started at t = 0.1: due at 0.35
    ASSERT_EQ(w.marks.size(), 1u);           // runs at once up to its first wait
    runFrames(2, 0.1f);                      // t = 0.3
    EXPECT_EQ(w.marks.size(), 1u);
    runFrames(1, 0.1f);  // t = 0.4
    ASSERT_EQ(w.marks.size(), 2u);
    // The first frame ran before the start, so frames 2 and 3 end at 0.2 and 0.3, and frame 4 is
    // the first at or past 0.35.
    EXPECT_EQ(w.marks[1].second, 4);
}

TEST_F(Routines, ScaledWaitsHoldWhileTheTimeScaleIsZero) {
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    w.StartCoroutine(w.WaitSeconds(0.1f));
    Time::setTimeScale(0);
    // Ten seconds of frame time pass, yet the 0.1 s wait makes no progress because it counts
    // scaled time.
    runFrames(100, 0.1f);
    EXPECT_EQ(w.marks.size(), 1u);
    Time::setTimeScale(1);
    runFrames(1, 0.1f);
    EXPECT_EQ(w.marks.size(), 2u);
}

TEST_F(Routines, NextFrameAndNestedRoutines) {
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    w.StartCoroutine(w.TwoFrames());
    runFrames(2);
    ASSERT_EQ(w.marks.size(), 3u);
    // Started in frame 0, so each NextFrame moves the body on by exactly one frame.
    EXPECT_EQ(w.marks[1].second, 1);
    EXPECT_EQ(w.marks[2].second, 2);
    w.marks.clear();
    w.StartCoroutine(w.Outer());
    runFrames(3);
    // Awaiting a routine holds the outer one until the inner body has run to its end, which fixes
    // the order of the two marks.
    ASSERT_EQ(w.marks.size(), 2u);
    EXPECT_EQ(w.marks[0].first, "inner done");
    EXPECT_EQ(w.marks[1].first, "outer resumed");
}

TEST_F(Routines, AFailingStepIsLoggedAndEndsOnlyThatRoutine) {
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    w.StartCoroutine(w.Throws());
    w.StartCoroutine(w.Forever());
    runFrames(3);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("routine failed"), std::string::npos);
    // One tick at the start and one in each of the 3 frames.
    EXPECT_EQ(w.marks.size(), 4u);  // the other routine kept ticking
}

TEST_F(Routines, AFailingWaitConditionIsLoggedOnceAndEndsThatRoutine) {
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    w.StartCoroutine(w.WaitsOnAMissingObject());
    w.StartCoroutine(w.Forever());
    runFrames(3);
    EXPECT_EQ(errors().size(), 1u);
    // Only the endless routine is left. The failed condition is not tried again in later frames,
    // which would have logged more errors.
    EXPECT_EQ(engine.routines().count(), 1u);
    EXPECT_EQ(w.marks.size(), 4u);
}

TEST_F(Routines, RoutinesEndWithTheirComponentOrItsObjectsDeactivation) {
    GameObject& go = GameObject::Create("w");
    auto& w = go.AddComponent<Waiter>();
    w.StartCoroutine(w.Forever());
    runFrames(2);
    EXPECT_EQ(engine.routines().count(), 1u);
    go.setActive(false);
    runFrames(2);
    // One tick at the start and two from the first two frames; the two frames while inactive add
    // none.
    EXPECT_EQ(w.marks.size(), 3u);
    go.setActive(true);
    // A fresh routine is needed here, so that destroying the object is tested with one that is
    // really running.
    w.StartCoroutine(w.Forever());
    Object::Destroy(&go);
    runFrames(2);
    EXPECT_EQ(engine.routines().count(), 0u);
}
