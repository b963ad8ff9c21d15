#pragma once
// Number helpers shared by variables and the variable actions: one locale-independent text form,
// safe float-to-int conversion, the shared approximate equality, and the random draws.
#include <string>
#include <string_view>

namespace Vask::VarMath {

/// General form with at most 7 significant digits and an upper-case exponent ("0.1", "1234568", "1E-05").
std::string FormatGeneral(float value);
/// Decimal integer, 0 when the text does not parse.
int ParseIntOrZero(std::string_view text);
/// Float, 0 when the text does not parse.
float ParseFloatOrZero(std::string_view text);
/// Truncates toward zero, clamping to the int32 range; NaN gives 0.
int TruncateToInt(double value);
/// |a - b| below max(1e-6 * max(|a|, |b|), 8 * smallest positive float).
bool Approximately(float a, float b);
/// Sum clamped to the int32 range.
int AddClamped(int a, int b);

/// Uniform integer in [minInclusive, maxExclusive); an empty range gives minInclusive.
int RandomInt(int minInclusive, int maxExclusive);
/// Uniform integer in [a, b], both ends included; reversed bounds are swapped.
int RandomIntInclusive(int a, int b);
/// Uniform float in [a, b], reversed bounds swapped.
float RandomFloat(float a, float b);

} // namespace Vask::VarMath
