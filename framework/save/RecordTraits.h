#pragma once
// Compile-time shape of record fields, shared by the file-format handlers' visitors.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Vask::RecordTraits {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// A nested record: it declares its kind.
template <class T>
concept IsRecord = requires { T::recordKind; };

template <class T>
concept IsLeaf = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, int64_t> ||
                 std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string>;

} // namespace Vask::RecordTraits
