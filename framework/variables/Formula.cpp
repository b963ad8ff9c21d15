/*
 * Evaluates arithmetic text by rewriting it as an XPath 1.0 expression and letting pugixml compute
 * it, and formats floats so that they fit into such text. Failures, from syntax errors to infinite
 * results, end in one logged warning and an empty optional.
 */
#include "framework/variables/Formula.h"

#include "framework/core/VaskDebug.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <exception>

namespace Vask::Formula {

namespace {

// Turns the author's operators into XPath 1.0 ones; spaces keep "-" from joining a following name.
std::string Rewrite(std::string_view text)
{
    // The number() wrapper turns a result of another type into a number: "7%4" becomes "number(7
    // mod 4)", which is 3.
    std::string out = "number(";
    for (char c : text) {
        switch (c) {
        case '+': out += " + "; break;
        case '-': out += " - "; break;
        case '*': out += " * "; break;
        case '/': out += " div "; break;
        case '%': out += " mod "; break;
        default: out += c; break;
        }
    }
    out += ")";
    return out;
}

std::optional<double> Fail(std::string_view reason)
{
    VaskDebug::LogWarning("Cannot compute formula: " + std::string(reason));
    return std::nullopt;
}

} // namespace

std::optional<double> Calculate(std::string_view text)
{
    const std::string expression = Rewrite(text);
    double result = 0.0;
    try {
        pugi::xpath_query query(expression.c_str());
        if (!query)
            return Fail(query.result().description());
        if (query.return_type() != pugi::xpath_type_number)
            return Fail("the expression is not a number");
        pugi::xml_document empty;
        result = query.evaluate_number(empty);
    } catch (const pugi::xpath_exception& e) {
        return Fail(e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    // 0/0 ends here, as does text without a numeric value; 1/0 is caught by the infinity check
    // below.
    if (std::isnan(result))
        return Fail("'" + std::string(text) + "' is not a number");
    if (std::isinf(result))
        return Fail("'" + std::string(text) + "' is infinite");
    return result;
}

std::string FormatForFormula(float value)
{
    if (!std::isfinite(value))
        return "0";
    char buf[128];
    // XPath 1.0 numbers have no exponent form, so 1e-7 has to be written as "0.0000001".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return "0";
    std::string s(buf, res.ptr);
    if (s == "-0")
        s = "0";
    return s;
}

} // namespace Vask::Formula
