#pragma once
// JSON <-> component field values, by field kind. Reference kinds (objects, components, actions)
// carry object paths; resolving them is the caller's job because it knows the path base.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/reflect.h"

namespace gorge {

using Json = nlohmann::json;

bool isReferenceKind(FieldKind k);
// Fills a non-reference field from JSON; false with a message on a wrong type.
bool readFieldValue(const FieldInfo& f, void* member, const Json& v, std::string& error);
// Any field as JSON; references as object paths ("root/child"), actions as call lists.
Json writeFieldValue(const FieldInfo& f, const void* member);
// Path of an object from its root, names joined by '/'.
std::string objectPath(const GameObject& go);
// Copies one field's value between two components of the same type (references verbatim).
void copyFieldValue(const FieldInfo& f, const void* from, void* to);

bool readVector3(const Json& v, Vector3& out);
bool readColor(const Json& v, Color& out);

}  // namespace gorge
