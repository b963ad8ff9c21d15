/*
 * Checks the path from formula text to a stored number. Calculate gives a double or, on failure,
 * no value and a warning; TruncateToInt then makes an integer of it, and FormatForFormula writes
 * floats in a form that Calculate can read back.
 */
#include "engine/core/Log.h"
#include "framework/variables/Formula.h"
#include "framework/variables/VarMath.h"

#include <gtest/gtest.h>

using namespace Vask;

TEST(Formula, EvaluatesArithmetic)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"2 + 3 *4", 14},  {"7 / 2", 3.5},       {"7 % 3", 1},      {"-(2+3)*2", -10},
        {"10-3-2", 5},     {"3 - -2", 5},        {"0.5*0.5", 0.25}, {"  42 ", 42},
        {"1.5+2.25", 3.75}, {"2*(3+(4-1))/3", 4},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps one formula's warnings from being counted against
        // the next.
        Engine::ScopedLogCapture log;
        auto v = Formula::Calculate(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        EXPECT_EQ(log->Count(Engine::LogLevel::Warning), 0u) << c.text;
    }
    // Integers take the truncated value, floats the exact one.
    EXPECT_EQ(VarMath::TruncateToInt(*Formula::Calculate("7 / 2")), 3);
    // Truncation goes towards zero: -3.5 gives -3, where rounding down would give -4.
    EXPECT_EQ(VarMath::TruncateToInt(*Formula::Calculate("-7 / 2")), -3);
}

TEST(Formula, FailuresWarnAndGiveNothing)
{
    // Exponent notation counts as an error here, which is why floats must be pasted in plain
    // decimals.
    const char* bad[] = {"2 +", "(1", "abc", "1 / 0", "0 / 0", "", "1e5", "2 ++"};
    for (const char* text : bad) {
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(Formula::Calculate(text).has_value()) << text;
        EXPECT_TRUE(log->Contains("Cannot compute formula: ", Engine::LogLevel::Warning)) << text;
    }
}

TEST(Formula, ResultsBeyondInt32AreClampedNotUndefined)
{
    auto big = Formula::Calculate("3000000000 * 10");
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(VarMath::TruncateToInt(*big), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
    EXPECT_EQ(VarMath::TruncateToInt(-*big), -2147483647 - 1);
}

TEST(Formula, FloatsArePastedWithoutAnExponent)
{
    EXPECT_EQ(Formula::FormatForFormula(0.00001f), "0.00001");
    EXPECT_EQ(Formula::FormatForFormula(-2.5f), "-2.5");
    EXPECT_EQ(Formula::FormatForFormula(1.5e6f), "1500000");
    auto v = Formula::Calculate(Formula::FormatForFormula(0.00001f) + "*100000");
    ASSERT_TRUE(v.has_value());
    EXPECT_NEAR(*v, 1.0, 1e-6);
}
