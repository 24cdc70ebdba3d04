/*
 * Converts between the configuration document and ConfigValues. Reading checks the nesting, the
 * syntax and the "configs" object in turn, and reports the first problem through error.
 */
#include "services/remote_config/ConfigDocument.h"
#include "platform/limits.h"

#include <nlohmann/json.hpp>

namespace gorge::RemoteConfig {

std::optional<ConfigValues> parseConfigDocument(std::string_view text, std::string& error) {
    if (Limits::JsonNestsTooDeep(text)) {
        error = "the answer's " + Limits::kJsonTooDeepMessage;
        return std::nullopt;
    }
    // The false turns exceptions off; broken text gives a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    auto configs = doc.find("configs");
    if (configs == doc.end() || !configs->is_object()) {
        error = "the answer has no \"configs\" object";
        return std::nullopt;
    }
    ConfigValues out;
    for (auto& [key, value] : configs->items()) {
        if (value.is_number_integer()) {
            // is_number_integer() is true for unsigned values too. One above INT64_MAX, such as
            // 9223372036854775808, would not fit the signed type and is kept as a double.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
                out.values[key] = value.get<double>();
            } else {
                out.values[key] = value.get<std::int64_t>();
            }
        } else if (value.is_number_float()) {
            out.values[key] = value.get<double>();
        } else if (value.is_string()) {
            out.values[key] = value.get<std::string>();
        }
    }
    return out;
}

std::string writeConfigDocument(const ConfigValues& values) {
    nlohmann::json configs = nlohmann::json::object();
    for (const auto& [key, value] : values.values) std::visit([&](const auto& v) { configs[key] = v; }, value);
    // Invalid UTF-8 is written as the replacement character U+FFFD, where the default handler
    // would throw. The -1 keeps the output on one line.
    return nlohmann::json{{"configs", configs}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace gorge::RemoteConfig
