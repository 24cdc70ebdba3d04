/*
 * Typed reads of settings: a missing key or a value of another type gives the caller's default,
 * with no conversion between types.
 */
#include <limits>

#include "platform/remote_config.h"

namespace gorge::RemoteConfig {

int ConfigValues::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const auto* whole = std::get_if<std::int64_t>(&it->second);
    // Compared as 64-bit before the cast: with a 32-bit int, 3000000000 gives the default, not a
    // wrapped number.
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(*whole);
}

std::string ConfigValues::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : defaultValue;
}

}  // namespace gorge::RemoteConfig
