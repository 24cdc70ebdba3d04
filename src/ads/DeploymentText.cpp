/*
 * Looks the key up on every call and returns a reference to value_, which the next call on this
 * object overwrites.
 */
#include "ads/DeploymentText.h"

#include "platform/log.h"
#include "platform/system.h"

namespace gorge {

const std::string& DeploymentText::value() const {
    auto v = System::DeploymentSetting(key_);
    if (!v && !warned_) {
        warned_ = true;
        Log::Warn("Deployment", std::string("no '") + key_ + "' in the deployment settings");
    }
    value_ = v.value_or("");
    return value_;
}

}  // namespace gorge
