#pragma once
// Enumerations shared by the logic, variable and flow actions. Their numbers are stored in action data.

namespace Vask {

enum class IntCondition : int { EqualTo = 0, NotEqualTo = 1, LessThan = 2, MoreThan = 3 };
enum class BoolCondition : int { EqualTo = 0, NotEqualTo = 1 };
enum class VectorCondition : int { EqualTo = 0, MagnitudeGreaterThan = 1 };
enum class GetVarMethod : int { EnteredValue = 0, GlobalVariable = 1, LocalVariable = 2 };
enum class SetVarMethodIntBool : int { EnteredHere = 0, SetAsAnimatorParameter = 1 };
enum class SetVarMethodString : int { EnteredHere = 0, SetAsMenuElementText = 1 };
enum class SetParamMethod : int { EnteredHere = 0, CopiedFromGlobalVariable = 1, Random = 2, CopiedFromParameter = 3 };
enum class LockType : int { Enabled = 0, Disabled = 1, NoChange = 2 };
/// Where a list action finds its target list.
enum class ListSource : int { InScene = 0, AssetFile = 1 };

} // namespace Vask
