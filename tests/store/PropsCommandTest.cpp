/*
 * Runs the props command in-process and checks its exit codes and output against a real store
 * folder, where the fixture can also plant damaged files.
 */
#include <sstream>

#include "app/sim/PropsCommand.h"
#include "platform/remote_config.h"
#include "platform/system.h"
#include "store/StoreFixture.h"

namespace gorge {
namespace {

class PropsCommandTest : public test::StoreTest {
protected:
    // Appends the test's own folder to the arguments and empties both streams, so each check sees
    // the output of the last run alone.
    int run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(data.path);
        out.str("");
        err.str("");
        return sim::runPropsCommand(args, out, err);
    }
    std::ostringstream out, err;
};

TEST_F(PropsCommandTest, GetSetAndListReportWhatTheyFind) {
    // Exit codes tell the outcomes apart: 1 for a missing property, 0 for one found, 3 for a
    // damaged one.
    EXPECT_EQ(run({"get", "curr_stage"}), 1);
    EXPECT_EQ(out.str(), "");

    EXPECT_EQ(run({"set", "curr_stage", "3"}), 0);
    EXPECT_EQ(fileText("curr_stage").size(), 64u);
    EXPECT_EQ(run({"get", "curr_stage"}), 0);
    EXPECT_EQ(out.str(), "3\n");

    writeRaw("curr_volume", "not a property");
    EXPECT_EQ(run({"get", "curr_volume"}), 3);
    EXPECT_EQ(out.str(), "damaged\n");

    EXPECT_EQ(run({"set", "banneradtype", "say \"hi\""}), 0);
    // One damaged entry makes the whole listing exit with 3, though the good ones are still
    // printed. Values are quoted and escaped here, while get prints them bare.
    EXPECT_EQ(run({"list"}), 3);
    EXPECT_EQ(out.str(), "banneradtype\t\"say \\\"hi\\\"\"\ncurr_stage\t\"3\"\ncurr_volume\tdamaged\n");
}

TEST_F(PropsCommandTest, TheKeptRemoteSettingsAreNotTakenForADamagedProperty) {
    ASSERT_TRUE(System::WriteFileAtomic(data.path + "/" + RemoteConfig::cacheFileName, "{\"configs\":{}}"));
    EXPECT_EQ(run({"set", "adtype", "1"}), 0);
    EXPECT_EQ(run({"list"}), 0);
    EXPECT_EQ(out.str(), "adtype\t\"1\"\n");
}

TEST_F(PropsCommandTest, BadArgumentsAndFailedWritesAreReported) {
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {}, {"get"}, {"set", "k"}, {"remove", "k"}, {"get", "../k"}, {"list", "extra"}})
        EXPECT_EQ(run(bad), 2) << (bad.empty() ? "" : bad[0]);
    // Called directly because run() would append another --data-dir and so give this one a value.
    EXPECT_EQ(sim::runPropsCommand({"get", "k", "--data-dir"}, out, err), 2);

    // A folder in the file's place makes the write fail, which is exit code 4, not the 2 of bad
    // arguments.
    std::filesystem::create_directories(data.file("k.json/inner"));
    EXPECT_EQ(run({"set", "k", "v"}), 4);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace gorge
