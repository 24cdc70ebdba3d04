/*
 * Holds the game's command-line parser to its refusals and its defaults. Each refused list must
 * give an empty result and an error containing a set fragment, so the wording around that fragment
 * may change. An empty list is valid and must open the menu scene.
 */
#include <gtest/gtest.h>

#include "app/game/GameArgs.h"

using namespace gorge::game;

TEST(GameArgs, RefusesUnknownAndHalfGivenOptionsWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--autopilot"}, "unknown argument '--autopilot'"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--assets", "/no/such/folder"}, "not a folder"},
        {{"--watch", "Time.timeScale"}, "need --trace"},
        {{"--trace", "t.jsonl", "--every", "soon"}, "--every needs seconds > 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseGameArgs(c.args, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    auto o = parseGameArgs({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->scene, "menu");
    // --every and --watch pass here because --trace comes with them; the table above refuses the
    // same --watch without it.
    o = parseGameArgs({"--scene", "tests/sim_probe", "--input", "ride.txt", "--trace", "t.jsonl", "--every", "0.5",
                       "--watch", "Time.timeScale"},
                      error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, "tests/sim_probe");
    EXPECT_DOUBLE_EQ(o->traceEvery, 0.5);
    EXPECT_EQ(o->watches, std::vector<std::string>{"Time.timeScale"});
}
