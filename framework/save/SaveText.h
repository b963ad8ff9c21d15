#pragma once
// Small text forms packed into the save records' string fields: "safe" text, the array text form,
// joined pairs and path data. Numbers use one locale-independent form for writing and reading.
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vask::SaveText {

/// "|" becomes "*PIPE*", then ":" becomes "*COLON*".
std::string MakeSafe(std::string_view text);
/// "*PIPE*" becomes "|", then "*COLON*" becomes ":".
std::string RestoreSafe(std::string_view text);

/// "True" or "False".
inline const char* BoolText(bool value) { return value ? "True" : "False"; }
/// Float in the general form with at most 7 significant digits ("0.1", "1E-05").
std::string FloatText(float value);

/// Array text form: each element's text made safe, joined by "|".
std::string ArrayToString(const std::vector<std::string>& values);
std::string ArrayToString(const std::vector<int>& values);
std::string ArrayToString(const std::vector<float>& values);
std::string ArrayToString(const std::vector<bool>& values);

/// Booleans: an element is false exactly when it is "False". Empty text gives no elements.
std::vector<bool> StringToBoolArray(std::string_view text);
/// Integers, each parsed strictly; nothing when one is malformed. Empty text gives no elements.
std::optional<std::vector<int>> StringToIntArray(std::string_view text);
/// Floats, each parsed strictly; nothing when one is malformed. Empty text gives no elements.
std::optional<std::vector<float>> StringToFloatArray(std::string_view text);
/// Texts, each un-escaped. Empty text gives no elements.
std::vector<std::string> StringToStringArray(std::string_view text);

/// Path data: per node "x:y:z", nodes joined by "|"; no nodes give "".
std::string CreatePathData(const std::vector<Engine::Vec3>& nodes);
/// The nodes of path data; nothing for absent data, no nodes for "". A coordinate that does not parse reads
/// as 0 and clears *allParsed when given.
std::optional<std::vector<Engine::Vec3>> RestorePathData(std::optional<std::string_view> pathData,
                                                         bool* allParsed = nullptr);

} // namespace Vask::SaveText
