#pragma once
// One stored property: a name and a string value. Numbers are kept as their decimal text.

#include <optional>
#include <string>
#include <string_view>

namespace gorge {

struct PropertyVo {
    std::string key2;
    std::string value2;

    // {"key2":"...","value2":"..."}: both members, in this order, no white space.
    std::string toJson() const;
    // Members are matched by name in any order and others are ignored; a missing or non-string
    // member reads as empty. nullopt (with a reason) when the text is not a JSON object.
    static std::optional<PropertyVo> fromJson(std::string_view text, std::string* error = nullptr);

    bool operator==(const PropertyVo&) const = default;
};

}  // namespace gorge
