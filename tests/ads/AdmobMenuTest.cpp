// The menu's ads against a house-ad service on 127.0.0.1: the request, bad answers, the banner
// decision across visits, the picture by language, the exit popup's native ad and the link.

#include <gtest/gtest.h>

#include "ads/AdClickAction.h"
#include "ads/MenuWorld.h"

namespace gorge::test {
namespace {

// Adds to MenuWorld a ready house-ad record and two probes, one for the displayed picture and one
// for the exit popup's native ad requests.
class MenuAds : public MenuWorld {
protected:
    // A record whose pictures come from the test's service.
    std::string record(const std::string& extra = "") {
        // extra goes in last, so a member repeated there, such as aduse, follows the one written
        // here; the exit popup test relies on the later one winning.
        std::string r = R"({"aduse":"no","adimg_kr1":")" + houseAds.url("/img/kr.png") + R"(","adimg_en1":")" +
                        houseAds.url("/img/en.png") + R"(","mkt_and":"market://details?id=other.app")";
        return r + (extra.empty() ? "" : "," + extra) + "}";
    }
    // A downloaded picture is recognised by the run-time name in its sprite path; the scene's own
    // picture has no such name.
    bool houseAdPictureShown() { return Texture2D::IsRuntimeName(menuAds().directAdImg->sprite.path); }
    // Counts since the test began, so tests with several visits compare against an earlier
    // reading.
    size_t exitNativeRequests() { return admob->count("CreateAdLoader " + AdInfo::ExitPopup_AdUnitId.value()); }
};

TEST_F(MenuAds, TheFirstVisitPostsTheExactRequestAndShowsThePictureOfTheRecord) {
    answerHouseAd(200, record());
    openMenu();
    // Fatal, since the next lines read the first request.
    ASSERT_EQ(houseRequestCount(), 1u);
    EXPECT_EQ(houseRequests[0].path, "/KettleApi/directadinfo");
    EXPECT_EQ(houseRequests[0].contentType, "application/json; charset=utf-8");
    EXPECT_EQ(houseRequests[0].body, R"({"param_cli":"gorgelp"})");
    ASSERT_TRUE(AdmobMenu::directAdInfo.has_value());
    EXPECT_EQ(AdmobMenu::directAdInfo->mkt_and, "market://details?id=other.app");
    EXPECT_EQ(AdmobMenu::directAdInfo->appodealbanner, "no") << "a member the answer lacks keeps its default";
    EXPECT_EQ(pictureRequests, std::vector<std::string>{"/img/en.png"});
    EXPECT_TRUE(houseAdPictureShown());
    EXPECT_EQ(admob->count("Initialize " + AdInfo::AdMobAppId.value()), 1u);

    // The second visit separates what outlives the menu from what does not: the record and the ad
    // library's initialisation are reused, the picture is loaded anew.
    openMenu();
    EXPECT_EQ(houseRequestCount(), 1u) << "the record is kept for the process";
    EXPECT_EQ(pictureRequestCount(), 2u) << "the picture is fetched at every visit";
    EXPECT_EQ(admob->count("Initialize"), 1u);
}

struct BadAnswer {
    // Becomes part of the test's name, so it holds letters and digits only.
    const char* name;
    int status;
    // "RECORD" stands for the fixture's record, whose addresses contain the service's port and are
    // unknown until the test runs.
    std::string body;
    // "hang" holds the answer back until release(); "refused" makes the test point the settings at
    // a closed port.
    const char* mode;
    bool kept;  // an error status with a JSON body is still a record
};

