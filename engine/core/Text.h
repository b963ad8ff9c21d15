#pragma once
// UTF-8 text by code point, and number text in one locale-independent form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Text {

/// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::u32string Decode(std::string_view utf8);
/// Encodes code points as UTF-8.
std::string Encode(std::u32string_view codePoints);
void AppendCodePoint(std::string& out, char32_t cp);

/// Number of code points.
size_t Length(std::string_view utf8);
/// Code points [start, start + count), clamped to the text.
std::string Substring(std::string_view utf8, size_t start, size_t count = std::string::npos);
/// Reverses code points, never bytes.
std::string Reverse(std::string_view utf8);
/// Inserts text before the code point at index (clamped).
std::string Insert(std::string_view utf8, size_t index, std::string_view text);
/// Code-point index of the first occurrence, or npos.
size_t Find(std::string_view utf8, std::string_view what, size_t fromIndex = 0);
/// Lower-cases ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters; other code points unchanged.
std::string ToLower(std::string_view utf8);
std::string ToUpper(std::string_view utf8);
/// Case-blind equality using ToLower.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string_view Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

/// Shortest text that reads back to the same float ("0.1", "-2.5E-07" style is avoided: plain or e-notation).
std::string FormatFloat(float value);
std::string FormatDouble(double value);
/// Fixed number of decimals, always '.' as separator.
std::string FormatFixed(double value, int decimals);
/// printf-style formatting in the C locale.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Whole text must be a number (surrounding spaces allowed). Never throws.
bool ParseInt(std::string_view text, int& out);
bool ParseInt64(std::string_view text, int64_t& out);
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
bool ParseBool(std::string_view text, bool& out);
/// Parsed value or the fallback.
int ToInt(std::string_view text, int fallback = 0);
float ToFloat(std::string_view text, float fallback = 0.0f);

} // namespace Engine::Text
