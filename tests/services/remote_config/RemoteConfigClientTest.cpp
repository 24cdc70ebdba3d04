// The remote-configuration client against a real settings service on 127.0.0.1.

#include <gtest/gtest.h>

#include "services/remote_config/RemoteConfigFixture.h"

namespace gorge::test {
namespace {

using RemoteConfig::ConfigOrigin;

// Gives these tests their own suite name while the server, the deployment file and the recorded
// responses come from the shared fixture.
class RemoteConfigClient : public RemoteConfigWorld {};

TEST_F(RemoteConfigClient, SendsTheWireFormatAndDeliversFetchedValuesOnALaterFrame) {
    answer(200, R"({"configs":{"adtype":2,"banneradtype":"tnk","ratio":0.5,"on":true,"list":[1]}})");
    RemoteConfig::setCustomUserId("plumwickgrove");
    int askedAt = Time::frameCount();
    RemoteConfig::FetchConfigs({}, {});
    waitForResponses(1);

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].contentType, "application/json");
    EXPECT_EQ(requests[0].body,
              R"({"customUserId":"plumwickgrove","userAttributes":{},"appAttributes":{},"platform":"desktop","appVersion":"1.2.3"})");
    const auto& r = responses[0];
    EXPECT_EQ(r.origin, ConfigOrigin::Remote);
    EXPECT_GT(responseFrames[0], askedAt);
    EXPECT_EQ(r.config.GetInt("adtype"), 2);
    EXPECT_EQ(r.config.GetString("banneradtype"), "tnk");
    EXPECT_FALSE(r.config.HasKey("on")) << "only numbers and strings are settings";
    EXPECT_FALSE(r.config.HasKey("list"));
    // The free function reads the values of the latest fetch, so it gives the fetched 2 and not
    // the default 7.
    EXPECT_EQ(RemoteConfig::GetInt("adtype", 7), 2);
    // A good answer is also kept on disk, where a later failed fetch can fall back on it.
    EXPECT_TRUE(cacheExists());
}

TEST_F(RemoteConfigClient, TypedReadsGiveTheDefaultForOtherKindsAndMissingKeys) {
    // Reads neither convert nor round: 2.0 is not taken as an integer although its value is whole,
    // and 3000000000 is above the largest int, 2147483647, so it gives the default and does not
    // wrap.
    answer(200, R"({"configs":{"n":7,"neg":-3,"half":2.5,"whole":2.0,"huge":3000000000,"text":"7","empty":""}})");
    RemoteConfig::FetchConfigs({}, {});
    waitForResponses(1);
    const auto& c = responses[0].config;
    struct Case {
        const char* key;
        int asInt;
        const char* asString;
    };
    // No setting holds 99 or "d", so seeing either one means that the default was used.
    for (Case k : {Case{"n", 7, "d"}, Case{"neg", -3, "d"}, Case{"half", 99, "d"}, Case{"whole", 99, "d"},
                   Case{"huge", 99, "d"}, Case{"text", 99, "7"}, Case{"empty", 99, ""}, Case{"missing", 99, "d"}}) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(c.GetInt(k.key, 99), k.asInt);
        EXPECT_EQ(c.GetString(k.key, "d"), k.asString);
    }
}

TEST_F(RemoteConfigClient, AFailedFetchGivesTheKeptAnswerElseTheDefaults) {
    // Nothing kept yet: every failure is Default with no values.
    answer(500, R"({"configs":{"adtype":1}})");
    RemoteConfig::FetchConfigs({}, {});
    waitForResponses(1);
    EXPECT_EQ(responses[0].origin, ConfigOrigin::Default);
    EXPECT_TRUE(responses[0].config.values.empty());
    EXPECT_FALSE(cacheExists());

    answer(200, R"({"configs":{"adtype":2}})");
    RemoteConfig::FetchConfigs({}, {});
    // responses grows over the whole test, so the number to wait for is a total and not a count of
    // new ones.
    waitForResponses(2);
    ASSERT_EQ(responses[1].origin, ConfigOrigin::Remote);

    GarbageServer garbage("\x01\x02 not http\r\n\r\n");
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string mode;
        std::string url;
    };
    // The first two bodies carry a valid adtype of 1. Reading 2 after them shows that the values
    // came from the kept answer and not from the failed one. Since every round expects the same 2,
    // a failure must not overwrite what was kept either.
    std::vector<Case> cases = {
        {"server error", 503, R"({"configs":{"adtype":1}})", "", ""},
        {"redirect", 302, R"({"configs":{"adtype":1}})", "", ""},
        {"not JSON", 200, "<html>busy</html>", "", ""},
        {"no configs object", 200, R"({"configs":[1,2]})", "", ""},
        {"10 MB", 200, R"({"configs":{"a":")" + std::string(10'000'000, 'x') + R"("}})", "", ""},
        {"nested 100000 deep", 200, R"({"configs":{"a":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}}", "", ""},
        {"hang", 200, "{}", "hang", ""},
        {"refused", 200, "{}", "", "http://127.0.0.1:" + std::to_string(closedPort()) + "/config"},
        {"not HTTP", 200, "{}", "", garbage.url("/config")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.status, c.body, c.mode);
        // Written anew in every round before the fetch, so a case with an address of its own does
        // not pass it on to the next.
        writeDeployment(c.url.empty() ? server.url("/config") : c.url);
        size_t before = responses.size();
        int frames = Time::frameCount();
        RemoteConfig::FetchConfigs({}, {});
        waitForResponses(before + 1);
        const auto& r = responses.back();
        EXPECT_EQ(r.origin, ConfigOrigin::Cached);
        EXPECT_EQ(r.config.GetInt("adtype"), 2);
        EXPECT_FALSE(r.error.empty());
        // The fetch must not block the game loop, not even while a server hangs or sends 10 MB.
        EXPECT_GE(Time::frameCount() - frames, 2) << "frames went on during the fetch";
    }
    // Lets a handler that is still held by the hanging case return.
    server.release();
    EXPECT_TRUE(errors().empty());
}

TEST_F(RemoteConfigClient, ADamagedKeptAnswerCountsAsNone) {
    // The file exists but its JSON is cut off, so finding a file is not enough to report Cached.
    ASSERT_TRUE(System::WriteFileAtomic(dataDir.file(RemoteConfig::cacheFileName), "{\"configs\":"));
    answer(500, "");
    RemoteConfig::FetchConfigs({}, {});
    waitForResponses(1);
    EXPECT_EQ(responses[0].origin, ConfigOrigin::Default);
}

TEST_F(RemoteConfigClient, NoAddressMeansDefaultsOnTheNextFrameWithoutARequest) {
    writeDeployment("");
    RemoteConfig::FetchConfigs({}, {});
    EXPECT_TRUE(responses.empty()) << "not within the call";
    // One frame is enough as no network is involved, so the test can count frames here and need
    // not wait for a response.
    runFrames(1);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].origin, ConfigOrigin::Default);
    EXPECT_EQ(requestCount(), 0u);
}

}  // namespace
}  // namespace gorge::test