class HouseAdAnswers : public MenuAds, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(HouseAdAnswers, KeepNothingThatIsNotARecordAndTryAgainAtTheNextVisit) {
    const BadAnswer& a = GetParam();
    // With this ad type the native ad request depends on the picture alone, so its count shows
    // whether the picture arrived.
    RemoteSetter::adtype = 1;
    std::string body = a.body == "RECORD" ? record() : a.body;
    answerHouseAd(a.status, body, a.mode);
    if (std::string(a.mode) == "refused") {
        nlohmann::json d = nlohmann::json::parse(*System::ReadFile(settingsFolder.file("deployment.json")));
        d["house_ad_api_base"] = "http://127.0.0.1:" + std::to_string(closedPort());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the menu opens.
        std::ofstream(settingsFolder.file("deployment.json")) << d.dump();
    }
    openMenu();
    EXPECT_EQ(AdmobMenu::directAdInfo.has_value(), a.kept);
    EXPECT_EQ(houseAdPictureShown(), a.kept);
    EXPECT_EQ(exitNativeRequests(), a.kept ? 1u : 0u) << "the exit popup's native ad follows the picture";
    if (a.kept) return;
    // Lets go of a request still held by the "hang" mode before the service gets its good answer.
    houseAds.release();
    answerHouseAd(200, record());
    size_t before = houseRequestCount();
    openMenu();
    // In the refused case the settings still name the closed port, so the second visit cannot
    // reach the service and there is nothing to count.
    if (std::string(a.mode) != "refused") {
        EXPECT_EQ(houseRequestCount(), before + 1);
    }
}

