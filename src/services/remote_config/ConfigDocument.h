#pragma once
// The answer document {"configs":{...}}: read from the service or from the kept copy, and written
// back in a normal form.

#include <optional>
#include <string>
#include <string_view>

#include "platform/remote_config.h"

namespace gorge::RemoteConfig {

// Members of "configs" that are numbers or strings; others (booleans, null, arrays, objects) are
// skipped. nullopt, with the reason, when the text is not such a document.
std::optional<ConfigValues> parseConfigDocument(std::string_view text, std::string& error);
std::string writeConfigDocument(const ConfigValues& values);

}  // namespace gorge::RemoteConfig
