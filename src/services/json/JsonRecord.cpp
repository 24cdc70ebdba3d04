/*
 * Keeps a flat JSON object as an ordered list of name and value pairs. parse() fills it through
 * the setters, the getters look names up with find(), and dump() writes the members back in their
 * order.
 */
#include <nlohmann/json.hpp>

#include "platform/json.h"
#include "platform/limits.h"

namespace gorge::Json {

// A linear search. The pointer leads into members_, so it holds only until the record changes.
const Record::Value* Record::find(std::string_view name) const {
    for (const Member& m : members_)
        if (m.first == name) return &m.second;
    return nullptr;
}

std::optional<std::string> Record::GetString(std::string_view name) const {
    const Value* v = find(name);
    if (v == nullptr) return std::nullopt;
    if (auto* s = std::get_if<std::string>(v)) return *s;
    return std::nullopt;
}

// Accepts integers as well; beyond 2^53 the conversion to double may round.
std::optional<double> Record::GetNumber(std::string_view name) const {
    const Value* v = find(name);
    if (v == nullptr) return std::nullopt;
    if (auto* i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(v)) return *d;
    return std::nullopt;
}

std::optional<bool> Record::GetBool(std::string_view name) const {
    const Value* v = find(name);
    if (v == nullptr) return std::nullopt;
    if (auto* b = std::get_if<bool>(v)) return *b;
    return std::nullopt;
}

// Replacing keeps the member's old position, and names stay unique.
void Record::set(const std::string& name, Value value) {
    for (Member& m : members_) {
        if (m.first == name) {
            m.second = std::move(value);
            return;
        }
    }
    members_.emplace_back(name, std::move(value));
}

std::string Record::dump() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [name, value] : members_) std::visit([&, &n = name](const auto& v) { j[n] = v; }, value);
    // nlohmann throws when a string is not valid UTF-8; callers see this class's own Error
    // instead.
    try {
        return j.dump();
    } catch (const nlohmann::json::exception& e) {
        throw Error(e.what());
    }
}

std::optional<Record> Record::parse(std::string_view text, std::string* error) {
    if (Limits::JsonNestsTooDeep(text)) {
        if (error) *error = Limits::kJsonTooDeepMessage;
        return std::nullopt;
    }
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    Record r;
    // Null, arrays and nested objects match no branch and are left out. The parser stores
    // non-negative integers as unsigned, so 5 passes the INT64_MAX test and becomes an integer,
    // while 9223372036854775808 falls through to a double.
    for (const auto& [name, v] : j.items()) {
        if (v.is_string()) r.SetString(name, v.get<std::string>());
        else if (v.is_number_integer() && !v.is_number_unsigned()) r.SetInteger(name, v.get<std::int64_t>());
        else if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
            r.SetInteger(name, static_cast<std::int64_t>(v.get<std::uint64_t>()));
        else if (v.is_number()) r.SetNumber(name, v.get<double>());
        else if (v.is_boolean()) r.SetBool(name, v.get<bool>());
    }
    return r;
}

}  // namespace gorge::Json
