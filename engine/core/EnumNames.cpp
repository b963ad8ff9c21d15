#include "engine/core/EnumNames.h"

namespace Engine {

std::string_view EnumInfo::NameOf(int value) const
{
    for (const auto& [v, name] : members)
        if (v == value)
            return name;
    return {};
}

bool EnumInfo::ValueOf(std::string_view name, int& value) const
{
    for (const auto& [v, n] : members)
        if (n == name) {
            value = v;
            return true;
        }
    return false;
}

std::string EnumInfo::NameList() const
{
    std::string out;
    for (const auto& [v, name] : members) {
        if (!out.empty())
            out += ", ";
        out += name;
    }
    return out;
}

namespace Detail {

namespace {
/// The text after `key` up to the next ';', ',' or ']' (gcc and clang separate template arguments so).
std::string_view Argument(std::string_view spelling, std::string_view key)
{
    size_t at = spelling.find(key);
    if (at == std::string_view::npos)
        return {};
    std::string_view rest = spelling.substr(at + key.size());
    size_t end = rest.find_first_of(";,]");
    return rest.substr(0, end);
}

std::string_view AfterLastScope(std::string_view s)
{
    size_t scope = s.rfind("::");
    return scope == std::string_view::npos ? s : s.substr(scope + 2);
}

bool IsIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
} // namespace

std::string_view MemberNameFromSpelling(std::string_view spelling)
{
    // A value without a member is spelled as a cast, "(Ns::Type)5", or a bare number: its last piece is
    // then no identifier.
    std::string_view name = AfterLastScope(Argument(spelling, " V = "));
    if (name.empty() || !IsIdentifierStart(name.front()))
        return {};
    for (char c : name)
        if (!IsIdentifierChar(c))
            return {};
    return name;
}

std::string_view TypeNameFromSpelling(std::string_view spelling)
{
    return AfterLastScope(Argument(spelling, "E = "));
}

} // namespace Detail

} // namespace Engine
