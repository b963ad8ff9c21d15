/*
 * Turns an authored binding's stored argument into a MethodArg and calls the named method on its
 * target object.
 */
#include "engine/core/Callback.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Engine {

MethodArg MethodBinding::Arg() const
{
    switch (argKind) {
    case ArgKind::Int: return MethodArg::Int(intArg);
    case ArgKind::Float: return MethodArg::Float(floatArg);
    case ArgKind::String: return MethodArg::String(stringArg);
    // Bools travel as integers: true arrives as 1, false as 0.
    case ArgKind::Bool: return MethodArg::Int(boolArg ? 1 : 0);
    case ArgKind::None: break;
    }
    return {};
}

void MethodBinding::Invoke() const
{
    Object* o = target.Get();
    if (!o) {
        // A binding with neither target nor method counts as blank and is passed over silently.
        if (!method.empty())
            Log::Warning("Callback \"" + method + "\" has no target object (missing or destroyed)");
        return;
    }
    o->CallMethod(method, Arg(), false, true);
}

} // namespace Engine
