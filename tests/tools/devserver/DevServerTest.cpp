// The development server's routes, spoken to by the game's own clients.

#include <gtest/gtest.h>

#include <fstream>

#include "devserver/DevServer.h"
#include "services/remote_config/RemoteConfigFixture.h"

namespace gorge::test {
namespace {

// Runs the real server on a free loopback port beside a headless engine, with a folder for the
// files it serves.
class DevServer : public HeadlessWorld {
protected:
    DevServer() { Log::setQuiet(true); }
    ~DevServer() override {
        // The server logs after it has answered, so it may still be logging when the test ends.
        running.stop();
        // Undoes the override a test may have set, which would otherwise carry over to later tests
        // in the process.
        System::setDeploymentFile("");
    }
    void serve(devserver::Options o) {
        // The callback runs on a server thread while the test reads the lines on its own, hence
        // the mutex here and the copy returned by logLines().
        devserver::configure(*running, o, [this](const std::string& line) {
            std::lock_guard lock(mutex);
            logged.push_back(line);
        });
        // Handlers must be in place before the server starts listening, so configure comes first.
        running.start();
    }
    std::vector<std::string> logLines() {
        std::lock_guard lock(mutex);
        return logged;
    }

    std::mutex mutex;
    std::vector<std::string> logged;
    TempFolder folder;
    LocalServer running;
};

TEST_F(DevServer, ServesTheSettingsFileToTheRemoteConfigClientAndLogsEachRequest) {
    std::ofstream(folder.file("settings.json")) << R"({"adtype":1,"banneradtype":"admob"})";
    devserver::Options o;
    o.settingsFile = folder.file("settings.json");
    serve(o);
    // Written only after serve(), because the port in the address is not known until the server
    // has bound it.
    std::ofstream(folder.file("deployment.json")) << R"({"remote_config_url":")" << running.url("/remote-config") << R"("})";
    System::setDeploymentFile(folder.file("deployment.json"));

    std::optional<RemoteConfig::ConfigResponse> got;
    // The handler holds a reference to the local got, so it is removed below before any assertion
    // can leave the test.
    int id = RemoteConfig::AddFetchCompletedHandler([&](const RemoteConfig::ConfigResponse& r) { got = r; });
    RemoteConfig::FetchConfigs({}, {});
    runFramesUntil(engine, [&] { return got.has_value(); });
    RemoteConfig::RemoveFetchCompletedHandler(id);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->origin, RemoteConfig::ConfigOrigin::Remote) << got->error;
    EXPECT_EQ(got->config.GetString("banneradtype"), "admob");
    // Stopping joins the server's thread, so the line is there to count. The destructor may stop
    // it again without harm.
    running.stop();  // the log line is written after the answer
    ASSERT_EQ(logLines().size(), 1u);
    // rfind from position 0 is a prefix test: the rest of the line is left open.
    EXPECT_EQ(logLines()[0].rfind("POST /remote-config 200 ", 0), 0u) << logLines()[0];
}

TEST_F(DevServer, AnswersTheHouseAdRequestAndServesPicturesOnlyFromItsFolder) {
    std::ofstream(folder.file("mobilead_en.png")) << "\x89PNG";
    devserver::Options o;
    o.picturesDir = folder.path;
    serve(o);
    httplib::Client client("127.0.0.1", running.port);
    auto ad = client.Post("/KettleApi/directadinfo", R"({"param_cli":"gorgelp"})", "application/json; charset=utf-8");
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->status, 200);
    // The answer links to the server's own address and names the kr picture, although the folder
    // holds only the en one.
    EXPECT_NE(ad->body.find(running.url("/img/mobilead_kr.png")), std::string::npos) << ad->body;
    auto picture = client.Get("/img/mobilead_en.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    auto outside = client.Get("/img/../deployment.json");
    // An answer is still required, but any status except 200 will do for a path that climbs out of
    // the folder.
    ASSERT_TRUE(outside);
    EXPECT_NE(outside->status, 200);
}

TEST(DevServerArgs, ParsesItsOptionsAndRejectsBadOnes) {
    std::string error;
    auto o = devserver::parseArgs({"--port", "8123", "--settings", "s.json", "--delay-ms", "250"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->port, 8123);
    EXPECT_EQ(o->settingsFile, "s.json");
    EXPECT_EQ(o->delayMs, 250);
    // Covers a port that is no number, one above 65535, a missing value, an unknown option, and
    // one that merely begins like --settings.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--port", "http"}, {"--port", "70000"}, {"--port"}, {"--what"},
                                        {"--settings-path", "config"}}) {
        EXPECT_FALSE(devserver::parseArgs(bad, error)) << bad[0];
    }
    // A bare object is wrapped in "configs", one that already has it stays as it is, and JSON that
    // is no object gives nothing.
    EXPECT_EQ(devserver::settingsDocument(R"({"a":1})"), R"({"configs":{"a":1}})");
    EXPECT_EQ(devserver::settingsDocument(R"({"configs":{"a":1}})"), R"({"configs":{"a":1}})");
    EXPECT_FALSE(devserver::settingsDocument("[1]"));
}

}  // namespace
}  // namespace gorge::test
