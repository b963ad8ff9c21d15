#pragma once
// Callback lists: listeners added from code plus bindings authored in data, which reach code only through
// the components' callable-method tables (UI events, animation events, menu hooks).
#include "engine/core/Handle.h"
#include "engine/core/Method.h"
#include "engine/core/Serialize.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

/// One authored call: a method by name on the target object's components, with an optional argument.
struct MethodBinding {
    enum class ArgKind { None = 0, Int = 1, Float = 2, String = 3, Bool = 4 };
    Ref<Object> target;
    std::string method;
    ArgKind argKind = ArgKind::None;
    int intArg = 0;
    float floatArg = 0;
    std::string stringArg;
    bool boolArg = false;

    void VisitFields(FieldVisitor& v)
    {
        v.Field("target", target);
        v.Field("method", method);
        v.Field("argKind", argKind);
        v.Field("intArg", intArg);
        v.Field("floatArg", floatArg);
        v.Field("stringArg", stringArg);
        v.Field("boolArg", boolArg);
    }
    MethodArg Arg() const;
    /// Calls the method; warns when the target is gone or has no such method.
    void Invoke() const;
};

/// A list of code listeners and authored bindings, invoked in that order.
template <class... Args>
class CallbackList {
public:
    std::vector<MethodBinding> bindings;

    /// Returns an id for RemoveListener.
    int AddListener(std::function<void(Args...)> fn)
    {
        listeners.push_back({nextId, std::move(fn)});
        return nextId++;
    }
    void RemoveListener(int id)
    {
        for (auto it = listeners.begin(); it != listeners.end(); ++it)
            if (it->first == id) {
                listeners.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size() + bindings.size(); }
    void Invoke(Args... args) const
    {
        // Copy: a listener may add or remove listeners.
        auto copy = listeners;
        for (auto& l : copy)
            if (l.second)
                l.second(args...);
        for (const MethodBinding& b : bindings)
            b.Invoke();
    }
    void VisitFields(FieldVisitor& v) { v.Field("bindings", bindings); }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> listeners;
    int nextId = 1;
};

} // namespace Engine
