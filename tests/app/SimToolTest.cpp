// Runs the real gorgeleap-sim binary: exit codes and the report are what scripts rely on.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/CommandOutput.h"

namespace {
using SimRun = gorge::test::CommandOutput;

// Only standard output is captured: sending stderr to /dev/null keeps messages out of the text
// that the tests parse as JSON. The arguments go to a shell unquoted, so a caller must add its own
// quotes around anything the shell would change, as the test with raw bytes does.
SimRun runSim(const std::string& args) { return gorge::test::RunCommand(std::string(GORGELEAP_SIM) + " " + args + " 2>/dev/null"); }

// The process id in the name keeps test processes that run at the same time from sharing a file,
// but a second call with the same name in one process overwrites the first. The stream is a
// temporary, closed at the end of its statement, so the text is on disk before the path is
// returned.
std::string tempFile(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("gorgeleap-simtest-" + std::to_string(getpid()) + "-" + name);
    std::ofstream(path) << text;
    return path.string();
}
}  // namespace

TEST(SimTool, RunsAScriptAndReportsWatchedFields) {
    std::string input = tempFile("input.txt", "1.0 set gameScenario/controlHub.Vertical 0.5\n2.0 set gameScenario/controlHub.reverse true\n");
    // The third watch is misspelled on purpose. It has to come back as an error entry with a
    // suggestion, without failing the run.
    SimRun r = runSim("--scene tests/empty_stage --seconds 3 --input " + input +
                   " --watch gameScenario/controlHub.Vertical --watch gameScenario/controlHub.reverse"
                   " --watch gameScenario/controlHub.Verticle --data-dir " + std::filesystem::temp_directory_path().string() +
                   " --report -");
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["scene"], "tests/empty_stage");
    EXPECT_EQ(report["activeScene"], "tests/empty_stage");
    // No --dt is passed, so 180 frames in 3 s pins the default frame at 1/60 s. Frames and physics
    // steps are counted separately.
    EXPECT_EQ(report["frames"], 180);
    EXPECT_EQ(report["fixedSteps"], 150);  // 3 s of 0.02 s steps
    EXPECT_NEAR(report["gameSeconds"].get<double>(), 3.0, 0.001);
    EXPECT_EQ(report["watched"]["gameScenario/controlHub.Vertical"], 0.5);
    EXPECT_EQ(report["watched"]["gameScenario/controlHub.reverse"], true);
    // A watch that cannot be resolved yields an object with an "error" text in place of the value.
    // It does not add to the error count, which is still expected to be 0 below.
    EXPECT_NE(report["watched"]["gameScenario/controlHub.Verticle"]["error"].get<std::string>().find("did you mean 'Vertical'"),
              std::string::npos);
    EXPECT_EQ(report["errors"]["count"], 0);
    EXPECT_TRUE(report.contains("wallMilliseconds"));
    // Timings differ from machine to machine, so only their relation is checked: loading and
    // running are parts of the wall time and cannot exceed it together.
    EXPECT_LE(report["loadMilliseconds"].get<double>() + report["runMilliseconds"].get<double>(),
              report["wallMilliseconds"].get<double>());
}

TEST(SimTool, ExitsTwoWhenTheSceneOrArgumentsAreBad) {
    EXPECT_EQ(runSim("--scene no/such/scene --report -").status, 2);
    // Here the scene is left out altogether, which counts as a bad argument.
    EXPECT_EQ(runSim("--seconds 1").status, 2);
    EXPECT_EQ(runSim("--scene tests/empty_stage --input /no/such/file").status, 2);
    // A line with an unknown key action makes the tool refuse the run with status 2. A well-formed
    // line whose value does not fit its field, as in the next test, lets the run finish with
    // status 0.
    std::string bad = tempFile("bad.txt", "1.0 key wobble W\n");
    EXPECT_EQ(runSim("--scene tests/empty_stage --input " + bad).status, 2);
}

TEST(SimTool, ScriptErrorsAreCountedInTheReport) {
    std::string input = tempFile("errors.txt", "0.5 set gameScenario/controlHub.Vertical \"fast\"\n");
    SimRun r = runSim("--scene tests/empty_stage --seconds 1 --input " + input + " --report -");
    ASSERT_EQ(r.status, 0);
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["errors"]["count"], 1);
}

// Any byte may reach the tool through a script or an argument; it used to abort on dumping them.
TEST(SimTool, BytesThatAreNotUtf8AreReplacedInTheReport) {
    // Three ways to break UTF-8: bytes that never occur in it, a two-byte lead followed by "(",
    // and an encoded surrogate. A hex escape in C++ takes in every hex digit that follows, so the
    // character after one must not be 0-9 or a-f.
    std::string input = tempFile("bytes.txt",
                                 "0.1 set gameScenario/controlHub.Vertical \"\xff\xfe\"\n"
                                 "0.2 set game\xc3\x28Scenario/controlHub.Vertical 1\n"
                                 "0.3 set gameScenario/controlHub.Vertical \xed\xa0\x80\n");
    SimRun r = runSim("--scene tests/empty_stage --seconds 0.5 --input " + input +
                      " --watch 'gameScenario/contr\xffolHub.Vertical' --report -");
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["errors"]["count"], 3);
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. Each of the three error lines must
    // carry it where the bad bytes stood.
    for (const auto& line : report["errors"]["lines"])
        EXPECT_NE(line.get<std::string>().find("\xEF\xBF\xBD"), std::string::npos) << line;
    // The watch's own name is cleaned too, so its value is filed under the replaced spelling and
    // not under the one passed in.
    EXPECT_TRUE(report["watched"].contains("gameScenario/contr\xEF\xBF\xBDolHub.Vertical")) << report["watched"];
}

