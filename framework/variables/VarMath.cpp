/*
 * Gives number conversion, comparison, addition and random draws a defined result for awkward
 * input such as unparsable text, NaN, values beyond int and reversed or empty ranges. The helpers
 * keep no state of their own; the random draws come from Engine::Random.
 */
#include "framework/variables/VarMath.h"

#include "engine/core/Text.h"
#include "engine/math/Random.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Vask::VarMath {

std::string FormatGeneral(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // to_chars is "%.7g" in the C locale whatever the process locale is.
    char buf[64];
    // Seven significant digits with sign, point and exponent fit easily in 64 characters, so the
    // error code is not examined. For example, 12345678 becomes "1.234568e+07", and the loop below
    // raises the "e".
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 7);
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    // Negative zero would otherwise print differently from zero although the two compare equal.
    if (s == "-0")
        s = "0";
    return s;
}

int ParseIntOrZero(std::string_view text)
{
    int v = 0;
    return Engine::Text::ParseInt(text, v) ? v : 0;
}

float ParseFloatOrZero(std::string_view text)
{
    float v = 0.0f;
    return Engine::Text::ParseFloat(text, v) ? v : 0.0f;
}

int TruncateToInt(double value)
{
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // values outside int. In range, -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool Approximately(float a, float b)
{
    const float larger = std::max(std::fabs(a), std::fabs(b));
    // The second term keeps the tolerance above zero when both inputs are 0, where the strict
    // comparison would otherwise fail. Around 1000 the tolerance is about 0.001.
    const float tolerance = std::max(1e-6f * larger, 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

int AddClamped(int a, int b)
{
    // The sum is formed in 64 bits because signed int overflow is undefined; 2147483647 + 1 is
    // held exactly and then clamped.
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

int RandomInt(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    return Engine::Random::Range(minInclusive, maxExclusive);
}

int RandomIntInclusive(int a, int b)
{
    if (b < a)
        std::swap(a, b);
    if (b == std::numeric_limits<int>::max())
        return Engine::Random::Range(a, b); // the top value alone is left out rather than overflowing
    // The integer Range excludes its upper bound, so 1 to 6 is drawn as Range(1, 7).
    return Engine::Random::Range(a, b + 1);
}

float RandomFloat(float a, float b) { return Engine::Random::Range(a, b); }

} // namespace Vask::VarMath
