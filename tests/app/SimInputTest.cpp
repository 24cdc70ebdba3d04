/*
 * Pins down three text formats the sim accepts: the timed input script, the command line and the
 * paths that name a field. Each parser returns an empty result for bad text, and the first two
 * also fill an error string that must point at the fault. Good input is checked through the parsed
 * values, including sorted times and limits that depend on other options.
 */
#include <gtest/gtest.h>

#include "app/sim/FieldPath.h"
#include "app/sim/SimArgs.h"
#include "app/sim/SimInput.h"

using namespace gorge::sim;

TEST(SimInput, ParsesEveryEventKindAndSortsByTime) {
    std::string error;
    // The key up at 2.0 is written before the key down at 1.5 to show that the result follows
    // time, not line order. The comment line and the blank line make no event, so eight lines give
    // six events.
    auto events = parseSimInput(
        "# warm-up\n"
        "2.0 key up W\n"
        "1.5 key down W   # throttle\n"
        "\n"
        "3.0 pointer down 640 360\n"
        "3.05 pointer move 700 360 2\n"
        "4.0 set gameScenario/controlHub.Vertical 1.0\n"
        "4.5 tap mobileControls/accel\n",
        error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 6u);
    EXPECT_EQ((*events)[0].kind, SimEvent::Kind::KeyDown);
    EXPECT_EQ((*events)[0].key, "W");
    EXPECT_EQ((*events)[1].kind, SimEvent::Kind::KeyUp);
    EXPECT_EQ((*events)[3].kind, SimEvent::Kind::PointerMove);
    // The pointer id is the optional last number of the line; the pointer down above leaves it
    // out.
    EXPECT_EQ((*events)[3].pointerId, 2);
    EXPECT_FLOAT_EQ((*events)[3].x, 700);
    // A set event keeps its path in key and its value as unconverted text, so "1.0" is compared as
    // a string.
    EXPECT_EQ((*events)[4].key, "gameScenario/controlHub.Vertical");
    EXPECT_EQ((*events)[4].value, "1.0");
    EXPECT_EQ((*events)[5].kind, SimEvent::Kind::Tap);
    EXPECT_EQ((*events)[5].key, "mobileControls/accel");
}