TEST(SimTool, WatchAndSetReachInactiveObjectsTransformsAndTimeScale) {
    // The second run ends at 0.7 s, 0.2 s after the teleport. The time scale changes only at that
    // last moment, so it does not slow the fall measured below.
    std::string input = tempFile("reach.txt",
                                 "0.3 set Canvas/Popup.active true\n"
                                 "0.5 set crate/Transform.position 5 20 5\n"
                                 "0.7 set Time.timeScale 0.25\n");
    auto watch = [](const char* at) {
        return std::string(" --watch ") + at;
    };
    // "Popup" and "Canvas/Popup" name the same object: the script switches it on by its path, and
    // the watch reads it by its bare name.
    std::string watches = watch("Popup.active") + watch("Canvas/Popup/Panel.activeInHierarchy") +
                          watch("Canvas/Popup/Panel.active") + watch("crate/Transform.position") +
                          watch("crate/Transform.eulerAngles") + watch("Time.timeScale");
    // A run without a script records the scene's own starting state, so the values after the
    // script can be put down to its commands.
    SimRun before = runSim("--scene tests/sim_probe --seconds 0.2 --report -" + watches);
    ASSERT_EQ(before.status, 0) << before.out;
    auto b = nlohmann::json::parse(before.out)["watched"];
    EXPECT_EQ(b["Popup.active"], false);
    EXPECT_EQ(b["Canvas/Popup/Panel.active"], true);  // its own flag; the parent holds it back
    EXPECT_EQ(b["Canvas/Popup/Panel.activeInHierarchy"], false);
    EXPECT_EQ(b["Time.timeScale"], 1.0);

    SimRun after = runSim("--scene tests/sim_probe --seconds 0.7 --input " + input + " --report -" + watches);
    ASSERT_EQ(after.status, 0) << after.out;
    auto report = nlohmann::json::parse(after.out);
    auto a = report["watched"];
    EXPECT_EQ(report["errors"]["count"], 0) << report["errors"];
    EXPECT_EQ(a["Popup.active"], true);
    EXPECT_EQ(a["Canvas/Popup/Panel.activeInHierarchy"], true);
    // Falling does not change x, so it is compared exactly. For y, the limit of 19.7 lies between
    // the 19.8 of a crate that started from rest and the 18.8 of one that kept its speed.
    EXPECT_EQ(a["crate/Transform.position"][0], 5.0);
    // The teleport stopped the falling crate: 0.2 s from rest drops 0.2 m, carrying on would drop 1.2 m.
    EXPECT_GT(a["crate/Transform.position"][1].get<double>(), 19.7);
    EXPECT_EQ(a["crate/Transform.eulerAngles"].size(), 3u);
}

TEST(SimTool, TapsAndPressesGoThroughTheUiLikeAFinger) {
    // The script's clock runs on while the game is paused; otherwise the release at 0.8 would
    // never come after the time scale drops to 0 at 0.6.
    std::string input = tempFile("taps.txt",
                                 "0.2 tap Canvas/PlayButton\n"
                                 "0.5 press Canvas/PlayButton\n"
                                 "0.6 set Time.timeScale 0\n"  // a paused game still takes touches
                                 "0.8 release Canvas/PlayButton\n"
                                 "0.9 tap Canvas/Popup/Panel\n"  // switched off: nothing to touch
                                 "0.9 set Time.timeScale 1\n");
    SimRun r = runSim("--scene tests/sim_probe --seconds 1 --input " + input +
                      " --watch Canvas/RenderDemoHud.clicks --report -");
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = nlohmann::json::parse(r.out);
    // One click comes from the tap at 0.2, the other from the press at 0.5 and its release at 0.8.
    // The tap on the inactive panel adds an error and no click.
    EXPECT_EQ(report["watched"]["Canvas/RenderDemoHud.clicks"], 2);
    ASSERT_EQ(report["errors"]["count"], 1);
    EXPECT_NE(report["errors"]["lines"][0].get<std::string>().find("Canvas/Popup/Panel"), std::string::npos);
}

