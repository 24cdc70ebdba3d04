// Runs the real gorgeleap-sim binary: exit codes and the report are what scripts rely on.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
struct SimRun {
    int status;
    std::string out;
};

SimRun runSim(const std::string& args) {
    std::string cmd = std::string(GORGELEAP_SIM) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string tempFile(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("gorgeleap-simtest-" + std::to_string(getpid()) + "-" + name);
    std::ofstream(path) << text;
    return path.string();
}
}  // namespace

TEST(SimTool, RunsAScriptAndReportsWatchedFields) {
    std::string input = tempFile("input.txt", "1.0 set gameScenario/controlHub.Vertical 0.5\n2.0 set gameScenario/controlHub.reverse true\n");
    SimRun r = runSim("--scene tests/empty_stage --seconds 3 --input " + input +
                   " --watch gameScenario/controlHub.Vertical --watch gameScenario/controlHub.reverse"
                   " --watch gameScenario/controlHub.nothing --data-dir " + std::filesystem::temp_directory_path().string() +
                   " --report -");
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["scene"], "tests/empty_stage");
    EXPECT_EQ(report["activeScene"], "tests/empty_stage");
    EXPECT_EQ(report["frames"], 180);
    EXPECT_EQ(report["fixedSteps"], 150);  // 3 s of 0.02 s steps
    EXPECT_NEAR(report["gameSeconds"].get<double>(), 3.0, 0.001);
    EXPECT_EQ(report["watched"]["gameScenario/controlHub.Vertical"], 0.5);
    EXPECT_EQ(report["watched"]["gameScenario/controlHub.reverse"], true);
    EXPECT_TRUE(report["watched"]["gameScenario/controlHub.nothing"].contains("error"));
    EXPECT_EQ(report["errors"]["count"], 0);
    EXPECT_TRUE(report.contains("wallMilliseconds"));
}

TEST(SimTool, ExitsTwoWhenTheSceneOrArgumentsAreBad) {
    EXPECT_EQ(runSim("--scene no/such/scene --report -").status, 2);
    EXPECT_EQ(runSim("--seconds 1").status, 2);
    EXPECT_EQ(runSim("--scene tests/empty_stage --input /no/such/file").status, 2);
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
    std::string input = tempFile("bytes.txt",
                                 "0.1 set gameScenario/controlHub.Vertical \"\xff\xfe\"\n"
                                 "0.2 set game\xc3\x28Scenario/controlHub.Vertical 1\n"
                                 "0.3 set gameScenario/controlHub.Vertical \xed\xa0\x80\n");
    SimRun r = runSim("--scene tests/empty_stage --seconds 0.5 --input " + input +
                      " --watch 'gameScenario/contr\xffolHub.Vertical' --report -");
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["errors"]["count"], 3);
    for (const auto& line : report["errors"]["lines"])
        EXPECT_NE(line.get<std::string>().find("\xEF\xBF\xBD"), std::string::npos) << line;
    EXPECT_TRUE(report["watched"].contains("gameScenario/contr\xEF\xBF\xBDolHub.Vertical")) << report["watched"];
}
