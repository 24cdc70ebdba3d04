#pragma once
// The stage-select menu's ad component. Each menu visit it initialises AdMob (once per process),
// may bring up the AdMob top banner, fetches the house-ad record from the maker's service (until
// one fetch has worked in this process), shows the house-ad picture and then asks for the exit
// popup's AdMob native ad. The banner statics are remote settings (RemoteSetter writes them).

#include <memory>
#include <optional>
#include <string>

#include "platform/admob.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gorge {

class AdmobMenu : public Behaviour {
public:
    // The house-ad record; JSON members are the field names, and a member the answer lacks keeps
    // its default. The defaults that are addresses come from the deployment settings.
    struct DirectAdInfo {
        std::string aduse = "no";
        std::string adimg_kr1;  // the maker's Korean picture, also the fallback picture
        std::string adimg_kr2 = "https://";
        std::string adimg_en1;  // the picture for every other language
        std::string adimg_en2 = "https://";
        std::string mkt_and;    // the store link; this app's own page
        std::string siteurl;    // opened when mkt_and is empty
        std::string appodealbanner = "no";

        DirectAdInfo();
        // Throws std::invalid_argument for text that is not one JSON object, and for a known
        // member that is not a string.
        static DirectAdInfo FromJson(const std::string& text);
        static std::string DefaultKoreanPicture();
    };

    static inline bool top_banner_on = true;
    static inline int top_banner_w = 500;  // AdMob size units (density-independent pixels)
    static inline int top_banner_h = 55;
    static inline bool is_top_banner_on_complete = false;
    static inline std::optional<DirectAdInfo> directAdInfo;

    std::shared_ptr<AdMob::BannerView> adBanner;
    std::string idBanner;
    std::string idNative;
    std::shared_ptr<AdMob::NativeAd> adNative;
    bool nativeLoaded = false;
    Ref<GameObject> adNativePanel;
    Ref<RawImage> adIcon;
    Ref<RawImage> adChoices;
    Ref<RawImage> BodyImage;
    Ref<Text> adHeadline;
    Ref<Text> adCallToAction;
    Ref<Text> adAdvertiser;
    Ref<Image> directAdImg;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Starts the house-ad routine and returns at once.
    void initDirectAd();
    void RequestBannerAd();
    void DestroyBannerAd();

    // An answer on its way to the house-ad record: `done` once it has arrived or failed.
    struct Fetch {
        bool done = false;
    };
    // Done at once when the record is here. Otherwise starts the request, or joins the one that
    // is running; the answer is stored even when the menu is gone by then.
    static std::shared_ptr<const Fetch> GetDirectAdInfo();
    // POSTs the JSON text and hands over the body (any status) or the network error text.
    static void ajax(const std::string& requrl, const std::string& jsondata, std::function<void(const std::string&)> done);
    // The house-ad service's address: the deployment's API base and the record's path.
    static std::string HouseAdUrl();

private:
    Routine HouseAdRoutine();
    Routine SetDirectAdImg(std::string MediaUrl);
    void RequestNativeAd();

    std::shared_ptr<AdMob::AdLoader> nativeLoader_;
    std::shared_ptr<const Texture2D> directAdPicture_;
};

}  // namespace gorge
