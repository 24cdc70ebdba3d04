#pragma once
// The ad unit registry: the identifiers by which the game addresses its ad networks, and two bits
// of process-wide ad state (the next-stage ad choice, and whether AdMob has been initialised).
// The AdMob identifiers belong to the deployment's AdMob account and come from the deployment
// settings; see assets/config/deployment.json.

#include <memory>
#include <string>
#include <vector>

#include "ads/DeploymentText.h"

namespace gorge {

class AdInfo {
public:
    static inline std::string tnk_pubid = "and_gorgeleap_exit";
    static inline bool isAdmobInitializeComplete = false;

private:
    static std::unique_ptr<AdInfo> instance;

public:
    // Set by the remote settings (RemoteSetter); read before each next-stage ad.
    static inline std::string next_ad_type = "admob";
    static inline const DeploymentText admob_next_stage_reward_id_android{"admob_next_stage_reward_id_android"};
    static inline const DeploymentText admob_next_stage_reward_id_ios{"admob_next_stage_reward_id_ios"};
    static inline const DeploymentText AdMobAppId{"admob_app_id"};
    static inline const DeploymentText ExitPopup_AdUnitId{"admob_exit_popup_native_id"};
    static inline const DeploymentText MenuBanner_AdUnitId{"admob_menu_banner_id"};
    static inline const DeploymentText DefaultNativeAdUnitId{"admob_default_native_id"};

    // Entry n-1 serves stage n; 20 entries, more than the stages.
    std::vector<std::string> nativeAdUnitIdListByStage;

    static AdInfo& getInstance();
    // Stage 0 counts as 1; a stage beyond the list gets the default unit. A negative stage is
    // outside the contract and throws std::out_of_range.
    std::string getStageNativeAdMobAdUnitId(int stageno) const;

    static constexpr int stageNativeUnitCount = 20;

private:
    AdInfo() = default;
    void initdata();
};

}  // namespace gorge
