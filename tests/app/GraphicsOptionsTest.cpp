// The graphics options both binaries share.
#include "app/common/GraphicsOptions.h"

#include <gtest/gtest.h>

namespace gorge::app {
namespace {

struct ArgsCase {
    const char* name;
    std::vector<std::string> args;
    bool taken;         // recognised as a graphics option
    const char* error;  // "" when the value is good
};

class GraphicsArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(GraphicsArgs, TakesItsOwnOptionsAndNamesBadValues) {
    GraphicsOptions o;
    std::string error;
    size_t i = 0;
    // Being taken and being valid are separate answers. `--quality ultra` is taken but leaves an
    // error, while `--scene start` is not taken and leaves the error empty, so another parser can
    // still try it.
    EXPECT_EQ(o.parse(GetParam().args, i, error), GetParam().taken);
    EXPECT_EQ(error, GetParam().error);
    // The index is checked only for good values. It starts at 0 on the option and must end at 1,
    // on the value itself, so a loop that then adds one lands on the next option.
    if (GetParam().taken && error.empty()) {
        EXPECT_EQ(i, 1u) << "the value is consumed too";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicsArgs,
    ::testing::Values(ArgsCase{"quality", {"--quality", "low"}, true, ""},
                      ArgsCase{"unknownQuality", {"--quality", "ultra"}, true, "--quality needs low, medium or high"},
                      ArgsCase{"missingValue", {"--quality"}, true, "--quality needs a value"},
                      ArgsCase{"scale", {"--resolution-scale", "0.75"}, true, ""},
                      ArgsCase{"scaleTooSmall", {"--resolution-scale", "0.2"}, true,
                               "--resolution-scale needs a number from 0.5 to 1"},
                      ArgsCase{"scaleNotANumber", {"--resolution-scale", "1x"}, true,
                               "--resolution-scale needs a number from 0.5 to 1"},
                      ArgsCase{"otherOption", {"--scene", "start"}, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphicsOptions, QualityAndScaleOverrideTheStoredChoiceTogether) {
    Graphics::setResolutionScale(0.6f);
    GraphicsOptions o;
    // Only the quality is given, so the first apply must leave the 0.6 set above alone.
    o.quality = GraphicsQuality::High;
    o.apply();
    EXPECT_EQ(Graphics::settings().shadowMapSize, 2048);
    EXPECT_FLOAT_EQ(Graphics::resolutionScale(), 0.6f) << "a quality level keeps the chosen scale";
    o.resolutionScale = 1.0f;
    o.apply();
    EXPECT_FLOAT_EQ(Graphics::resolutionScale(), 1.0f);
    // Graphics holds its settings for the whole process, so the High level applied here would
    // otherwise carry over into tests that run later.
    Graphics::setSettings(GraphicsSettings::ForQuality(GraphicsQuality::Medium));
}

}  // namespace
}  // namespace gorge::app
