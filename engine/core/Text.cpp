/*
 * Edits UTF-8 text by code point, splits and joins it, and converts numbers to and from text.
 * Length, Substring, Reverse, Insert, Find and the case functions decode to UTF-32 first, so their
 * indices count code points, and each call costs a pass over the string. Split, Join, ReplaceAll
 * and the prefix and suffix tests compare bytes directly. The parsers trim their input, must
 * consume all of it and leave the output untouched on failure.
 */
#include "engine/core/Text.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cctype>
#include <limits>

namespace Engine::Text {

void AppendCodePoint(std::string& out, char32_t cp)
{
    // Surrogates and values past 0x10FFFF have no valid UTF-8 form, so they are swapped for U+FFFD
    // before the length is chosen.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // The lead byte takes the top 4 bits and two continuation bytes take 6 each: 0x20AC
        // becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u32string Decode(std::string_view s)
{
    std::u32string out;
    // No code point takes less than one byte, so the byte count is an upper bound and the loop
    // never reallocates.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        // The high bits of the lead byte give the number of continuation bytes, and its low bits
        // start the value. For C3 A9, cp starts as 3 with one extra byte, then (3 << 6) | 0x29
        // gives 0xE9.
        if (c < 0x80) { cp = c; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Only the lead byte is skipped, so what follows is decoded afresh and a valid character
        // after a broken one survives. A text ending in the cut-off pair E2 82 yields two U+FFFD.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Encode(std::u32string_view cps)
{
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps)
        AppendCodePoint(out, cp);
    return out;
}

size_t Length(std::string_view s) { return Decode(s).size(); }

std::string Substring(std::string_view s, size_t start, size_t count)
{
    std::u32string cps = Decode(s);
    // substr throws when start lies past the end, so that case returns empty text here. A count
    // that is too large is simply clipped.
    if (start >= cps.size())
        return {};
    return Encode(std::u32string_view(cps).substr(start, count));
}

std::string Reverse(std::string_view s)
{
    std::u32string cps = Decode(s);
    // Works on code points because reversing the bytes would break multi-byte sequences.
    return Encode(std::u32string(cps.rbegin(), cps.rend()));
}

std::string Insert(std::string_view s, size_t index, std::string_view text)
{
    std::u32string cps = Decode(s);
    // insert throws for a position past the end, so a large index appends instead.
    if (index > cps.size())
        index = cps.size();
    cps.insert(index, Decode(text));
    return Encode(cps);
}

size_t Find(std::string_view s, std::string_view what, size_t fromIndex)
{
    std::u32string cps = Decode(s);
    std::u32string w = Decode(what);
    if (fromIndex > cps.size())
        return std::string::npos;
    // The result is a code point index, fit to pass on to Substring or Insert, or npos when
    // nothing matches. An empty search text matches at fromIndex itself.
    size_t at = cps.find(w, fromIndex);
    return at;
}

namespace {
char32_t LowerCp(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    // 0xD7 is the multiplication sign, which sits among the capitals and has no lower case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A alternates upper/lower, with a shift in 0x139..0x148 and 0x179..0x17E.
        bool oddRange = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // In the shifted ranges capitals are odd, so 0x139 maps to 0x13A; elsewhere they are even,
        // so 0x100 maps to 0x101.
        if (oddRange) return (c % 2 == 1) ? c + 1 : c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    // This Cyrillic row lies 80 below its small letters, not 32: 0x401 maps to 0x451.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}
char32_t UpperCp(char32_t c)
{
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // 0x3C2 is the final sigma; subtracting 32 would land on 0x3A2, which is unassigned.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0x100 && c <= 0x17F && LowerCp(c) == c && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        bool oddRange = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return oddRange ? c - 1 : c - 1;
    }
    return c;
}
} // namespace

std::string ToLower(std::string_view s)
{
    std::u32string cps = Decode(s);
    for (auto& c : cps)
        c = LowerCp(c);
    return Encode(cps);
}

std::string ToUpper(std::string_view s)
{
    std::u32string cps = Decode(s);
    for (auto& c : cps)
        c = UpperCp(c);
    return Encode(cps);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return ToLower(a) == ToLower(b); }

std::vector<std::string> Split(std::string_view text, std::string_view sep)
{
    std::vector<std::string> out;
    // An empty separator would match at start every time without moving on, and the loop would
    // never end.
    if (sep.empty()) {
        out.emplace_back(text);
        return out;
    }
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            break;
        }
        // Empty parts are kept: "a,,b" split at a comma gives "a", "" and "b", and empty text
        // gives one empty part. Join with the same separator therefore restores the text.
        out.emplace_back(text.substr(start, at - start));
        start = at + sep.size();
    }
    return out;
}

// The view onto the local sep is enough, since the parts are copied into strings before the call
// returns.
std::vector<std::string> Split(std::string_view text, char sep) { return Split(text, std::string_view(&sep, 1)); }

std::string Join(const std::vector<std::string>& parts, std::string_view sep)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += sep;
        out += parts[i];
    }
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    // As in Split, an empty pattern would match forever without advancing.
    if (from.empty())
        return std::string(text);
    std::string out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(from, start);
        if (at == std::string_view::npos)
            break;
        out.append(text.substr(start, at - start));
        out.append(to);
        // The search resumes after the match in the source, so inserted text is never searched:
        // replacing "a" with "aa" in "aa" gives "aaaa" and stops.
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

