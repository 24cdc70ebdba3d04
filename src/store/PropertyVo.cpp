#include "store/PropertyVo.h"

#include "platform/json.h"

namespace gorge {

std::string PropertyVo::toJson() const {
    Json::Record r;
    r.setString("key2", key2);
    r.setString("value2", value2);
    return r.dump();
}

std::optional<PropertyVo> PropertyVo::fromJson(std::string_view text, std::string* error) {
    auto r = Json::Record::parse(text, error);
    if (!r) return std::nullopt;
    return PropertyVo{r->getString("key2").value_or(""), r->getString("value2").value_or("")};
}

}  // namespace gorge
