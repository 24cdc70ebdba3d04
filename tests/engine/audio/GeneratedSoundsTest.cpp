// The clips the build synthesises: all there, of a sensible length, and the loops seamless.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio.h"

namespace gorge {
namespace {

struct SoundCase {
    const char* path;
    float minSeconds, maxSeconds;
    bool loops;
};

class GeneratedSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(GeneratedSound, IsThereAndLoopsWithoutAClickIfItLoops) {
    const SoundCase& c = GetParam();
    auto clip = AudioClip::Load({c.path});
    ASSERT_TRUE(clip) << c.path << " was not generated";
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    const auto& s = clip->pcm();
    int peak = 0;
    for (short v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 8000) << "nearly silent";
    if (!c.loops) {
        EXPECT_LT(std::abs(s.back()), 500) << "a one-off clip should end in silence";
        return;
    }
    // The jump from the last sample back to the first must look like any other step in the clip.
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 95 / 100, steps.end());
    int typicalLargeStep = steps[steps.size() * 95 / 100];
    EXPECT_LE(std::abs(s.front() - s.back()), typicalLargeStep);
}

INSTANTIATE_TEST_SUITE_P(Clips, GeneratedSound, ::testing::Values(
    SoundCase{"sounds/engine_idle.wav", 0.5f, 4, true},
    SoundCase{"sounds/engine_high.wav", 0.5f, 4, true},
    SoundCase{"sounds/engine_start.wav", 1.0f, 2.5f, false},
    SoundCase{"sounds/gear_change.wav", 0.1f, 0.8f, false},
    SoundCase{"sounds/tyre_skid.wav", 1.0f, 4, false},
    SoundCase{"sounds/water_splash.wav", 0.8f, 3, false},
    SoundCase{"sounds/firecracker.wav", 1.5f, 5, false}));

}  // namespace
}  // namespace gorge
