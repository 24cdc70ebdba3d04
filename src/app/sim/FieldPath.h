#pragma once
// "gameScenario/controlHub.Vertical": an object path, then a component type and a field name.
// The object part is an exact name or a path from a scene root.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace gorge::sim {

struct FieldPath {
    std::string object;
    std::string component;
    std::string field;
};

std::optional<FieldPath> parseFieldPath(const std::string& text);
// The field's current value as JSON; nullopt with a message when anything is missing.
std::optional<nlohmann::json> readField(const FieldPath& p, std::string& error);
// Sets the field from JSON text (a bare word is taken as a string); false with a message on failure.
bool writeField(const FieldPath& p, const std::string& valueText, std::string& error);

}  // namespace gorge::sim