// The result is a view into the caller's buffer and must not outlive it.
std::string_view Trim(std::string_view t)
{
    // The cast matters because isspace is undefined for negative char values, which UTF-8 bytes
    // can be.
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    return t;
}

bool StartsWith(std::string_view t, std::string_view p) { return t.size() >= p.size() && t.substr(0, p.size()) == p; }
bool EndsWith(std::string_view t, std::string_view s) { return t.size() >= s.size() && t.substr(t.size() - s.size()) == s; }

namespace {
template <class T>
std::string FormatShortest(T value)
{
    if (std::isnan(value))
        return "NaN";
    // These spellings match the ones ParseReal accepts, so non-finite values survive a round trip.
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same T. This
    // is why float has its own instantiation: 0.1f gives "0.1", while widened to double it would
    // give 0.10000000149011612.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    // Negative zero is written as plain zero, so its sign is lost on purpose of a single spelling.
    if (s == "-0")
        s = "0";
    return s;
}
} // namespace

std::string FormatFloat(float value) { return FormatShortest(value); }
std::string FormatDouble(double value) { return FormatShortest(value); }

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 17)
        decimals = 17;
    // The largest double has 309 digits before the point; with a sign, the point and 17 decimals
    // that makes 328 characters, which fit.
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return FormatDouble(value);
    return std::string(buf, res.ptr);
}

std::string Format(const char* fmt, ...)
{
    // vsnprintf follows LC_NUMERIC; the program never calls setlocale, so it stays "C".
    va_list args;
    va_start(args, fmt);
    char small[256];
    va_list copy;
    // vsnprintf uses up the list it is given, so the first try runs on a copy and args stays fresh
    // for a second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    std::string out;
    if (n < 0) {
        va_end(args);
        return out;
    }
    // n leaves out the terminator, so 255 characters still fit in the small buffer and 256 take
    // the second pass.
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        // The extra character gives vsnprintf room for its terminator and is cut off again
        // afterwards.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

namespace {
template <class T>
bool ParseIntegral(std::string_view text, T& out)
{
    text = Trim(text);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    T v{};
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // Stopping before the end counts as failure, so "12px" and "3.5" are rejected, as are values
    // too large for T.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return false;
    out = v;
    return true;
}
template <class T>
bool ParseReal(std::string_view text, T& out)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    if (text == "NaN") { out = std::numeric_limits<T>::quiet_NaN(); return true; }
    if (text == "Infinity") { out = std::numeric_limits<T>::infinity(); return true; }
    if (text == "-Infinity") { out = -std::numeric_limits<T>::infinity(); return true; }
    T v{};
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range && res.ptr == text.data() + text.size()) {
        // Underflow reads as zero, overflow as infinity, as other parsers do.
        bool negative = text.front() == '-';
        bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
        out = tiny ? (negative ? -T(0) : T(0)) : (negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity());
        return true;
    }
    // Trailing characters fail here too: "1.5f" stops at the f.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return false;
    out = v;
    return true;
}
} // namespace

bool ParseInt(std::string_view text, int& out) { return ParseIntegral(text, out); }
bool ParseInt64(std::string_view text, int64_t& out) { return ParseIntegral(text, out); }
bool ParseFloat(std::string_view text, float& out) { return ParseReal(text, out); }
bool ParseDouble(std::string_view text, double& out) { return ParseReal(text, out); }

bool ParseBool(std::string_view text, bool& out)
{
    text = Trim(text);
    // Words match in any letter case, but of the numbers just 1 and 0 are accepted.
    if (EqualsIgnoreCase(text, "true") || text == "1") { out = true; return true; }
    if (EqualsIgnoreCase(text, "false") || text == "0") { out = false; return true; }
    return false;
}

int ToInt(std::string_view text, int fallback)
{
    int v;
    // v has no initial value; it is read only when ParseInt succeeded and so has written it.
    return ParseInt(text, v) ? v : fallback;
}

float ToFloat(std::string_view text, float fallback)
{
    float v;
    return ParseFloat(text, v) ? v : fallback;
}

} // namespace Engine::Text
