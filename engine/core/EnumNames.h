#pragma once
// Names of an enumeration's members, read from the compiler's own spelling of each value, so every
// enumeration has names in data ("fadeType": "FadeIn") without a hand-written table. Members valued from
// -1 to 127 are found; others still read and write as numbers.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

struct EnumInfo {
    std::string_view typeName; ///< the type's own name, without namespaces
    std::vector<std::pair<int, std::string_view>> members; ///< in value order
    /// The member's name, or "" when the value has none.
    std::string_view NameOf(int value) const;
    /// The value of a member by name; false when there is none.
    bool ValueOf(std::string_view name, int& value) const;
    /// "A, B, C" for messages.
    std::string NameList() const;
};

namespace Detail {

inline constexpr int enumNameMin = -1;
inline constexpr int enumNameMax = 127;

template <class E, E V>
constexpr std::string_view EnumValueSpelling()
{
    return __PRETTY_FUNCTION__;
}

/// The member name in a spelling such as "... V = Ns::Type::Name; ..." or "" for "V = (Ns::Type)5".
std::string_view MemberNameFromSpelling(std::string_view spelling);
/// The type name in "... E = Ns::Type; ..." without its namespaces.
std::string_view TypeNameFromSpelling(std::string_view spelling);

template <class E, int... I>
EnumInfo CollectEnum(std::integer_sequence<int, I...>)
{
    EnumInfo info;
    info.typeName = TypeNameFromSpelling(EnumValueSpelling<E, static_cast<E>(enumNameMin)>());
    auto add = [&](int value, std::string_view spelling) {
        std::string_view name = MemberNameFromSpelling(spelling);
        if (!name.empty())
            info.members.emplace_back(value, name);
    };
    (add(I + enumNameMin, EnumValueSpelling<E, static_cast<E>(I + enumNameMin)>()), ...);
    return info;
}

} // namespace Detail

/// The members of enumeration E, found once.
template <class E>
const EnumInfo& EnumInfoOf()
{
    static const EnumInfo info = Detail::CollectEnum<E>(std::make_integer_sequence<int, Detail::enumNameMax - Detail::enumNameMin + 1>{});
    return info;
}

} // namespace Engine
