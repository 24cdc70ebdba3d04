/*
 * The client writes creations into one calls list, and its banners and rewarded ads append to that
 * same list by reference, which gives a single timeline across objects. The client must therefore
 * outlive them. It keeps only weak pointers to loaders and rewarded ads, so a test can see whether
 * the code under test still holds them.
 */
#pragma once
// An AdMob client for tests: records each call as one line ("Initialize app-id", "CreateBannerView
// unit 450x50", "CreateAdLoader unit", "CreateRewardedAd unit", "Show unit") and raises events only
// when the test says so. Header-only, like the other recording fakes.

#include <memory>
#include <string>
#include <vector>

#include "platform/admob.h"

namespace gorge::AdMob {

class ScriptedNativeAd final : public NativeAd {
public:
    // One pixel of four RGBA bytes, the exact size Create demands; any other length would throw.
    std::shared_ptr<const Texture2D> icon = Texture2D::Create(1, 1, {1, 2, 3, 255});
    std::shared_ptr<const Texture2D> choices = Texture2D::Create(1, 1, {4, 5, 6, 255});
    // Empty unless the test fills it, which gives an ad without pictures.
    std::vector<std::shared_ptr<const Texture2D>> images;
    std::vector<std::string> registered;  // "icon AdIcon", "images 1", ...

    std::shared_ptr<const Texture2D> GetIconTexture() const override { return icon; }
    std::shared_ptr<const Texture2D> GetAdChoicesLogoTexture() const override { return choices; }
    std::vector<std::shared_ptr<const Texture2D>> GetImageTextures() const override { return images; }
    std::string GetHeadlineText() const override { return "headline"; }
    std::string GetCallToActionText() const override { return "install"; }
    std::string GetAdvertiserText() const override { return "advertiser"; }
    bool RegisterIconImageGameObject(GameObject& v) override { return note("icon", v); }
    bool RegisterAdChoicesLogoGameObject(GameObject& v) override { return note("choices", v); }
    bool RegisterHeadlineTextGameObject(GameObject& v) override { return note("headline", v); }
    bool RegisterCallToActionGameObject(GameObject& v) override { return note("cta", v); }
    bool RegisterAdvertiserTextGameObject(GameObject& v) override { return note("advertiser", v); }
    int RegisterImageGameObjects(const std::vector<GameObject*>& views) override {
        registered.push_back("images " + std::to_string(views.size()));
        return static_cast<int>(views.size());
    }

private:
    // Only declared here: the body calls v.name(), which needs the full GameObject type, included
    // at the end of the header.
    bool note(const char* what, GameObject& v);
};

class ScriptedAdLoader final : public AdLoader {
public:
    explicit ScriptedAdLoader(std::string unit) : unit(std::move(unit)) {}
    // Counted on the loader rather than written to the client's calls, so count("LoadAd") covers
    // rewarded ads only.
    void LoadAd(const AdRequest&) override { ++loads; }
    std::string unit;
    int loads = 0;
};

class ScriptedRewardedAd final : public RewardedAd {
public:
    ScriptedRewardedAd(std::string unit, std::vector<std::string>& calls) : unit(std::move(unit)), calls_(calls) {}
    void LoadAd(const AdRequest&) override { calls_.push_back("LoadAd " + unit); }
    bool IsLoaded() const override { return loaded; }
    // Leaves loaded unchanged; the test sets and clears it to drive IsLoaded().
    void Show() override { calls_.push_back("Show " + unit); }
    std::string unit;
    bool loaded = false;

private:
    std::vector<std::string>& calls_;
};

class ScriptedAdmob final : public Client {
public:
    std::vector<std::string> calls;
    // Entries are never removed, so the size is the number created, including those already
    // released.
    std::vector<std::weak_ptr<ScriptedAdLoader>> loaders;
    std::vector<std::weak_ptr<ScriptedRewardedAd>> rewarded;

    void Initialize(const std::string& appId) override { calls.push_back("Initialize " + appId); }
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition position) override;
    std::shared_ptr<AdLoader> CreateAdLoader(const std::string& unit) override {
        calls.push_back("CreateAdLoader " + unit);
        auto l = std::make_shared<ScriptedAdLoader>(unit);
        loaders.push_back(l);
        return l;
    }
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unit) override {
        calls.push_back("CreateRewardedAd " + unit);
        // Passes the client's own list, so the ad's later "LoadAd" and "Show" lines follow this
        // "CreateRewardedAd" line.
        auto r = std::make_shared<ScriptedRewardedAd>(unit, calls);
        rewarded.push_back(r);
        return r;
    }
    // The newest live rewarded ad, or null.
    std::shared_ptr<ScriptedRewardedAd> lastRewarded() const { return rewarded.empty() ? nullptr : rewarded.back().lock(); }
    // Looks at the last entry only: if two loaders were made and the second was released, this
    // gives null even while the first lives.
    std::shared_ptr<ScriptedAdLoader> lastLoader() const { return loaders.empty() ? nullptr : loaders.back().lock(); }
    size_t count(const std::string& prefix) const {
        size_t n = 0;
        // Adds 1 for each line that begins with the prefix, so "Create" counts banners, loaders
        // and rewarded ads together.
        for (auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

class ScriptedBanner final : public BannerView {
public:
    explicit ScriptedBanner(std::vector<std::string>& calls) : calls_(calls) {}
    void LoadAd(const AdRequest&) override { calls_.push_back("LoadBanner"); }
    void Destroy() override { calls_.push_back("DestroyBanner"); }

private:
    std::vector<std::string>& calls_;
};

// Defined after ScriptedBanner because make_shared needs the complete type; inline lets several
// sources include the header.
inline std::shared_ptr<BannerView> ScriptedAdmob::CreateBannerView(const std::string& unit, AdSize size, AdPosition position) {
    // A 450 by 50 banner at the top gives "CreateBannerView unit 450x50 top"; any position other
    // than Top is written as "bottom".
    calls.push_back("CreateBannerView " + unit + " " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                    (position == AdPosition::Top ? " top" : " bottom"));
    return std::make_shared<ScriptedBanner>(calls);
}

}  // namespace gorge::AdMob

#include "platform/object.h"

inline bool gorge::AdMob::ScriptedNativeAd::note(const char* what, GameObject& v) {
    // Joins the role and the object's name, so icon on an object named AdIcon gives "icon AdIcon".
    registered.push_back(std::string(what) + " " + v.name());
    return true;
}
