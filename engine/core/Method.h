#pragma once
// Callable-method tables: the only way data (messages, UI events, animation events) reaches code by name.
#include <functional>
#include <initializer_list>
#include <tuple>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;
class Object;

/// The optional argument of a call by name.
struct MethodArg {
    enum class Kind { None, Int, Float, String, Object } kind = Kind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    Object* objectValue = nullptr;

    MethodArg() = default;
    static MethodArg Int(int v) { MethodArg a; a.kind = Kind::Int; a.intValue = v; a.floatValue = static_cast<float>(v); return a; }
    static MethodArg Float(float v) { MethodArg a; a.kind = Kind::Float; a.floatValue = v; a.intValue = static_cast<int>(v); return a; }
    static MethodArg String(std::string v) { MethodArg a; a.kind = Kind::String; a.stringValue = std::move(v); return a; }
    static MethodArg ObjectArg(Object* o) { MethodArg a; a.kind = Kind::Object; a.objectValue = o; return a; }
};

struct MethodEntry {
    std::string name;
    std::function<void(Component&, const MethodArg&)> call;
};

/// A type's table, chained to its base type's table.
class MethodTable {
public:
    MethodTable(const MethodTable* parent, std::initializer_list<MethodEntry> entries) : parent(parent), entries(entries) {}
    const MethodEntry* Find(std::string_view name) const
    {
        for (const auto& e : entries)
            if (e.name == name)
                return &e;
        return parent ? parent->Find(name) : nullptr;
    }
    /// Adds the names this table and its bases offer.
    template <class Set>
    void CollectNames(Set& names) const
    {
        for (const auto& e : entries)
            names.insert(e.name);
        if (parent)
            parent->CollectNames(names);
    }

private:
    const MethodTable* parent;
    std::vector<MethodEntry> entries;
};

/// Builds an entry from a member function taking nothing, an int, a float, a bool or a string.
template <class T, class R, class... A>
MethodEntry Method(const char* name, R (T::*fn)(A...))
{
    return MethodEntry{name, [fn](Component& c, const MethodArg& arg) {
                           T& self = static_cast<T&>(c);
                           if constexpr (sizeof...(A) == 0) {
                               (self.*fn)();
                           } else {
                               using P = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
                               if constexpr (std::is_same_v<P, int>) (self.*fn)(arg.intValue);
                               else if constexpr (std::is_same_v<P, float>) (self.*fn)(arg.floatValue);
                               else if constexpr (std::is_same_v<P, bool>) (self.*fn)(arg.intValue != 0);
                               else if constexpr (std::is_same_v<P, std::string>) (self.*fn)(arg.stringValue);
                               else if constexpr (std::is_same_v<P, Object*>) (self.*fn)(arg.objectValue);
                               else static_assert(sizeof(P) == 0, "unsupported argument type");
                           }
                       }};
}

/// Declares the callable methods of a component type: ENGINE_METHODS(Base, Method("TurnOn", &Hotspot::TurnOn), ...)
#define ENGINE_METHODS(Base, ...)                                                                    \
    static const Engine::MethodTable& StaticMethodTable()                                            \
    {                                                                                                \
        static const Engine::MethodTable table(&Base::StaticMethodTable(), {__VA_ARGS__});           \
        return table;                                                                                \
    }                                                                                                \
    const Engine::MethodTable& Methods() const override { return StaticMethodTable(); }

} // namespace Engine
