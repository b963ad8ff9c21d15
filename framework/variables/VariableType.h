#pragma once
// Enumerations of the variables subsystem. Their numbers are stored in data and saves; never renumber.

namespace Vask {

/// Which value field of a variable is meaningful.
enum class VariableType : int { Boolean = 0, Integer = 1, String = 2, Float = 3, PopUp = 4, Vector3 = 5 };

/// Where a global variable's value is mirrored.
enum class VarLink : int { None = 0, PlaymakerGlobalVariable = 1, OptionsData = 2, CustomScript = 3 };

/// Scope of a variable.
enum class VariableLocation : int { Global = 0, Local = 1 };

/// How a new number is applied to a variable (Formula is evaluated by the caller and applied as SetValue).
enum class SetVarMethod : int { SetValue = 0, IncreaseByValue = 1, SetAsRandom = 2, Formula = 3 };

} // namespace Vask
