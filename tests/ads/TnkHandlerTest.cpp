// The Tnk handlers: message entry points, the game's reactions, and the desktop stand-in
// reporting to the handler object by name.

#include <gtest/gtest.h>

#include "ads/MyTnkHandler.h"
#include "ads/RemoteSetter.h"
#include "ads/AdsFixture.h"
#include "services/ads/TnkDesktop.h"
#include "services/system/FakeSystemHost.h"
#include "support/HeadlessWorld.h"

namespace gorge::test {
namespace {

// Records which typed callback each message reached.
class RecordingHandler : public TnkPub::TnkEventHandler {
public:
    // Each entry holds the callback's name and its converted argument, so a test can check the
    // routing and the conversion with one string.
    std::vector<std::string> seen;
    void onFailure(std::string e) override { seen.push_back("failure " + e); }
    void onLoad(std::string p) override { seen.push_back("load " + p); }
    void onShow() override { seen.push_back("show"); }
    void onClick() override { seen.push_back("click"); }
    void onClose(int t) override { seen.push_back("close " + std::to_string(t)); }
    void onVideoCompleted(bool v) override { seen.push_back(std::string("video ") + (v ? "true" : "false")); }
};
// The Binding entry points that the test sends messages to come from the base class, so the
// registration has to name it.
GORGE_COMPONENT(RecordingHandler) { t.Inherit<TnkPub::TnkEventHandler>(); }

const char* kHandlerScene = R"({"objects": [{"name": "placed", "components": [{"type": "MyTnkHandler", "handlerName": "tnkHandlerInst"}]}]})";

// Works without the settings service, so it resets the ad record and installs the plugin itself,
// as AdsWorld does. Tests write the RemoteSetter fields directly instead of fetching them.
class TnkHandler : public HeadlessWorld {
protected:
    TnkHandler() {
        // The fake host counts quit requests, which lets a test observe a quit and carry on.
        System::setHost(host);
        resetAdRecord();
        Tnk::setPlugin(tnk);
    }
    ~TnkHandler() override {
        Tnk::setPlugin(nullptr);
        System::setHost(nullptr);
        resetAdRecord();
    }
    GameObject& handlerObject() {
        Ref<GameObject> go = GameObject::Find("tnkHandlerInst");
        EXPECT_TRUE(go.valid());
        return *go;
    }