TEST(SimTool, TraceWritesTheWatchedValuesOnATimeGrid) {
    std::string input = tempFile("pause.txt", "0.5 set Time.timeScale 0\n");
    // Created empty just to get a path of its own; the tool fills it.
    std::string trace = tempFile("trace.jsonl", "");
    SimRun r = runSim("--scene tests/sim_probe --seconds 1 --input " + input + " --trace " + trace +
                      " --every 0.25 --watch Time.timeScale --watch crate/Transform.position");
    ASSERT_EQ(r.status, 0);
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    // The trace holds one complete JSON object per line, so each line is parsed by itself.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 5u);  // the first frame, then 0.25, 0.5, 0.75 and 1.0
    // A sample is taken on a frame, so it can miss the grid time by up to one frame of 1/60 s,
    // about 0.017.
    EXPECT_NEAR(lines[2]["t"].get<double>(), 0.5, 0.02);
    EXPECT_EQ(lines[1]["values"]["Time.timeScale"], 1.0);
    EXPECT_EQ(lines[3]["values"]["Time.timeScale"], 0.0);
    // Paused: the falling crate hangs where it was.
    EXPECT_EQ(lines[3]["values"]["crate/Transform.position"], lines[4]["values"]["crate/Transform.position"]);
    // The equality above would also hold for a crate that never fell, so its height is checked as
    // well.
    EXPECT_LT(lines[3]["values"]["crate/Transform.position"][1].get<double>(), 3.0);
}

TEST(SimTool, AnAssetsFolderIsSearchedBeforeTheBuiltInOne) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gorgeleap-simtest-assets-" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes" / "tests");
    std::ofstream(dir / "scenes" / "mine.json") << R"({"objects": [{"name": "mine"}]})";
    // This has the path of a built-in scene but a different object. "replaced.active" can be true
    // only if this copy was loaded.
    std::ofstream(dir / "scenes" / "tests" / "empty_stage.json") << R"({"objects": [{"name": "replaced"}]})";
    fs::create_directories(dir / "scenes" / "own");
    std::ofstream(dir / "scenes" / "own" / "deep.json") << R"({"objects": [{"name": "deep"}]})";
    struct Case {
        const char* scene;
        const char* watch;
    };
    // Each case watches an object of the scene it expects. Loading a different scene would give an
    // error entry there instead of true.
    for (Case c : {Case{"mine", "mine.active"}, Case{"tests/empty_stage", "replaced.active"},
                   Case{"deep", "deep.active"},  // a bare name finds the one scene of that name in a subfolder
                   Case{"tests/sim_probe", "crate.active"}}) {  // the built-in scenes stay reachable
        SimRun r = runSim("--assets " + dir.string() + " --scene " + c.scene + " --seconds 0.1 --report - --watch " + c.watch);
        ASSERT_EQ(r.status, 0) << c.scene;
        EXPECT_EQ(nlohmann::json::parse(r.out)["watched"][c.watch], true) << c.scene;
    }
    fs::remove_all(dir);
}

TEST(SimTool, AnErrorThatComesEveryStepIsOneReportLineWithItsCount) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gorgeleap-simtest-faulty-" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes");
    // A bike without its control record fails in every physics step.
    std::ofstream(dir / "scenes" / "faulty.json") << R"({"objects": [{"name": "rigid_bike", "components": [{"type": "BikeController"}]}]})";
    SimRun r = runSim("--assets " + dir.string() + " --scene faulty --seconds 1 --report -");
    ASSERT_EQ(r.status, 0);
    auto errors = nlohmann::json::parse(r.out)["errors"];
    // The count is of occurrences, not of report lines: 1 from Start plus 1 s / 0.02 s = 50 from
    // the physics steps.
    EXPECT_EQ(errors["count"], 51);  // Start, then 50 steps of 0.02 s
    ASSERT_EQ(errors["lines"].size(), 2u) << errors;
    EXPECT_NE(errors["lines"][1].get<std::string>().find("FixedUpdate on 'rigid_bike'"), std::string::npos);
    // The line itself stands for the first failure, so 50 failures read as one line and 49
    // repeats.
    EXPECT_NE(errors["lines"][1].get<std::string>().find("... repeated 49 times"), std::string::npos);
    fs::remove_all(dir);
}

// Scripts time the simulation over rides repeated in one process; that holds only while a fresh
// engine rides exactly as a fresh process does (nothing the game keeps in statics may steer it).
TEST(SimTool, ARepeatedRideDoesWhatTheFirstDid) {
    std::string data = (std::filesystem::temp_directory_path() / ("gorgeleap-simtest-repeat-" + std::to_string(getpid()))).string();
    // A frame of a third of a second spans 16 or 17 physics steps of 0.02 s, so the ride needs far
    // fewer frames than at the default rate.
    SimRun r = runSim("--scene level13_candidate --autopilot --seed 1 --dt 0.3333333 --repeat 3 --data-dir " + data +
                      " --watch rigid_bike/Transform.position --watch rigid_bike/Transform.eulerAngles --report -");
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = nlohmann::json::parse(r.out);
    // Agreement alone would not show a full ride, so the autopilot must also have reached the end.
    EXPECT_EQ(report["autopilot"]["finished"], true);
    EXPECT_EQ(report["repeats"]["agree"], true);
    ASSERT_EQ(report["repeats"]["runs"].size(), 3u);
    for (const auto& run : report["repeats"]["runs"]) EXPECT_GT(run["runMilliseconds"].get<double>(), 0);
    EXPECT_GT(report["repeats"]["medianRunMilliseconds"].get<double>(), 0);
}
