// The summary of a run repeated in one process: every run must do what the first did, only the
// timings may differ, and the medians are of the runs' own times.

#include <gtest/gtest.h>

#include "app/sim/RepeatedRuns.h"

using gorge::sim::SummariseRepeats;
using nlohmann::json;

namespace {
json ride(double runMs, double finishedAt = 12.5) {
    return {{"scene", "s"},
            {"gameSeconds", 13.0},
            {"autopilot", {{"finished", true}, {"stageTime", finishedAt}, {"restarts", 0}}},
            {"loadMilliseconds", runMs / 10},
            {"runMilliseconds", runMs},
            {"runCpuMilliseconds", runMs - 1},
            {"wallMilliseconds", runMs + 5},
            {"mainThreadCpuMilliseconds", runMs * 3}};
}
}  // namespace

TEST(RepeatedRuns, RunsThatDifferOnlyInTimeAgreeAndGiveTheirMedians) {
    std::string difference;
    json summary = SummariseRepeats({ride(40), ride(20), ride(30), ride(25)}, difference);
    EXPECT_TRUE(summary["agree"]);
    EXPECT_EQ(difference, "");
    ASSERT_EQ(summary["runs"].size(), 4u);
    EXPECT_EQ(summary["runs"][1]["runMilliseconds"], 20);
    EXPECT_FALSE(summary["runs"][1].contains("gameSeconds"));
    // Of an even count the lower middle: a time one of the runs really took.
    EXPECT_EQ(summary["medianRunMilliseconds"], 25);
    EXPECT_EQ(summary["medianRunCpuMilliseconds"], 24);
    EXPECT_EQ(summary["medianLoadMilliseconds"], 2.5);
    EXPECT_EQ(summary["fastestRunMilliseconds"], 20);
}

TEST(RepeatedRuns, ARunThatDidOtherwiseIsNamedWithTheField) {
    struct Case {
        const char* name;
        json odd;
        const char* field;
    };
    json extra = ride(30);
    extra["errors"] = {{"count", 1}};
    json fewer = ride(30);
    fewer.erase("scene");
    const Case cases[] = {
        {"another outcome", ride(30, 14.0), "autopilot"},
        {"a field more", extra, "errors"},
        {"a field less", fewer, "scene"},
    };
    for (const Case& c : cases) {
        std::string difference;
        json summary = SummariseRepeats({ride(30), ride(31), c.odd}, difference);
        EXPECT_FALSE(summary["agree"]) << c.name;
        EXPECT_EQ(difference, std::string("run 3 of 3 differs from the first in '") + c.field + "'") << c.name;
    }
}