TEST(SimInput, BadLinesNameTheirLine) {
    const char* bad[] = {"key down W", "1 jump", "1 key sideways W", "1 key down Escpae", "1 pointer down 3",
                         "1 set a/B.c", "1 tap"};
    for (const char* text : bad) {
        std::string error;
        // The bad text follows a good first line, which shows that one bad line refuses the whole
        // script and that lines are counted from 1.
        EXPECT_FALSE(parseSimInput(std::string("0 key down W\n") + text + "\n", error)) << text;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}

TEST(SimInput, AnUnknownKeySuggestsTheNearestName) {
    std::string error;
    EXPECT_FALSE(parseSimInput("1 key down Escpae\n", error));
    EXPECT_EQ(error, "line 1: unknown key 'Escpae'; did you mean 'Escape'?");
}

TEST(SimArgs, RejectsBadArgumentsWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The seed 4294967296 is 2^32, one more than 32 unsigned bits can hold; 4294967295 is accepted
    // further down. "nan" and "inf" are refused although common number parsers read them, so a
    // check for failed conversion alone is not enough. Two --at times need %t in the file name, as
    // both pictures would otherwise go to a.png.
    const Case cases[] = {
        {{}, "--scene is required"},
        {{"--scene", "x", "--seconds", "abc"}, "--seconds"},
        {{"--scene", "x", "--dt", "0"}, "--dt"},
        {{"--scene", "x", "--dt", "nan"}, "--dt"},
        {{"--scene", "x", "--seconds", "inf"}, "--seconds"},
        {{"--scene", "x", "--bogus"}, "unknown argument '--bogus'"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", "x", "--render", "big"}, "--render"},
        {{"--scene", "x", "--seed", "-1"}, "--seed needs a whole number"},
        {{"--scene", "x", "--seed", "1.5"}, "--seed needs a whole number"},
        {{"--scene", "x", "--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--scene", "x", "--every", "0.5"}, "--every needs --trace"},
        {{"--scene", "x", "--trace", "t.jsonl", "--every", "0"}, "--every needs seconds > 0"},
        {{"--scene", "x", "--at", "2"}, "--at needs --screenshot"},
        {{"--scene", "x", "--screenshot", "a.png", "--at", "1", "--at", "2"}, "%t"},
        {{"--scene", "x", "--assets", "/no/such/folder"}, "not a folder"},
        {{"--scene", "x", "--repeat", "0"}, "--repeat needs a whole number"},
        {{"--scene", "x", "--repeat", "2.5"}, "--repeat needs a whole number"},
        {{"--scene", "x", "--repeat", "3", "--trace", "t.jsonl"}, "--repeat times headless runs"},
        {{"--scene", "x", "--repeat", "3", "--render", "320x200"}, "--repeat times headless runs"},
        {{"--scene", "x", "--screenshot", "a.png", "--repeat", "2"}, "--repeat times headless runs"},
        {{"--scene", "x", "--repeat", "2", "--realtime"}, "--repeat times headless runs"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseSimArgs(c.args, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    auto o = parseSimArgs({"--scene", "tests/empty_stage", "--seconds", "2", "--watch", "a/B.c", "--watch", "d/E.f"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->watches.size(), 2u);
    EXPECT_DOUBLE_EQ(o->seconds, 2);
    EXPECT_FALSE(o->seed);

    // The autopilot's limit is three minutes unless the run is given its own length.
    o = parseSimArgs({"--scene", "x", "--autopilot", "--seed", "4294967295"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_DOUBLE_EQ(o->seconds, 180);
    EXPECT_EQ(o->seed, 4294967295u);
    // --seconds comes before --autopilot here, so the later flag must not replace the 20 with its
    // own 180.
    o = parseSimArgs({"--scene", "x", "--seconds", "20", "--autopilot"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_DOUBLE_EQ(o->seconds, 20);

    // The times are given as 2.5 then 0.5 and must come back in ascending order. In the file name
    // a whole time has no decimals: 12 gives shot-12.png.
    o = parseSimArgs({"--scene", "x", "--screenshot", "shot-%t.png", "--at", "2.5", "--at", "0.5"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->screenshotTimes, (std::vector<double>{0.5, 2.5}));
    EXPECT_EQ(screenshotFileAt(o->screenshot, 2.5), "shot-2.5.png");
    EXPECT_EQ(screenshotFileAt(o->screenshot, 12), "shot-12.png");
}

TEST(FieldPathText, NamesFieldsFlagsTransformsAndTheTimeScale) {
    struct Case {
        const char* text;
        bool ok;
        const char* object;
        const char* component;
        const char* field;
    };
    // The field follows the dot, the component sits between the last slash and the dot, and what
    // comes before that slash is the object, so a/b/Transform.position has the object a/b. Only
    // the active flags and Time.timeScale are accepted without an object, which is then empty. A
    // leading slash does not count as naming one.
    const Case cases[] = {
        {"gameScenario/controlHub.Vertical", true, "gameScenario", "controlHub", "Vertical"},
        {"mobileControls/PopupPanelWrapper.active", true, "mobileControls", "PopupPanelWrapper", "active"},
        {"PopupPanelWrapper.activeInHierarchy", true, "", "PopupPanelWrapper", "activeInHierarchy"},
        {"a/b/Transform.position", true, "a/b", "Transform", "position"},
        {"Time.timeScale", true, "", "Time", "timeScale"},
        {"controlHub.Vertical", false, "", "", ""},  // a field needs its object
        {"/controlHub.Vertical", false, "", "", ""},
        {"a/controlHub", false, "", "", ""},
        {"a/.x", false, "", "", ""},
    };
    for (const Case& c : cases) {
        auto p = parseFieldPath(c.text);
        ASSERT_EQ(p.has_value(), c.ok) << c.text;
        // Refused rows end here; their empty strings only fill the table and are not compared.
        if (!p) continue;
        EXPECT_EQ(p->object, c.object) << c.text;
        EXPECT_EQ(p->component, c.component) << c.text;
        EXPECT_EQ(p->field, c.field) << c.text;
    }
}
