/*
 * Builds one list of native ad units on the first getInstance call and answers stage lookups from
 * it. A stage without a setting of its own gets the default unit in its slot, so positions keep
 * matching stage numbers.
 */
#include "ads/AdInfo.h"

#include "platform/log.h"
#include "platform/system.h"

namespace gorge {

std::unique_ptr<AdInfo> AdInfo::instance;

AdInfo& AdInfo::getInstance() {
    if (!instance) {
        instance.reset(new AdInfo());
        instance->initdata();
    }
    return *instance;
}

void AdInfo::initdata() {
    RuntimePlatform p = System::platform();
    if (p != RuntimePlatform::Android && p != RuntimePlatform::IPhone && p != RuntimePlatform::DesktopHost) return;
    for (int n = 1; n <= stageNativeUnitCount; ++n) {
        std::string key = "admob_stage_native_id_" + std::to_string(n);
        auto id = System::DeploymentSetting(key);
        if (!id) {
            Log::Warn("AdInfo", "no '" + key + "' in the deployment settings; stage " + std::to_string(n) + " uses the default unit");
        }
        nativeAdUnitIdListByStage.push_back(id ? *id : DefaultNativeAdUnitId.value());
    }
}

std::string AdInfo::getStageNativeAdMobAdUnitId(int stageno) const {
    // Stages 0 and 1 both read entry 0, stage 20 reads entry 19, and stage 21 gets the default, as
    // does every stage from 0 up when initdata left the list empty.
    int k = stageno == 0 ? 1 : stageno;
    if (k > static_cast<int>(nativeAdUnitIdListByStage.size())) return DefaultNativeAdUnitId;
    if (k < 1) throw std::out_of_range("stage number " + std::to_string(stageno) + " is negative");
    return nativeAdUnitIdListByStage.at(static_cast<size_t>(k - 1));
}

}  // namespace gorge
