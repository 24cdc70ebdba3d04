/*
 * Applies ad settings in two steps: Awake restores the saved banneradtype and adtype, then starts
 * a remote fetch whose answer overrides them. ApplyRemoteSettings writes the results into statics
 * here and in AdInfo and AdmobMenu, which the other ad components read when they need them, and
 * saves some in the property store for the next start. Tnk is started last, since the choice
 * depends on the new values.
 */
#include "ads/RemoteSetter.h"

#include "ads/AdInfo.h"
#include "ads/AdmobMenu.h"
#include "ads/TnkExitInterstitial.h"
#include "platform/tnk.h"
#include "store/NumberText.h"
#include "store/PropertyDao.h"

namespace gorge {

GORGE_COMPONENT(RemoteSetter) {}

void RemoteSetter::Awake() {
    PropertyDao& store = PropertyDao::getInstance();
    if (auto saved = store.selectValue("banneradtype")) banneradtype = saved->value2;
    if (auto saved = store.selectValue("adtype")) {
        // Text that is not a decimal integer leaves adtype as it is.
        if (auto parsed = NumberText::parseInt(saved->value2)) adtype = *parsed == 0 ? 2 : *parsed;
    }
    // Removed with the component: the menu holds one, and every visit would otherwise apply each
    // later fetch once more.
    fetchHandler_ = RemoteConfig::AddFetchCompletedHandler(&RemoteSetter::ApplyRemoteSettings);
    RemoteConfig::setCustomUserId("plumwickgrove");
    // Fetched after the handler is added, so the answer cannot miss it.
    RemoteConfig::FetchConfigs(UserAttributes{}, AppAttributes{});
}

void RemoteSetter::OnDestroy() { RemoteConfig::RemoveFetchCompletedHandler(fetchHandler_); }

void RemoteSetter::ApplyRemoteSettings(const RemoteConfig::ConfigResponse& response) {
    // Default and cached settings are never applied.
    if (response.origin != RemoteConfig::ConfigOrigin::Remote) return;
    const RemoteConfig::ConfigValues& config = response.config;
    PropertyDao& store = PropertyDao::getInstance();

    // A missing member and an explicit 0 look the same here, and both give the default.
    adtype = config.GetInt("adtype", 0);
    if (adtype == 0) adtype = default_adtype;
    store.mergeInto("adtype", std::to_string(adtype));

    std::string nextAd = config.GetString("next_ad_type", "");
    if (nextAd.empty()) nextAd = default_next_ad;
    store.mergeInto("next_ad_type", nextAd);
    AdInfo::next_ad_type = nextAd;

    AdmobMenu::top_banner_on = true;
    AdmobMenu::top_banner_w = config.GetInt("top_banner_w", 0);
    AdmobMenu::top_banner_h = config.GetInt("top_banner_h", 0);
    if (AdmobMenu::top_banner_w == 0) AdmobMenu::top_banner_w = default_top_banner_w;
    if (AdmobMenu::top_banner_h == 0) AdmobMenu::top_banner_h = default_top_banner_h;

    next_fail_type = config.GetString("next_fail_type", "");
    if (next_fail_type.empty()) next_fail_type = default_next_fail_type;

    banneradtype = config.GetString("banneradtype", "");
    // Only a value the service really sent is saved, so a default never replaces an earlier
    // choice.
    if (!banneradtype.empty()) store.mergeInto("banneradtype", banneradtype);
    else banneradtype = default_banner_ad;  // the saved value stays as it was

    Log::Debug("RemoteSetter.adtype:" + std::to_string(adtype));
    StartTnk();
}

void RemoteSetter::StartTnk() {
    if (isTnkInit) return;
    // MyTnkHandler shows the Tnk banner once the interstitial has loaded, so a "tnk" banner needs
    // Prepare even when adtype is not 2. Returning before the flag is set lets a later fetch still
    // start Tnk.
    if (adtype != 2 && banneradtype != "tnk") return;
    isTnkInit = true;
    Tnk::plugin().setCOPPA(false);
    TnkExitInterstitial::Prepare();
}

}  // namespace gorge
