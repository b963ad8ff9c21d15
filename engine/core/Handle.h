#pragma once
// References to engine-owned objects and components that read as null once the target is destroyed.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace Engine {

/// Shared by an object or component and every reference to it; cleared when the target is destroyed.
struct LifeToken {
    bool alive = true;
};

/// Non-owning reference. Holds the target's life token, so it never dangles: Get() is null after destruction.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target), token(target ? target->Token() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.Get()), token(other.Get() ? other.Get()->Token() : nullptr) {}

    /// The target, or null when none was set or it has been destroyed.
    T* Get() const { return (token && token->alive) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when a target was set and has since been destroyed.
    bool IsDead() const { return token && !token->alive; }
    void Reset() { ptr = nullptr; token.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* ptr = nullptr;
    std::shared_ptr<LifeToken> token;
};

/// Reference of another type to the same target (dynamic cast), null when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r)
{
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

} // namespace Engine
