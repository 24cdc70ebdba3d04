/*
 * Maps a property to a two-member JSON record and back; fromJson fails only when the parser does,
 * and hands on the parser's reason.
 */
#include "store/PropertyVo.h"

#include "platform/json.h"

namespace gorge {

std::string PropertyVo::toJson() const {
    Json::Record r;
    r.SetString("key2", key2);
    r.SetString("value2", value2);
    return r.dump();
}

std::optional<PropertyVo> PropertyVo::fromJson(std::string_view text, std::string* error) {
    auto r = Json::Record::parse(text, error);
    if (!r) return std::nullopt;
    return PropertyVo{r->GetString("key2").value_or(""), r->GetString("value2").value_or("")};
}

}  // namespace gorge
