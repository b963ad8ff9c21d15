#pragma once
// The author's reference: every registered type with its declared fields, their kinds, defaults and
// enumeration members, read from the same field declarations the loader uses.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Serializable;

struct FieldDescription {
    std::string path;         ///< "speed", "sub.field", "list[]", "list[].field"
    std::string kind;         ///< "bool", "int", "float", "text", "Vec2", "enum FadeType", "object", "asset", ...
    std::string defaultValue; ///< as written in data ("" for none)
    std::string members;      ///< enumeration members "A, B, C" (enums only)
};

struct TypeDescription {
    std::string name;
    std::string group; ///< given by the caller's classifier ("Component", "Action", "Asset", ...)
    std::vector<FieldDescription> fields;
};

/// Describes every registered type, each made once at its defaults; `classify` names its group.
std::vector<TypeDescription> DescribeRegisteredTypes(const std::function<std::string(const Serializable&)>& classify);
/// Plain text (one block per type) or Markdown (a heading per group, a table per type).
std::string FormatTypeReference(const std::vector<TypeDescription>& types, bool markdown);

} // namespace Engine
