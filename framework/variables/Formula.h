#pragma once
// Arithmetic formulas of the set-variable action: "+ - * / %" and parentheses, IEEE doubles.
#include <optional>
#include <string>
#include <string_view>

namespace Vask::Formula {

/// The formula's value. On a syntax error, NaN or infinity: the warning "Cannot compute formula: " + reason, and none.
std::optional<double> Calculate(std::string_view text);
/// A float as plain digits without an exponent, so it can be pasted into a formula.
std::string FormatForFormula(float value);

} // namespace Vask::Formula