    std::shared_ptr<FakeSystemHost> host = std::make_shared<FakeSystemHost>();
    std::shared_ptr<Tnk::RecordingTnkPlugin> tnk = std::make_shared<Tnk::RecordingTnkPlugin>();
    DebugLines log;
};

TEST_F(TnkHandler, MessagesBecomeTypedCallbacks) {
    GameObject& go = GameObject::Create("h");
    auto& h = go.AddComponent<RecordingHandler>();
    struct Case {
        const char* method;
        const char* argument;
        const char* seen;
    };
    // Messages carry text, and the base turns it into typed values. A close type may have spaces
    // around it, so " 1 " arrives as 1; only a capital Y means a completed video; and onShow
    // ignores its argument.
    for (Case c : {Case{"onFailureBinding", "no fill", "failure no fill"}, Case{"onLoadBinding", "and_x", "load and_x"},
                   Case{"onShowBinding", "whatever", "show"}, Case{"onClickBinding", "", "click"},
                   Case{"onCloseBinding", "2", "close 2"}, Case{"onCloseBinding", " 1 ", "close 1"},
                   Case{"onVideoCompletedBinding", "Y", "video true"}, Case{"onVideoCompletedBinding", "N", "video false"},
                   Case{"onVideoCompletedBinding", "y", "video false"}}) {
        SCOPED_TRACE(c.method + std::string(" ") + c.argument);
        h.seen.clear();
        EXPECT_TRUE(go.SendMessage(c.method, c.argument));
        ASSERT_EQ(h.seen.size(), 1u);
        EXPECT_EQ(h.seen[0], c.seen);
    }
    h.seen.clear();
    go.SendMessage("onCloseBinding", "1.0");
    EXPECT_TRUE(h.seen.empty()) << "a close type that is not an integer reaches no callback";
    EXPECT_EQ(errors().size(), 1u) << "and is logged as the callback's error";
}

TEST_F(TnkHandler, OnlyAPlainCloseQuits) {
    loadSceneText(kHandlerScene);
    // Close types 1 and 2 are valid but do not quit, and x is no number at all. The count must
    // still be 0 before the plain close is sent.
    for (const char* type : {"1", "2", "x"}) handlerObject().SendMessage("onCloseBinding", type);
    EXPECT_EQ(host->quitCount, 0);
    handlerObject().SendMessage("onCloseBinding", "0");
    EXPECT_EQ(host->quitCount, 1);
}

TEST_F(TnkHandler, ALoadShowsTheTnkBannerOnlyWhenTheSettingsChooseTnk) {
    loadSceneText(kHandlerScene);
    struct Case {
        const char* banneradtype;
        bool banner;
    };
    // The comparison is exact, so TNK shows no banner. The placement in the message does not
    // matter: any_placement still brings up and_bike_top_banner.
    for (Case c : {Case{"tnk", true}, Case{"admob", false}, Case{"TNK", false}}) {
        SCOPED_TRACE(c.banneradtype);
        RemoteSetter::banneradtype = c.banneradtype;
        tnk->calls.clear();
        log.lines.clear();
        handlerObject().SendMessage("onLoadBinding", "any_placement");
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines[0], "##### TnkPub.Listener onLoad() placementId = any_placement");
        EXPECT_EQ(tnk->calls, c.banner ? std::vector<std::string>{"showBannerAd and_bike_top_banner 0"} : std::vector<std::string>{});
        // Showing the banner logs a second line, so the line count confirms which branch ran.
        EXPECT_EQ(log.lines.size(), c.banner ? 2u : 1u);
    }
}

TEST_F(TnkHandler, TheHandlerObjectTakesItsNameAndOutlivesSceneLoads) {
    loadSceneText(kHandlerScene);
    // The object was created as placed and then took its handlerName, so the old name must no
    // longer find it.
    EXPECT_FALSE(GameObject::Find("placed").valid());
    // Neither of the next two scenes contains a handler, so one that is found afterwards must have
    // survived both loads.
    loadSceneText(R"({"objects": [{"name": "other"}]})", "second");
    loadSceneText(R"({"objects": []})", "third");
    EXPECT_TRUE(GameObject::Find("tnkHandlerInst").valid());
    EXPECT_EQ(GameObject::FindObjectsOfType<MyTnkHandler>().size(), 1u);
}

TEST_F(TnkHandler, TheDesktopStandInReportsToTheHandlerByName) {
    Tnk::StandInSettings s;
    // Short enough for five frames to cover a load, yet above zero, so the report cannot arrive
    // within the StartTnk call.
    s.loadSeconds = 0.05;
    auto desktop = std::make_shared<Tnk::TnkDesktop>(s);
    Tnk::setPlugin(desktop);
    loadSceneText(kHandlerScene);
    RemoteSetter::adtype = 2;
    RemoteSetter::banneradtype = "tnk";

    RemoteSetter::StartTnk();
    EXPECT_TRUE(desktop->banners().empty()) << "the load is reported in a later frame";
    runFrames(5);
    ASSERT_EQ(desktop->banners().count("and_bike_top_banner"), 1u) << "onLoad brought up the banner";

    desktop->showInterstitialAd(AdInfo::tnk_pubid);
    EXPECT_EQ(desktop->shownInterstitial(), "and_gorgeleap_exit");
    runFrames(1);
    EXPECT_TRUE(log.contains("##### TnkPub.Listener onShow() "));
    // This close type ends the interstitial without quitting the game, unlike CLOSE_SIMPLE further
    // down.
    desktop->closeInterstitial(TnkPub::TnkEventHandler::CLOSE_EXIT);
    runFrames(1);
    EXPECT_EQ(host->quitCount, 0);
    EXPECT_TRUE(desktop->shownInterstitial().empty());

    desktop->showInterstitialAd(AdInfo::tnk_pubid);
    runFrames(1);
    EXPECT_TRUE(log.contains("##### TnkPub.Listener onFailure() onFailure = stand-in: interstitial 'and_gorgeleap_exit' is not loaded"))
        << "a shown interstitial is used up, and the fresh one has not loaded yet";
    // Gives the replacement time to load, so the next show succeeds and its close can be reported.
    runFrames(5);
    desktop->showInterstitialAd(AdInfo::tnk_pubid);
    desktop->closeInterstitial(TnkPub::TnkEventHandler::CLOSE_SIMPLE);
    runFrames(1);
    // Exactly one quit over the whole test: neither the first close nor the failed show added one.
    EXPECT_EQ(host->quitCount, 1);
}

}  // namespace
}  // namespace gorge::test
