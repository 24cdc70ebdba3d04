#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/curve.h"
#include "platform/math.h"
#include "support/VectorExpect.h"

using namespace gorge;

using test::expectNear;

TEST(Euler, KnownRotationsOfTheAxes) {
    // Left-handed, y up, z forward: yaw 90 turns forward to the right, pitch 90 turns it down,
    // roll 90 turns right to up.
    expectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    expectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    expectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    expectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

TEST(Euler, AppliesZThenXThenY) {
    // Roll 90 takes right to up; pitch 90 then takes up to forward; yaw 90 takes forward to right.
    expectNear(Quaternion::Euler(90, 90, 90) * Vector3::right(), Vector3::right());
    // Same as composing the single-axis rotations by hand.
    Quaternion byHand = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
    Quaternion combined = Quaternion::Euler(20, 30, 10);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(byHand, combined)), 1.0f, 1e-6f);
}

TEST(Euler, IsTheProductOfTheThreeAxisTurnsBitForBit) {
    // Scripts turn colliders by Euler angles every step: any rounding of its own would move a ride.
    const Vector3 cases[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {0, 1.2f, 0}, {37.5f, -120.25f, 3e-4f}, {90, 90, 90}, {1e6f, -7, 359.99f}};
    for (Vector3 c : cases) {
        Quaternion byAxes = Quaternion::AngleAxis(c.y, Vector3::up()) * Quaternion::AngleAxis(c.x, Vector3::right()) *
                            Quaternion::AngleAxis(c.z, Vector3::forward());
        Quaternion e = Quaternion::Euler(c);
        const float got[] = {e.x, e.y, e.z, e.w}, want[] = {byAxes.x, byAxes.y, byAxes.z, byAxes.w};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want[i]))
                << "euler " << c.x << "," << c.y << "," << c.z << " component " << i;
    }
}

TEST(Euler, ReadsBackWrappedIntoZeroTo360) {
    struct Case { Vector3 in, out; };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{0, 360, 0}, {0, 0, 0}},
        {{30, 400, -20}, {30, 40, 340}},
        // Pitch past 90 reads back as an equivalent triple: (180-100, y+180, z+180).
        {{100, 0, 0}, {80, 180, 180}},
        // Straight down: gimbal lock puts everything in y.
        {{90, 0, 0}, {90, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            float d = std::fmod(std::fabs(e[i] - c.out[i]), 360.0f);
            EXPECT_LT(std::min(d, 360.0f - d), 1e-2f) << "in " << c.in.x << "," << c.in.y << "," << c.in.z << " axis " << i
                                                       << " got " << e[i];
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(Quaternion, LookRotationUsesTheUpHint) {
    Quaternion q = Quaternion::LookRotation(Vector3::right());
    expectNear(q * Vector3::forward(), Vector3::right());
    expectNear(q * Vector3::up(), Vector3::up());
    // With the hint along x, looking forward rolls the frame so +y lies towards +x.
    Quaternion r = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    expectNear(r * Vector3::up(), Vector3::right());
    // A zero direction gives identity; forward parallel to up still faces forward.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    expectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Quaternion, FromToRotationIsTheShortestArc) {
    Quaternion q = Quaternion::FromToRotation(Vector3::up(), Vector3::right());
    expectNear(q * Vector3::up(), Vector3::right());
    expectNear(q * Vector3::forward(), Vector3::forward());  // the axis is z: forward stays
    expectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
}

TEST(Quaternion, SlerpClampsAndHalvesTheAngle) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    expectNear(Quaternion::Slerp(a, b, 0.5f).eulerAngles(), {0, 45, 0});
    expectNear(Quaternion::Slerp(a, b, 2.0f).eulerAngles(), {0, 90, 0});
    expectNear(Quaternion::Slerp(a, b, -1.0f).eulerAngles(), {0, 0, 0});
}

TEST(Mathf, LerpsClampTheirParameter) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    // The short way round, and not wrapped afterwards.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0, 270, 1.0f), -90);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
}

TEST(Mathf, RoundingModes) {
    struct Case { double v, even, away; };
    const Case cases[] = {
        {2.5, 2, 3}, {3.5, 4, 4}, {-2.5, -2, -3}, {0.5, 0, 1}, {-0.5, 0, -1}, {2.4, 2, 2}, {2.6, 3, 3}, {375.0, 375, 375},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundHalfToEven(c.v), c.even) << c.v;
        EXPECT_EQ(Mathf::RoundHalfAwayFromZero(c.v), c.away) << c.v;
    }
}

TEST(Curve, HoldsTheEndKeysAndSurvivesANaNTime) {
    AnimationCurve c({{0, 20}, {100, 1}});
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 20);
    EXPECT_FLOAT_EQ(c.Evaluate(500), 1);
    // A NaN (from a broken speed, say) once read past the end of the keys.
    EXPECT_FLOAT_EQ(c.Evaluate(std::nanf("")), 20);
}
