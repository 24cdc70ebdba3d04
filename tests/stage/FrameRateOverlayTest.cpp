/*
 * Feeds frames of known length to the two frame-rate displays and compares their smoothed time,
 * lowest rate and label with values worked out by hand.
 */
#include "platform/gui.h"
#include "stage/FPSChecker.h"
#include "stage/FrameChecker.h"
#include "store/NumberText.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

using FrameRateOverlay = test::HeadlessWorld;

TEST(FPSCheckerLabel, ShowsMillisecondsWithOneDecimalAndWholeFrames) {
    // 1/60 s is 16.67 ms, rounded to one decimal, while the rate is shown without decimals.
    EXPECT_EQ(FPSChecker::Label(1.0f / 60), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSChecker::Label(0.04f), "40.0 ms (25 fps)");
    EXPECT_EQ(FPSChecker::Label(0), "0.0 ms (Infinity fps)") << "a paused game's frame time is 0";
}

TEST_F(FrameRateOverlay, SmoothingStartsFromZeroAndSettlesOnTheFrameTime) {
    auto& checker = GameObject::Create("fps").AddComponent<FPSChecker>();
    runFrames(1, 1.0f / 60);
    EXPECT_NEAR(checker.deltaTime, 0.1f / 60, 1e-6f) << "a tenth of the gap per frame";
    // Each frame leaves nine tenths of the gap, so after 200 more almost nothing of it remains.
    runFrames(200, 1.0f / 60);
    ASSERT_FALSE(GUI::recorded().empty());
    EXPECT_EQ(GUI::recorded().back().text, "16.7 ms (60 fps)");
    EXPECT_EQ(GUI::recorded().back().style.fontSize, 50);
}

TEST_F(FrameRateOverlay, TheWorstRateHoldsADipUntilTheFifteenSecondReset) {
    auto& checker = GameObject::Create("fps").AddComponent<FrameChecker>();
    runSeconds(2, 1.0f / 60);
    EXPECT_NEAR(checker.worstFps, 60.0f, 0.5f);
    runFrames(5, 0.1f);  // a stutter
    float dip = checker.worstFps;
    EXPECT_LT(dip, 40.0f);
    runSeconds(12, 1.0f / 60);  // 14.5 s since start
    EXPECT_EQ(checker.worstFps, dip);
    EXPECT_EQ(checker.text.substr(checker.text.find("//worst : ")), "//worst : " + NumberText::fixed(dip, 1));
    // This brings the total to 15.5 s, past the reset, and the stutter is long over, so the rate
    // returns to about 60.
    runSeconds(1, 1.0f / 60);
    EXPECT_NEAR(checker.worstFps, 60.0f, 0.5f) << "reset to 100, then the next draw's rate";
}

}  // namespace
}  // namespace gorge
