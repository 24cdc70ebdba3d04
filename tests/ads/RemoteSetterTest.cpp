// The remote settings, restored, fetched from a real service on 127.0.0.1 and applied.

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsFixture.h"

namespace gorge::test {
namespace {

// The complete list of calls from one Tnk start. Comparing the whole list also catches a second
// start, which would make it longer.
const std::vector<std::string> kTnkStart = {"setCOPPA false", "prepareInterstitialAd and_gorgeleap_exit tnkHandlerInst"};

class RemoteSettings : public AdsWorld {};

// A 500 on a fresh store leaves nothing to restore and nothing to apply. The last check shows that
// the defaults are not written to the store either.
TEST_F(RemoteSettings, AFreshInstallWithoutAnAnswerKeepsTheInitialRecord) {
    answer(500, "");
    startRemoteSetter();
    waitForResponses(1);
    EXPECT_EQ(RemoteSetter::adtype, 2);
    EXPECT_EQ(RemoteSetter::banneradtype, "tnk");
    EXPECT_EQ(AdInfo::next_ad_type, "admob");
    EXPECT_EQ(RemoteSetter::next_fail_type, "");
    EXPECT_EQ(AdmobMenu::top_banner_w, 500);
    EXPECT_EQ(AdmobMenu::top_banner_h, 55);
    EXPECT_TRUE(tnk->calls.empty());
    EXPECT_EQ(saved("adtype"), "<none>");
}

TEST_F(RemoteSettings, StartUpRestoresTheSavedValues) {
    struct Case {
        const char* savedAdtype;
        int adtype;
    };
    // A saved 0 gives 2, and the spaces around 3 are ignored. Neither x1 nor 1.0 counts as an
    // integer, so both end at 2. The checks follow the load without a wait because the restore
    // does not depend on the fetch.
    for (Case c : {Case{"0", 2}, Case{"1", 1}, Case{" 3 ", 3}, Case{"x1", 2}, Case{"1.0", 2}}) {
        SCOPED_TRACE(c.savedAdtype);
        resetAdRecord();
        store().mergeInto("adtype", c.savedAdtype);
        store().mergeInto("banneradtype", "unityad");
        answer(500, "");
        startRemoteSetter();
        EXPECT_EQ(RemoteSetter::adtype, c.adtype);
        EXPECT_EQ(RemoteSetter::banneradtype, "unityad");
    }
}

TEST_F(RemoteSettings, AFetchIsAppliedWithItsFallbacksAndSaved) {
    store().mergeInto("banneradtype", "unityad");
    // Zero, empty and absent values each take a fallback: adtype 0 becomes 1, width 0 becomes 450,
    // and the absent next_fail_type becomes pass. The height of 90 is usable and stays.
    answer(200, R"({"configs":{"adtype":0,"banneradtype":"","next_ad_type":"","top_banner_w":0,"top_banner_h":90}})");
    startRemoteSetter();
    EXPECT_EQ(RemoteSetter::banneradtype, "unityad") << "restored before the answer";
    waitForResponses(1);

    EXPECT_EQ(RemoteSetter::adtype, 1);
    EXPECT_EQ(saved("adtype"), "1");
    // Record and store part ways here: the record falls back to tnk while the store keeps unityad,
    // which is why the restart below comes up with unityad.
    EXPECT_EQ(RemoteSetter::banneradtype, "tnk");
    EXPECT_EQ(saved("banneradtype"), "unityad") << "an empty banneradtype keeps the saved one";
    EXPECT_EQ(AdInfo::next_ad_type, "admob");
    EXPECT_EQ(saved("next_ad_type"), "admob");
    EXPECT_EQ(RemoteSetter::next_fail_type, "pass");
    EXPECT_EQ(AdmobMenu::top_banner_w, 450);
    EXPECT_EQ(AdmobMenu::top_banner_h, 90);
    EXPECT_EQ(tnk->calls, kTnkStart) << "banneradtype is tnk";
    EXPECT_TRUE(debugLines.contains("RemoteSetter.adtype:1"));

    // The next run starts from what was saved.
    resetAdRecord();
    answer(500, "");
    startRemoteSetter();
    EXPECT_EQ(RemoteSetter::adtype, 1);
    EXPECT_EQ(RemoteSetter::banneradtype, "unityad");
}

TEST_F(RemoteSettings, FetchedValuesReplaceTheRecord) {
    // The height of 0 falls back to 50, which differs from the initial 55, so the check can tell a
    // fallback from an untouched record.
    answer(200, R"({"configs":{"adtype":1,"banneradtype":"TNK","next_ad_type":"unityad","next_fail_type":"stay","top_banner_w":320,"top_banner_h":0}})");
    startRemoteSetter();
    waitForResponses(1);
    EXPECT_EQ(RemoteSetter::adtype, 1);
    EXPECT_EQ(RemoteSetter::banneradtype, "TNK");
    EXPECT_EQ(saved("banneradtype"), "TNK");
    EXPECT_EQ(AdInfo::next_ad_type, "unityad");
    EXPECT_EQ(saved("next_ad_type"), "unityad");
    EXPECT_EQ(RemoteSetter::next_fail_type, "stay");
    EXPECT_EQ(AdmobMenu::top_banner_w, 320);
    EXPECT_EQ(AdmobMenu::top_banner_h, 50);
    EXPECT_TRUE(tnk->calls.empty()) << "\"TNK\" is not \"tnk\", and adtype is not 2";
}

TEST_F(RemoteSettings, ACachedAnswerIsNotApplied) {
    answer(200, R"({"configs":{"adtype":2,"banneradtype":"admob"}})");
    startRemoteSetter();
    waitForResponses(1);
    ASSERT_EQ(tnk->calls, kTnkStart);
    ASSERT_TRUE(cacheExists());

    // Record and store get values that differ from the cached answer, so applying it would show.
    // The reset also clears isTnkInit; otherwise a wrongly applied answer could not start Tnk
    // again and the last check would prove nothing.
    resetAdRecord();
    RemoteSetter::adtype = 1;
    RemoteSetter::banneradtype = "unityad";
    store().mergeInto("adtype", "1");
    store().mergeInto("banneradtype", "unityad");
    tnk->calls.clear();
    answer(503, "");
    startRemoteSetter();
    waitForResponses(2);
    // Makes sure the second response really came from the cache, since the checks after it would
    // also pass if no configuration had arrived.
    ASSERT_EQ(responses.back().origin, RemoteConfig::ConfigOrigin::Cached);
    EXPECT_EQ(responses.back().config.GetInt("adtype"), 2);
    EXPECT_EQ(RemoteSetter::adtype, 1);
    EXPECT_EQ(RemoteSetter::banneradtype, "unityad");
    EXPECT_EQ(saved("adtype"), "1");
    EXPECT_TRUE(tnk->calls.empty());
}

TEST_F(RemoteSettings, TnkIsPreparedOnceOverTwoAppliedFetches) {
    answer(200, R"({"configs":{"adtype":2,"banneradtype":"admob"}})");
    startRemoteSetter();
    waitForResponses(1);
    startRemoteSetter();  // the scene again: another fetch, and another handler
    runFramesUntil(engine, [&] { return requestCount() >= 2 && responses.size() >= 2; });
    // A repeated preparation would come from applying the second answer, so a few more frames run
    // before the calls are compared.
    runFrames(5);
    EXPECT_EQ(requestCount(), 2u);
    EXPECT_EQ(tnk->calls, kTnkStart);
    EXPECT_TRUE(RemoteSetter::isTnkInit);

    RemoteSetter::StartTnk();  // as the menu does at each start
    EXPECT_EQ(tnk->calls, kTnkStart);
}

TEST_F(RemoteSettings, EachFetchIsAppliedOnceHoweverOftenTheSceneWithTheComponentStarts) {
    answer(200, R"({"configs":{"adtype":1,"banneradtype":"unityad"}})");
    // Counts the line logged when a fetch is applied. If the first component still listened after
    // its scene was gone, the second answer would be applied twice and the count would be 3.
    auto applied = [&] { return std::count(debugLines.lines.begin(), debugLines.lines.end(), "RemoteSetter.adtype:1"); };
    startRemoteSetter();
    waitForResponses(1);
    startRemoteSetter();  // a second visit of the scene: the first component is gone
    waitForResponses(2);
    EXPECT_EQ(applied(), 2) << "one application per fetch, not one per component ever made";
}

TEST_F(RemoteSettings, AFetchThatLandsAfterItsComponentIsGoneIsNotApplied) {
    // The answer is held until release is called, which fixes the order: the component starts its
    // fetch, its scene is replaced, and only then does the response arrive.
    answer(200, R"({"configs":{"adtype":1,"banneradtype":"unityad"}})", "hang");
    startRemoteSetter();
    loadSceneText(R"({"objects": []})", "elsewhere");
    server.release();
    // The response still reaches the fixture's own list, so the check below runs after the landing
    // and not before it.
    waitForResponses(1);
    EXPECT_EQ(RemoteSetter::banneradtype, "tnk") << "the next component's own fetch brings the values";
}

}  // namespace
}  // namespace gorge::test
