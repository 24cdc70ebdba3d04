/*
 * Runs the menu's ads as a chain: the house-ad record is fetched, its picture is chosen and
 * downloaded, and only after the picture is up may the exit popup's native ad be requested. The
 * record and the banner's once-only flag are static and outlive the menu scene, while views,
 * loader and picture belong to the component. Start launches the chain and goes on at once, so on
 * a first visit it usually finds no record and leaves the banner to a later visit. RemoteSetter's
 * adtype and banneradtype decide which ads are asked for.
 */
#include "ads/AdmobMenu.h"

#include <stdexcept>

#include "ads/AdInfo.h"
#include "ads/AdParam.h"
#include "ads/NativeAdFill.h"
#include "ads/RemoteSetter.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/system.h"

namespace gorge {

GORGE_COMPONENT(AdmobMenu) {
    t.Field("adNativePanel", &AdmobMenu::adNativePanel);
    t.Field("adIcon", &AdmobMenu::adIcon);
    t.Field("adChoices", &AdmobMenu::adChoices);
    t.Field("BodyImage", &AdmobMenu::BodyImage);
    t.Field("adHeadline", &AdmobMenu::adHeadline);
    t.Field("adCallToAction", &AdmobMenu::adCallToAction);
    t.Field("adAdvertiser", &AdmobMenu::adAdvertiser);
    t.Field("directAdImg", &AdmobMenu::directAdImg);
    t.Method("initDirectAd", &AdmobMenu::initDirectAd);
    t.Method("RequestBannerAd", &AdmobMenu::RequestBannerAd);
    t.Method("DestroyBannerAd", &AdmobMenu::DestroyBannerAd);
}

// ----- the house-ad record -----

namespace {
// A missing key reads as empty, so an address built from it is left with its path alone.
std::string deployment(const char* key) { return System::DeploymentSetting(key).value_or(""); }
}  // namespace

std::string AdmobMenu::DirectAdInfo::DefaultKoreanPicture() { return deployment("house_ad_picture_host") + "/img/mobilead_kr.png"; }

AdmobMenu::DirectAdInfo::DirectAdInfo()
    : adimg_kr1(DefaultKoreanPicture()),
      adimg_en1(deployment("house_ad_picture_host") + "/img/mobilead_en.png"),
      mkt_and(deployment("store_link_market")),
      siteurl(deployment("store_link_web")) {}

AdmobMenu::DirectAdInfo AdmobMenu::DirectAdInfo::FromJson(const std::string& text) {
    auto record = Json::Record::parse(text);
    // The text may be the network's failure text; it says enough on its own.
    if (!record) throw std::invalid_argument("the house-ad answer is not a JSON object: " + text.substr(0, 120));
    // Starts from the defaults, and read overwrites only the members present. A member present but
    // empty does replace its default, which is why HouseAdRoutine and AdClickAction check for
    // empty texts.
    DirectAdInfo info;
    auto read = [&](const char* name, std::string& field) {
        // Asked before GetString, so that an absent member can be told from one of the wrong type.
        if (!record->has(name)) return;
        auto value = record->GetString(name);
        if (!value) throw std::invalid_argument(std::string("the house-ad member \"") + name + "\" is not a string");
        field = *value;
    };
    read("aduse", info.aduse);
    read("adimg_kr1", info.adimg_kr1);
    read("adimg_kr2", info.adimg_kr2);
    read("adimg_en1", info.adimg_en1);
    read("adimg_en2", info.adimg_en2);
    read("mkt_and", info.mkt_and);
    read("siteurl", info.siteurl);
    read("appodealbanner", info.appodealbanner);
    return info;
}

std::string AdmobMenu::HouseAdUrl() { return deployment("house_ad_api_base") + "/KettleApi/directadinfo"; }

void AdmobMenu::ajax(const std::string& requrl, const std::string& jsondata, std::function<void(const std::string&)> done) {
    Http::Request request;
    request.url = requrl;
    request.post = true;
    request.body = jsondata;
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    // The record is kept for the process, so the answer is taken whichever scene runs by then.
    request.keepAcrossScenes = true;
    Http::Completion completion;
    // The status is not looked at here; an error page or failure text reaches done like any other
    // and is turned down by FromJson.
    completion.onText = [done = std::move(done)](const Http::TextResult& r) { done(r.text); };
    Http::Start(std::move(request), std::move(completion));
}

// Callers poll the returned done flag and then look at directAdInfo, since done alone does not say
// whether the record came.
std::shared_ptr<const AdmobMenu::Fetch> AdmobMenu::GetDirectAdInfo() {
    // Weak, so that a transfer dropped without an answer (the engine going down) does not block
    // every later visit.
    static std::weak_ptr<Fetch> running;
    if (directAdInfo) {
        auto ready = std::make_shared<Fetch>();
        ready->done = true;
        return ready;
    }
    // The request's callback holds the shared Fetch, so lock succeeds while the request is pending
    // and a second menu visit joins it instead of posting again.
    if (auto joined = running.lock()) return joined;
    auto fetch = std::make_shared<Fetch>();
    running = fetch;
    ajax(HouseAdUrl(), AdParam{}.toJson(), [fetch](const std::string& text) {
        try {
            // A throw from FromJson happens before the assignment, so directAdInfo stays empty and
            // a later visit can ask again.
            directAdInfo = DirectAdInfo::FromJson(text);
        } catch (const std::exception& e) {
            // Nothing is kept; the next menu visit asks again.
            Log::Warn("AdmobMenu", std::string(e.what()) + "; asking again at the next menu visit");
        }
        // Set after failure too; otherwise HouseAdRoutine would wait on for an answer that has
        // already come.
        fetch->done = true;
        // Cleared by hand because a waiting routine may still hold this Fetch, and a new visit
        // would then join a finished request.
        running.reset();
    });
    return fetch;
}

// ----- the component -----

void AdmobMenu::Awake() { adNativePanel->setActive(false); }

void AdmobMenu::Start() {
    initDirectAd();
    idBanner = AdInfo::MenuBanner_AdUnitId;
    idNative = AdInfo::ExitPopup_AdUnitId;
    if (!AdInfo::isAdmobInitializeComplete) {
        // The flag is static, so later menu visits skip Initialize.
        AdInfo::isAdmobInitializeComplete = true;
        AdMob::client().Initialize(AdInfo::AdMobAppId);
    }
    // The banner decision waits for a visit that finds the record; it is made once per process.
    if (!directAdInfo) return;
    if (directAdInfo->appodealbanner == "yes") return;
    if (!top_banner_on || is_top_banner_on_complete) return;
    // Set before the type is checked, so a banner type other than admob uses up the decision as
    // well.
    is_top_banner_on_complete = true;
    if (RemoteSetter::banneradtype == "admob") RequestBannerAd();
}

void AdmobMenu::RequestBannerAd() {
    Log::Debug("애드몹 배너 요청");
    // The size is taken from the remote settings as they stand now; a later change does not resize
    // this view.
    adBanner = AdMob::client().CreateBannerView(idBanner, AdMob::AdSize{top_banner_w, top_banner_h}, AdMob::AdPosition::Top);
    adBanner->LoadAd(AdMob::AdRequestBuilder().Build());
}

void AdmobMenu::DestroyBannerAd() {
    if (adBanner) adBanner->Destroy();
}

void AdmobMenu::OnDestroy() { DestroyBannerAd(); }

void AdmobMenu::initDirectAd() { StartCoroutine(HouseAdRoutine()); }

Routine AdmobMenu::HouseAdRoutine() {
    auto fetch = GetDirectAdInfo();
    while (!fetch->done) co_await NextFrame{};
    // Without a record the scene's own picture stays, and since SetDirectAdImg never runs, no
    // native ad is requested either.
    if (!directAdInfo) co_return;
    // The Korean picture is the starting choice for every language. An English system with
    // adimg_en1 empty and adimg_kr1 set shows the Korean one; with both empty the default picture
    // is used.
    std::string u = directAdInfo->adimg_kr1;
    if (System::systemLanguage() == SystemLanguage::Korean) {
        if (!directAdInfo->adimg_kr1.empty()) u = directAdInfo->adimg_kr1;
    } else if (!directAdInfo->adimg_en1.empty()) {
        u = directAdInfo->adimg_en1;
    }
    if (u.empty()) u = DirectAdInfo::DefaultKoreanPicture();
    StartCoroutine(SetDirectAdImg(u));
}

// The address is taken by value because the routine suspends during the download and the caller's
// string may be gone by then.
Routine AdmobMenu::SetDirectAdImg(std::string MediaUrl) {
    Http::PictureResult r = co_await Http::GetPicture(MediaUrl);
    if (!r.ok()) {
        Log::Info("AdmobMenu", "house-ad picture " + MediaUrl + ": " + r.error);
        co_return;
    }
    // Held in a member because the sprite is given only the texture's asset, not a share in the
    // texture.
    directAdPicture_ = Texture2D::Create(r.picture->width, r.picture->height, r.picture->rgba);
    directAdImg->sprite = directAdPicture_->asset();
    directAdImg->color = Color::white();
    // The native ad needs adtype 1 and a record whose aduse is not "yes".
    if (RemoteSetter::adtype == 1 && (!directAdInfo || directAdInfo->aduse != "yes")) RequestNativeAd();
}

void AdmobMenu::RequestNativeAd() {
    nativeLoader_ = AdMob::client().CreateAdLoader(idNative);
    nativeLoader_->onUnifiedNativeAdLoaded = [this](std::shared_ptr<AdMob::NativeAd> ad) {
        adNative = std::move(ad);
        nativeLoaded = true;
    };
    nativeLoader_->LoadAd(AdMob::AdRequestBuilder().Build());
}

void AdmobMenu::Update() {
    if (!nativeLoaded) return;
    nativeLoaded = false;
    // Checked again because remote settings may have arrived since the request: asked for under
    // adtype 1, an ad that lands under adtype 2 leaves the panel hidden.
    if (RemoteSetter::adtype != 1) return;  // the exit popup shows no AdMob ad
    NativeAdViews views{adIcon, adChoices, BodyImage, adHeadline, adCallToAction, adAdvertiser};
    FillNativeAdTexts(*adNative, views);
    FillNativeAdImage(*adNative, views);
    adNativePanel->setActive(true);
}

}  // namespace gorge
