#pragma once
// The remote-configuration client: settings that the operator changes without a new release.
//
// Wire format (any server can speak it):
//   request   POST <remote_config_url> with "Content-Type: application/json" and the body
//             {"customUserId":"...","userAttributes":{},"appAttributes":{},"platform":"...","appVersion":"..."}
//   response  HTTP 200 with {"configs":{"adtype":2,"banneradtype":"tnk",...}} (numbers and strings)
//
// A fetch completes on the main thread, in a later frame than the one that asked, with one of
// three origins: Remote (fetched; the answer is also kept in the data folder), Cached (the fetch
// failed and an earlier answer was kept), Default (the fetch failed and nothing was kept, or no
// address is configured, in which case no request is made). The request survives scene loads.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace gorge::RemoteConfig {

enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

class ConfigValues {
public:
    using Value = std::variant<std::int64_t, double, std::string>;

    // A missing key, a value that is not a whole number or one outside the int range: the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // A missing key or a value that is not a string: the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const { return values.count(key) != 0; }

    std::map<std::string, Value> values;
};

struct ConfigResponse {
    ConfigOrigin origin = ConfigOrigin::Default;
    ConfigValues config;   // empty for Default
    std::string error;     // why the fetch failed; empty for Remote
};

// Extra fields sent with a fetch; the game sends both empty.
using Attributes = std::map<std::string, std::string>;
using FetchCompletedHandler = std::function<void(const ConfigResponse&)>;

// Every handler gets every completed fetch. Returns an id for RemoveFetchCompletedHandler.
int AddFetchCompletedHandler(FetchCompletedHandler handler);
void RemoveFetchCompletedHandler(int id);
void setCustomUserId(const std::string& id);
void FetchConfigs(const Attributes& userAttributes, const Attributes& appAttributes);

// The values of the last completed fetch (empty before the first, or after a Default one).
const ConfigValues& appConfig();
inline int GetInt(const std::string& key, int defaultValue = 0) { return appConfig().GetInt(key, defaultValue); }
inline std::string GetString(const std::string& key, const std::string& defaultValue = "") {
    return appConfig().GetString(key, defaultValue);
}

// Name of the kept answer in the data folder. Not "*.json": those names belong to the property files.
inline constexpr const char* cacheFileName = "remote-config.cache";

}  // namespace gorge::RemoteConfig
