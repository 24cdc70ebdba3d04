/*
 * Writes the request record as a JSON object with one member.
 */
#include "ads/AdParam.h"

#include "platform/json.h"

namespace gorge {

std::string AdParam::toJson() const {
    Json::Record r;
    r.SetString("param_cli", param_cli);
    return r.dump();
}

}  // namespace gorge
