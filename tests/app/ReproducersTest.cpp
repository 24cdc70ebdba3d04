// Each input that once crashed, hung or ran away with memory, given to the real sim: it must
// end with its exit code and exactly one error line saying what was refused.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/TempFolder.h"

namespace {

struct SimResult {
    int status;
    std::vector<std::string> errorLines;
};

SimResult runSim(const std::string& args, const std::string& errFile) {
    std::string cmd = std::string(GORGELEAP_SIM) + " " + args + " >/dev/null 2>" + errFile;
    int status = std::system(cmd.c_str());
    // A run ended by a signal gives -1 here, or 128 plus the signal number if the shell reports it
    // as an exit code. Neither equals the 0 or 2 the cases expect, so a crash cannot pass.
    SimResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
    std::ifstream in(errFile);
    // Matches only at the start of a line; other text on stderr is not counted.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("error ", 0) == 0) r.errorLines.push_back(line);
    return r;
}

struct Case {
    std::string name;
    std::string args;
    int exitCode;
    std::string error;  // a part of the one error line
};

class Reproducers : public ::testing::TestWithParam<Case> {};

TEST_P(Reproducers, EndWithOneErrorLine) {
    gorge::test::TempFolder data;
    const Case& c = GetParam();
    SimResult r = runSim(c.args + " --data-dir " + data.path, data.file("stderr.txt"));
    EXPECT_EQ(r.status, c.exitCode);
    // This has to stop the test, since the next line reads the first element and an empty list has
    // none.
    ASSERT_EQ(r.errorLines.size(), 1u) << ::testing::PrintToString(r.errorLines);
    EXPECT_NE(r.errorLines[0].find(c.error), std::string::npos) << r.errorLines[0];
}

std::string scene(const std::string& name) { return "--scene reproducers/" + name + " --seconds 1"; }

// Exit code 0 marks faults that are logged while the run still ends normally, 2 those that make it
// fail. The last case puts the byte 0xFF, which is never valid in UTF-8, into a watch path and
// expects the replacement character U+FFFD in the error line. The single quotes keep the shell
// from altering that path.
INSTANTIATE_TEST_SUITE_P(
    FaultsFound, Reproducers,
    ::testing::Values(
        Case{"wheel_on_massless_body", scene("wheel_on_massless_body"), 0, "mass 0.000000 is not positive"},
        Case{"deep_settings", scene("deep_settings"), 2, "nest deeper than 256 levels"},
        Case{"deep_field_value", scene("deep_field_value"), 2, "nest deeper than 256 levels"},
        Case{"number_as_component_name", scene("number_as_component_name"), 2,
             "a call's \"component\" must be a component name"},
        Case{"multiplying_prefabs", scene("multiplying_prefabs"), 2, "builds more than 20000 objects"},
        Case{"particle_flood", scene("particle_flood"), 0, "is above the limit of 10000"},
        Case{"clip_outside_assets", scene("clip_outside_assets"), 0, "/etc/passwd"},
        Case{"not_utf8_input",
             "--scene tests/empty_stage --seconds 1 --input " + std::string(GORGELEAP_REPRODUCERS) +
                 "/inputs/not_utf8.txt --watch 'gameScenario/contr\xffolHub.Vertical' --report /dev/null",
             0, "\xEF\xBF\xBD"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
