// The movers' rules, step by step, on bare objects.

#include <gtest/gtest.h>

#include <cmath>

#include "level/JinjaMove.h"
#include "level/JinjaMove2.h"
#include "level/Rotate.h"
#include "level/SineMove.h"
#include "level/UpDownMove.h"
#include "level/WariGari.h"
#include "level/WaterUp.h"
#include "support/HeadlessWorld.h"
#include "support/VectorExpect.h"

namespace gorge::test {
namespace {

using Movers = HeadlessWorld;
// At 50 steps per second this fixes the step counts that the expectations below are worked out
// from: runSeconds(0.5f, kDt) is 25 steps, and a speed of 2 advances a running parameter by 0.04 a
// frame.
constexpr float kDt = 0.02f;  // frames of one fixed step each

// The component is left at its defaults, so the expected numbers depend on its step of 0.03 and
// its length of 5. Changing either default means working them out again.
TEST_F(Movers, UpDownMoveStrokesFlipOnTheFrameThatWouldPassTheLength) {
    GameObject& lift = GameObject::Create("lift");
    lift.AddComponent<UpDownMove>();
    float top = 0;
    int firstDownFrame = -1;
    for (int frame = 1; frame <= 400; ++frame) {
        float before = lift.transform().position().y;
        runFrames(1, kDt);
        float y = lift.transform().position().y;
        top = std::max(top, y);
        // Only the first descent is kept, because 400 frames also cover later strokes, which would
        // overwrite it.
        if (firstDownFrame < 0 && y < before) firstDownFrame = frame;
    }
    // 5 / 0.03 = 166.7 steps up: the 167th would pass 5, so it already goes down.
    EXPECT_EQ(firstDownFrame, 167);
    // The peak is 166 * 0.03 = 4.98. A mover that stepped first and checked afterwards would reach
    // 5.01 and fail here.
    EXPECT_NEAR(top, 166 * 0.03f, 1e-3f);
    EXPECT_LE(top, 5.0f);
}

TEST_F(Movers, UpDownMoveLaterStrokesRunOneStepLonger) {
    GameObject& lift = GameObject::Create("lift");
    lift.AddComponent<UpDownMove>();
    std::vector<float> turns;
    // Starting with an upward direction keeps the first rising frame from being recorded as a
    // turn.
    float last = 0, dir = 1;
    for (int frame = 0; frame < 1200; ++frame) {
        runFrames(1, kDt);
        float y = lift.transform().position().y;
        float d = y > last ? 1.0f : -1.0f;
        // The turning point is the height before the reversing step, so last must still hold the
        // previous frame's value here and is updated only at the end of the loop.
        if (d != dir) turns.push_back(last);
        dir = d;
        last = y;
    }
    ASSERT_GE(turns.size(), 3u);
    // First stroke 166 steps up, then 167 steps per stroke (the flipping step is not counted).
    EXPECT_NEAR(turns[0] - turns[1], 167 * 0.03f, 1e-3f);
    EXPECT_NEAR(turns[2] - turns[1], 167 * 0.03f, 1e-3f);
}

struct SineCase {
    const char* name;
    const char* axis;
    // The rows show which term lands on which axis: g is the running parameter, s and c the sine
    // and cosine terms. For "x", x takes g and z takes s, while "tornado" uses all three. An
    // unknown name gives no movement.
    Vector3 firstStep;  // with speed 2, radius 3, frame 0.02: g = 0.04, s = 3 sin 0.04, c = 3 cos 0.04
};

class SineMoveFirstFrame : public HeadlessWorld, public testing::WithParamInterface<SineCase> {};

TEST_P(SineMoveFirstFrame, MovesBackByTheFirstDisplacement) {
    GameObject& block = GameObject::Create("block");
    auto& m = block.AddComponent<SineMove>();
    m.speed = 2;
    m.radius = 3;
    m.length = 5;
    m.axis = GetParam().axis;
    runFrames(1, kDt);
    EXPECT_FLOAT_EQ(m.runningTime, 0.04f);
    // The block moves against the computed displacement, hence the factor -1. For "x" it ends at
    // about (-0.04, 0, -0.12). Upper and mixed case names must give the same result as lower case
    // ones.
    expectNear(block.transform().position(), GetParam().firstStep * -1, 1e-5f);
}

// With radius 3, s is about 0.12 and c about 2.998, so the tornado case jumps almost a full radius
// in its first frame.
const float g = 0.04f, s = 3 * std::sin(0.04f), c = 3 * std::cos(0.04f);
INSTANTIATE_TEST_SUITE_P(Axes, SineMoveFirstFrame,
                         testing::Values(SineCase{"x", "x", {g, 0, s}}, SineCase{"UpperX", "X", {g, 0, s}},
                                         SineCase{"y", "y", {s, g, 0}}, SineCase{"zx", "zx", {s, 0, g}},
                                         SineCase{"MixedZy", "Zy", {0, s, g}}, SineCase{"tornado", "TORNADO", {s, c, g}},
                                         SineCase{"unknown", "w", {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movers, SineMoveTurnsBackAfterLengthAndReturnsNearItsStart) {
    GameObject& block = GameObject::Create("block");
    auto& m = block.AddComponent<SineMove>();
    m.speed = 1;
    m.radius = 0.5f;
    m.length = 2;
    m.axis = "x";
    int out = 0;
    float farthest = 0;
    // toggle stays true on the way out. The position is read before each frame, so farthest leaves
    // out the frame that flips, and the cap of 300 ends the loop if the flip never comes.
    while (m.toggle && out < 300) {
        farthest = block.transform().position().x;
        runFrames(1, kDt);
        ++out;
    }
    // About 100 frames of 0.02 to run the parameter up to 2, the flip in the frame after.
    EXPECT_NEAR(out, 101, 1);
    runFrames(out - 1, kDt);
    // The steps are the running parameter itself, so the far point is about 100 units out.
    EXPECT_LT(farthest, -95);
    // The way out adds 0.02 * (1 + 2 + ... + 100) = 101 units. The way back cancels this only
    // roughly, so the tolerance is a tenth of the farthest distance instead of a fixed small
    // number.
    EXPECT_LT(std::fabs(block.transform().position().x), 0.1f * std::fabs(farthest));
}

struct AxisCase {
    const char* name;
    const char* axis;
    // RotateAxes reads this as Euler angles in degrees, while WariGariAxes reads it as a unit
    // direction that it scales itself. A zero vector means that the name is not recognised.
    Vector3 expected;
};

class RotateAxes : public HeadlessWorld, public testing::WithParamInterface<AxisCase> {};

// 90 degrees per second for half a second gives the 45 in the table. Unlike SineMove and WariGari,
// Rotate must ignore upper case names, so "Y" and "Z" are expected to leave the bar unturned.
TEST_P(RotateAxes, TurnsOnlyForExactLowerCaseNames) {
    GameObject& bar = GameObject::Create("bar");
    auto& r = bar.AddComponent<Rotate>();
    r.speed = 90;
    r.axis = GetParam().axis;
    runSeconds(0.5f, kDt);  // 25 steps
    expectNear(bar.transform().localEulerAngles(), GetParam().expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Names, RotateAxes,
                         testing::Values(AxisCase{"y", "y", {0, 45, 0}}, AxisCase{"x", "x", {45, 0, 0}},
                                         AxisCase{"z", "z", {0, 0, 45}}, AxisCase{"UpperY", "Y", {0, 0, 0}},
                                         AxisCase{"UpperZ", "Z", {0, 0, 0}}, AxisCase{"empty", "", {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

class WariGariAxes : public HeadlessWorld, public testing::WithParamInterface<AxisCase> {};

TEST_P(WariGariAxes, FirstStepsGoTowardsThePositiveAxisAndUnknownAxesNeverMove) {
    GameObject& wall = GameObject::Create("wall");
    auto& w = wall.AddComponent<WariGari>();
    w.speed = 1;
    w.length = 0.1f;
    w.axis = GetParam().axis;
    runFrames(1, kDt);
    // Each step adds length * cos(speed * time), so the first one is 0.1 * cos(0.02), just under
    // 0.1, along the positive axis.
    expectNear(wall.transform().position(), GetParam().expected * (0.1f * std::cos(0.02f)), 1e-6f);
    runSeconds(10, kDt);
    // Ten more seconds matter only for unknown names, which must still be at exactly zero.
    // Recognised axes are somewhere in their swing by then and are not checked.
    if (GetParam().expected == Vector3{}) expectNear(wall.transform().position(), {}, 0);
}

INSTANTIATE_TEST_SUITE_P(Names, WariGariAxes,
                         testing::Values(AxisCase{"x", "x", {1, 0, 0}}, AxisCase{"UpperY", "Y", {0, 1, 0}},
                                         AxisCase{"z", "z", {0, 0, 1}}, AxisCase{"unknown", "q", {0, 0, 0}},
                                         AxisCase{"twoLetters", "xy", {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Adding up steps of 0.1 * cos(2t) every 0.02 s gives about 2.5 * sin(2t). One swing lasts about
// 157 frames, so 400 frames reach both extremes.
TEST_F(Movers, WariGariSwingsAboutItsStart) {
    GameObject& wall = GameObject::Create("wall");
    auto& w = wall.AddComponent<WariGari>();
    w.speed = 2;
    w.length = 0.1f;
    w.axis = "x";
    float lo = 0, hi = 0;
    for (int i = 0; i < 400; ++i) {
        runFrames(1, kDt);
        lo = std::min(lo, wall.transform().position().x);
        hi = std::max(hi, wall.transform().position().x);
    }
    // Amplitude about length / (speed * step) = 2.5 each way.
    EXPECT_NEAR(hi, 2.5f, 0.1f);
    EXPECT_NEAR(lo, -2.5f, 0.1f);
}

// The component sits on one object and moves another through waterObj. Over 40 seconds the height
// goes from -1 to 19, while x and z must keep their values.
TEST_F(Movers, WaterUpRaisesTheWaterHalfAUnitPerSecondWithoutLimit) {
    GameObject& water = GameObject::Create("water");
    water.transform().setPosition({3, -1, 4});
    GameObject& riser = GameObject::Create("riser");
    riser.AddComponent<WaterUp>().waterObj = Ref<GameObject>(&water);
    runSeconds(40, kDt);
    expectNear(water.transform().position(), {3, 19, 4}, 1e-2f);
}

struct PathCase {
    const char* name;
    float phase;
    Vector2 point;  // in units of the radius
};

class JinjaMovePath : public testing::TestWithParam<PathCase> {};

// The table fits x = sin(cos p) and y = cos(sin p) - 1. At a quarter turn that is x = 0 and y =
// cos(1) - 1 = -0.4597, and the curve is back at its start after a full turn.
TEST_P(JinjaMovePath, FollowsTheNestedSineCurve) {
    Vector2 p = JinjaMove::PathPoint(GetParam().phase, 2);
    EXPECT_NEAR(p.x, 2 * GetParam().point.x, 1e-4f);
    EXPECT_NEAR(p.y, 2 * GetParam().point.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Phases, JinjaMovePath,
                         testing::Values(PathCase{"start", 0, {0.841471f, 0}}, PathCase{"middle", 1.5707963f, {0, -0.459698f}},
                                         PathCase{"end", 3.1415927f, {-0.841471f, 0}},
                                         PathCase{"back", 6.2831853f, {0.841471f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movers, JinjaMoveHangsUnderItsPivotFacingIt) {
    struct Case {
        float speed, radius;
        Vector3 local;  // after one step
    };
    GameObject::Create("bike").setTag("Player");
    // Speed 0 holds the phase at its start, so the seat lands at 3 * 0.841471 = 2.524 on x. Radius
    // 0 puts it on the pivot whatever the phase. In both cases the initial local z of 5 must be
    // replaced by 0.
    for (Case c : {Case{0, 3, {3 * 0.841471f, 0, 0}}, Case{2, 0, {0, 0, 0}}}) {
        GameObject& pivot = GameObject::Create("pivot");
        pivot.transform().setPosition({0, 10, 0});
        GameObject& seat = GameObject::Create("seat");
        seat.transform().setParent(&pivot.transform(), false);
        seat.transform().setLocalPosition({0, 0, 5});
        auto& j = seat.AddComponent<JinjaMove>();
        j.speed = c.speed;
        j.radius = c.radius;
        runFrames(1, kDt);
        expectNear(seat.transform().localPosition(), c.local, 1e-4f);
        // With radius 0 the seat is at the pivot and there is no direction to normalise, so the
        // facing is checked only for a positive radius.
        if (c.radius > 0) expectNear(seat.transform().up(), (pivot.transform().position() - seat.transform().position()).normalized(), 1e-4f);
        Object::Destroy(&pivot);
        runFrames(1, kDt);
    }
}

TEST_F(Movers, JinjaMoveWithoutAPivotSaysSoOnceAndStays) {
    GameObject& seat = GameObject::Create("seat");
    seat.transform().setPosition({1, 2, 3});
    auto& j = seat.AddComponent<JinjaMove>();
    j.speed = 1;
    j.radius = 2;
    // The carry check needs a bike.
    GameObject::Create("bike").setTag("Player");
    runFrames(20, kDt);
    // Twenty frames with a single error show that the complaint is not repeated each frame. The
    // position is then compared with zero tolerance.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("no parent"), std::string::npos);
    expectNear(seat.transform().position(), {1, 2, 3}, 0);
}

struct RockCase {
    const char* name;
    int phase;
    float timer;
    float angle;  // speed 0.7
};

class JinjaMove2Phases : public testing::TestWithParam<RockCase> {};

TEST_P(JinjaMove2Phases, StepAngleFollowsThePhase) {
    EXPECT_NEAR(JinjaMove2::StepAngle(GetParam().phase, GetParam().timer, 0.7f), GetParam().angle, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, JinjaMove2Phases,
                         testing::Values(RockCase{"slowingAtStart", 0, 0.25f, 0.525f},
                                         RockCase{"speedingUpBack", 1, 0.25f, -0.175f},
                                         RockCase{"slowingBack", 2, 0.25f, -0.525f},
                                         RockCase{"speedingUpForth", 3, 0.25f, 0.175f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movers, JinjaMove2RocksToOneSideAndBackInAnyLetterCase) {
    for (const char* axis : {"z", "Z"}) {
        SCOPED_TRACE(axis);
        GameObject& log = GameObject::Create("log");
        auto& r = log.AddComponent<JinjaMove2>();
        r.axis = axis;
        float widest = 0;
        // Phases 0 and 1, about 50 steps each at 50 steps per second: out to one side and back.
        while (r.phase < 2) {
            runFrames(1, kDt);
            // DeltaAngle turns an Euler reading such as 359 into -1. Without it, a slight
            // overshoot past zero would count as the widest angle.
            widest = std::max(widest, Mathf::DeltaAngle(0, log.transform().localEulerAngles().z));
        }
        // The step shrinks evenly from 0.7 to 0 over about 50 steps, which averages to half: 17.5
        // degrees. The tolerance leaves room for a phase running a step longer or shorter.
        EXPECT_NEAR(widest, 0.7f * 50 / 2, 1.5f);
        EXPECT_NEAR(Mathf::DeltaAngle(0, log.transform().localEulerAngles().z), 0, 2.0f);
        EXPECT_NEAR(Mathf::DeltaAngle(0, log.transform().localEulerAngles().x), 0, 1e-3f);
        Object::Destroy(&log);
        runFrames(1, kDt);
    }
}

TEST_F(Movers, JinjaMove2WithAnUnknownAxisStaysStill) {
    GameObject& log = GameObject::Create("log");
    log.AddComponent<JinjaMove2>().axis = "w";
    runSeconds(3, kDt);
    expectNear(log.transform().localEulerAngles(), {}, 0);
}

}  // namespace
}  // namespace gorge::test
