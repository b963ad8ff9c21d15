#pragma once
// The variables data string: the text form of variables inside save games and options profiles.
//   entry = ID ":" value, entries joined by "|";  String: ID ":" text ":" lineID;  Vector3: x "," y "," z.
// Texts and vectors are escaped ("|" -> "*PIPE*", ":" -> "*COLON*"); numbers use one locale-independent form.
#include "framework/variables/VariableType.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vask {

class GVar;
class LocalVariables;

class VariablesData {
public:
    /// Writes the selected variables: Local writes all; Global writes only options-linked ones when isOptionsData, else the others.
    static std::string CreateVariablesData(const std::vector<GVar>& vars, bool isOptionsData, VariableLocation location);
    /// Reads into the globals: empties the speech log, applies the entries through the setters, then uploads all globals.
    /// Absent data does nothing; with fromOptions only options-linked globals are written.
    static void AssignVariables(std::optional<std::string_view> data, bool fromOptions);
    /// Reads into a scene's locals (String line IDs are kept). Absent or empty data does nothing.
    static void UnloadVariablesData(std::optional<std::string_view> data, LocalVariables* localVariables);

    /// Applies the entries of a data string to a list through the setters. Malformed entries are skipped with a
    /// warning; entries naming no variable are skipped silently. Never throws.
    static void ApplyEntries(std::string_view data, std::vector<GVar>& vars, bool fromOptions, bool isLocal);

    /// "|" -> "*PIPE*", then ":" -> "*COLON*".
    static std::string PrepareStringForSaving(std::string_view text);
    /// "*PIPE*" -> "|", then "*COLON*" -> ":".
    static std::string PrepareStringForLoading(std::string_view text);
};

} // namespace Vask