// The wrong-type case shows that one bad member discards the whole record, valid members included.
// The last body holds 1,100,000 filler characters, above the 1,048,576 bytes of a mebibyte.
INSTANTIATE_TEST_SUITE_P(
    Service, HouseAdAnswers,
    ::testing::Values(BadAnswer{"Refused", 200, "{}", "refused", false}, BadAnswer{"Hanging", 200, "{}", "hang", false},
                      BadAnswer{"ErrorStatusWithARecord", 503, "RECORD", "", true},
                      BadAnswer{"NotJson", 200, "<html>busy</html>", "", false},
                      BadAnswer{"MemberOfTheWrongType", 200, R"({"aduse":"yes","mkt_and":5})", "", false},
                      BadAnswer{"OverOneMebibyte", 200, R"({"aduse":"no","siteurl":")" + std::string(1100000, 'x') + R"("})", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuAds, APictureThatIsNotAPictureOrTooLargeLeavesTheScenePictureAndRequestsNoNativeAd) {
    RemoteSetter::adtype = 1;
    answerHouseAd(200, record());
    // The second picture is 9 MiB of filler. The record stays from the first round, but the
    // picture is requested at each visit, so the new bytes take effect.
    for (std::string bytes : {std::string("not a png at all"), std::string(9u << 20, 'x')}) {
        SCOPED_TRACE(bytes.size());
        pictureBytes = bytes;
        openMenu();
        EXPECT_TRUE(AdmobMenu::directAdInfo.has_value());
        EXPECT_FALSE(houseAdPictureShown());
        EXPECT_EQ(exitNativeRequests(), 0u);
    }
}

TEST_F(MenuAds, TheRecordArrivingAfterTheMenuIsLeftIsStillKept) {
    answerHouseAd(200, record(), "hang");
    // Loads the scene and runs a few frames by hand, so that the menu is left while its request is
    // still unanswered.
    ASSERT_TRUE(engine.loadSceneNow("menu"));
    runFrames(3);
    loadSceneText(R"({"objects": []})", "stage");
    answerHouseAd(200, record());
    houseAds.release();
    runFramesUntil(engine, [] { return AdmobMenu::directAdInfo.has_value(); });
    EXPECT_TRUE(AdmobMenu::directAdInfo.has_value());
    EXPECT_EQ(pictureRequestCount(), 0u) << "the picture waits for the next visit";
}

struct BannerCase {
    const char* name;
    // Remote setting in force at each visit; bannerByVisit must have the same length, as both are
    // read with one index.
    std::vector<std::string> banneradtypeByVisit;
    const char* extra;  // more members of the record
    std::vector<bool> bannerByVisit;
};

class MenuBanner : public MenuAds, public ::testing::WithParamInterface<BannerCase> {};

// Each visit is judged by the banners it adds, not by the running total. The first visit starts
// without a record and therefore creates none, whatever the remote setting says.
TEST_P(MenuBanner, IsDecidedOnceAtTheFirstVisitThatFindsTheRecord) {
    const BannerCase& c = GetParam();
    answerHouseAd(200, record(c.extra));
    for (size_t visit = 0; visit < c.banneradtypeByVisit.size(); ++visit) {
        SCOPED_TRACE(visit + 1);
        RemoteSetter::banneradtype = c.banneradtypeByVisit[visit];
        size_t before = admob->count("CreateBannerView");
        openMenu();
        EXPECT_EQ(admob->count("CreateBannerView") - before, c.bannerByVisit[visit] ? 1u : 0u);
    }
    if (std::string(c.extra).find("appodealbanner") != std::string::npos) {
        EXPECT_FALSE(AdmobMenu::is_top_banner_on_complete);
    }
}

// In the first case the second visit decides and the third adds nothing. In the last one "tnk" is
// in force at the deciding visit, so the later change to "admob" has no effect.
INSTANTIATE_TEST_SUITE_P(
    Visits, MenuBanner,
    ::testing::Values(BannerCase{"AdmobFromTheSecondVisitOn", {"admob", "admob", "admob"}, "", {false, true, false}},
                      BannerCase{"SwitchedOffByTheRecord", {"admob", "admob"}, R"("appodealbanner":"yes")", {false, false}},
                      BannerCase{"TnkAtTheDecidingVisit", {"tnk", "tnk", "admob"}, "", {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuAds, TheBannerHasTheRemoteSizeAndGoesWithTheMenu) {
    answerHouseAd(200, record());
    RemoteSetter::banneradtype = "admob";
    AdmobMenu::top_banner_w = 450;
    AdmobMenu::top_banner_h = 90;
    // Two visits are needed: the first fetches the record, the second finds it and creates the
    // banner.
    openMenu();
    openMenu();
    EXPECT_EQ(admob->count("CreateBannerView " + AdInfo::MenuBanner_AdUnitId.value() + " 450x90 top"), 1u);
    EXPECT_TRUE(debugLines.contains("애드몹 배너 요청"));
    loadSceneText(R"({"objects": []})", "stage");
    EXPECT_EQ(admob->count("DestroyBanner"), 1u);
}

struct PictureCase {
    const char* name;
    SystemLanguage language;
    // Members of the record, with BASE in place of the service's picture address, which is known
    // only at run time.
    const char* members;
    const char* picture;
};

class HouseAdPicture : public MenuAds, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(HouseAdPicture, FollowsTheSystemLanguage) {
    const PictureCase& c = GetParam();
    host->languageValue = c.language;
    std::string base = houseAds.url("/img/");
    std::string members = c.members;
    // Searches from the start after each replacement; this ends because the inserted address does
    // not contain BASE itself.
    for (size_t at; (at = members.find("BASE")) != std::string::npos;) members.replace(at, 4, base);
    answerHouseAd(200, "{" + members + "}");
    openMenu();
    ASSERT_EQ(pictureRequestCount(), 1u);
    EXPECT_EQ(pictureRequests[0], c.picture);
}

// The fallbacks differ: without a Korean picture the service's mobilead_kr.png is requested and
// the English one is passed over, while a missing English picture is replaced by the Korean one.
INSTANTIATE_TEST_SUITE_P(
    Language, HouseAdPicture,
    ::testing::Values(PictureCase{"Korean", SystemLanguage::Korean, R"("adimg_kr1":"BASEkr.png","adimg_en1":"BASEen.png")", "/img/kr.png"},
                      PictureCase{"KoreanWithoutItsPicture", SystemLanguage::Korean, R"("adimg_kr1":"","adimg_en1":"BASEen.png")",
                                  "/img/mobilead_kr.png"},
                      PictureCase{"English", SystemLanguage::English, R"("adimg_kr1":"BASEkr.png","adimg_en1":"BASEen.png")", "/img/en.png"},
                      PictureCase{"EnglishWithoutItsPicture", SystemLanguage::English, R"("adimg_kr1":"BASEkr.png","adimg_en1":"")",
                                  "/img/kr.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuAds, TheExitPopupsNativeAdIsAskedForOnlyWhenTheAdMobPanelCanShowIt) {
    struct Case {
        int adtype;
        const char* aduse;
        size_t requests;
    };
    // The first two cases each break one condition, aduse "no" or ad type 1; the third meets both.
    for (Case c : {Case{1, "yes", 0}, Case{2, "no", 0}, Case{1, "no", 1}}) {
        SCOPED_TRACE(std::to_string(c.adtype) + c.aduse);
        // Without this the record of the previous case would be reused and the new answer not
        // requested.
        resetMenuRecord();
        RemoteSetter::adtype = c.adtype;
        answerHouseAd(200, record(std::string(R"("aduse":")") + c.aduse + "\""));
        size_t before = exitNativeRequests();
        openMenu();
        // Expected in all three cases, so a missing picture cannot be the reason for a missing
        // request.
        EXPECT_TRUE(houseAdPictureShown());
        EXPECT_EQ(exitNativeRequests() - before, c.requests);
    }
}

TEST_F(MenuAds, ALoadedNativeAdFillsTheExitPanelInTheNextFrameAndAnAdWithoutImagesKeepsTheBodyImage) {
    RemoteSetter::adtype = 1;
    answerHouseAd(200, record());
    openMenu();
    auto loader = admob->lastLoader();
    ASSERT_TRUE(loader);
    // A known texture, so the check below can tell that an ad without images left it in place.
    menuAds().BodyImage->texture = AssetPath{"textures/scene.png"};
    auto ad = std::make_shared<AdMob::ScriptedNativeAd>();
    // Plays the part of the ad library by calling the loader's callback directly; the panel is
    // filled by the menu's next frame.
    loader->onUnifiedNativeAdLoaded(ad);
    EXPECT_FALSE(menuAds().adNativePanel->activeSelf()) << "the callback only records the ad";
    runFrames(1);
    EXPECT_TRUE(menuAds().adNativePanel->activeSelf());
    EXPECT_EQ(menuAds().adHeadline->text, "headline");
    EXPECT_EQ(menuAds().adAdvertiser->text, "advertiser");
    EXPECT_EQ(menuAds().adCallToAction->text, "install");
    EXPECT_EQ(menuAds().adIcon->texture.path, ad->icon->name());
    EXPECT_EQ(menuAds().BodyImage->texture.path, "textures/scene.png");
    // Compares the complete list, so an extra, missing or reordered registration fails too.
    EXPECT_EQ(ad->registered, (std::vector<std::string>{"icon AdIcon", "choices AdChoices", "headline AdHeadline",
                                                         "cta AdCallToAction", "advertiser AdAdvertiser"}));
}

TEST_F(MenuAds, TappingTheHousePictureOpensOnlyAllowedLinks) {
    struct Case {
        const char* mkt_and;
        const char* siteurl;
        std::vector<std::string> opened;
    };
    answerHouseAd(200, record());
    openMenu();
    GameObject& picture = exitPanel("DirectAdPanel/DirectAdImg");
    auto click = [&] {
        PointerEventData e;
        picture.GetComponent<AdClickAction>()->OnPointerClick(e);
    };
    // With both links present the market link is opened, and with an empty one the site is used.
    // The other cases cover schemes that are refused and an https link broken by a newline.
    for (Case c : {Case{"market://details?id=x", "https://site", {"market://details?id=x"}},
                   Case{"", "https://site/page", {"https://site/page"}}, Case{"javascript:alert(1)", "", {}},
                   Case{"file:///etc/passwd", "", {}}, Case{"intent://x#Intent;end", "", {}},
                   Case{"https://site/a\nb", "", {}}}) {
        SCOPED_TRACE(c.mkt_and);
        host->openedUrls.clear();
        size_t warnings = dataDir.logged.size();
        // Changes the kept record in place, so one menu visit serves every case without another
        // request.
        AdmobMenu::directAdInfo->mkt_and = c.mkt_and;
        AdmobMenu::directAdInfo->siteurl = c.siteurl;
        click();
        EXPECT_EQ(host->openedUrls, c.opened);
        EXPECT_EQ(dataDir.logged.size() - warnings, c.opened.empty() ? 1u : 0u) << "a refused link is logged once";
    }
    AdmobMenu::directAdInfo.reset();
    host->openedUrls.clear();
    click();
    EXPECT_TRUE(host->openedUrls.empty()) << "no record yet: nothing happens";
}

}  // namespace
}  // namespace gorge::test
