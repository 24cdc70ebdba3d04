// The scene-wide look read from a scene's settings: what is given replaces the default, a bad value
// is one error and keeps the default, and each load starts again from the defaults.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/HeadlessWorld.h"

namespace gorge {
namespace {

using SceneLook = test::HeadlessWorld;

TEST_F(SceneLook, ReadsWhatIsGivenAndStartsFromTheDefaults) {
    // Expected values come from a default-constructed object, so changing a default does not break
    // these tests.
    const RenderSettings defaults;
    RenderSettings::LoadFromSceneSettings(R"({"render": {"skyTop": [0.1, 0.2, 0.3], "fog": false,
        "fogStart": 5, "fogEnd": 50, "ambientLight": [0.5, 0.5, 0.5, 1]}})");
    const RenderSettings& now = RenderSettings::current();
    // Three numbers were given, so alpha is filled in as 1; ambientLight gives all four.
    EXPECT_EQ(now.skyTop, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(now.ambientLight, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(now.fog);
    EXPECT_FLOAT_EQ(now.fogStart, 5);
    EXPECT_FLOAT_EQ(now.fogEnd, 50);
    EXPECT_EQ(now.skyHorizon, defaults.skyHorizon);
    EXPECT_TRUE(errors().empty());

    // Settings without a render section still reset the look: skyTop and fog, both changed by the
    // first load, must be back.
    RenderSettings::LoadFromSceneSettings(R"({"physics": {}})");
    EXPECT_EQ(RenderSettings::current().skyTop, defaults.skyTop);
    EXPECT_TRUE(RenderSettings::current().fog);
}

TEST_F(SceneLook, ABadValueIsOneErrorAndKeepsTheDefault) {
    const RenderSettings defaults;
    struct Case {
        const char* json;
        // The setting the error message has to name.
        const char* key;
    };
    // A colour with too few numbers, a colour of the wrong type and a number of the wrong type.
    for (const Case& c : {Case{R"({"render": {"skyTop": [1, 0], "fogEnd": 90}})", "skyTop"},
                          Case{R"({"render": {"skyTop": "blue", "fogEnd": 90}})", "skyTop"},
                          Case{R"({"render": {"fogStart": "near", "fogEnd": 90}})", "fogStart"}}) {
        size_t before = errors().size();
        RenderSettings::LoadFromSceneSettings(c.json);
        // Stops here if no error was added, since the next line reads the last one.
        ASSERT_EQ(errors().size(), before + 1) << c.json;
        EXPECT_NE(errors().back().find(c.key), std::string::npos) << errors().back();
        EXPECT_EQ(RenderSettings::current().skyTop, defaults.skyTop) << c.json;
        EXPECT_FLOAT_EQ(RenderSettings::current().fogStart, defaults.fogStart) << c.json;
        // fogEnd stands after the bad value in each text, so 90 shows that one bad value does not
        // end the reading.
        EXPECT_FLOAT_EQ(RenderSettings::current().fogEnd, 90) << c.json;
    }
}

}  // namespace
}  // namespace gorge
