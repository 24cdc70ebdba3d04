#pragma once
// Flat JSON records: one object whose members are strings, numbers or booleans. That is all the
// game reads and writes (property files, the house-ad record, settings files). Members keep the
// order they were set or parsed in, and dump() writes them back in that order without white space.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace gorge::Json {

// Raised by dump() for text that cannot be written as JSON (strings that are not UTF-8).
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Record {
public:
    using Value = std::variant<std::string, std::int64_t, double, bool>;
    using Member = std::pair<std::string, Value>;

    // Each setter replaces a member of that name in place, or appends a new one.
    void SetString(const std::string& name, std::string value) { set(name, Value(std::move(value))); }
    void SetInteger(const std::string& name, std::int64_t value) { set(name, Value(value)); }
    void SetNumber(const std::string& name, double value) { set(name, Value(value)); }
    void SetBool(const std::string& name, bool value) { set(name, Value(value)); }

    bool has(std::string_view name) const { return find(name) != nullptr; }
    const Value* find(std::string_view name) const;
    // Typed reads: nullopt when the member is missing or of another kind. Numbers read either
    // kind of number.
    std::optional<std::string> GetString(std::string_view name) const;
    std::optional<double> GetNumber(std::string_view name) const;
    std::optional<bool> GetBool(std::string_view name) const;

    const std::vector<Member>& members() const { return members_; }

    // Compact text, e.g. {"key2":"curr_stage","value2":"3"}. Throws Json::Error.
    std::string dump() const;
    // The text must be one JSON object. Members that are null, arrays or objects are skipped;
    // a repeated name keeps its last value. nullopt (with a reason in `error`) for anything else.
    static std::optional<Record> parse(std::string_view text, std::string* error = nullptr);

private:
    void set(const std::string& name, Value value);
    std::vector<Member> members_;
};

}  // namespace gorge::Json
