/*
 * Reports exceptions that escape a routine, answers handle queries through a weak pointer, and
 * forwards waits to the routine's world.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <exception>

namespace Engine {

void Routine::promise_type::unhandled_exception()
{
    // Failures are reported, not thrown: the routine ends here.
    try {
        // Rethrowing gives the current exception its type back, so the handlers can log what().
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an exception");
    }
}

bool RoutineHandle::IsRunning() const
{
    auto s = state.lock();
    return s && !s->finished;
}

const std::string& RoutineHandle::Name() const
{
    // Static, so the returned reference outlives the call.
    static const std::string empty;
    auto s = state.lock();
    return s ? s->name : empty;
}

namespace Detail {
void Suspend(RoutineState& state, WaitKind kind, double amount, std::function<bool()> predicate)
{
    if (state.world)
        state.world->Suspend(state, kind, amount, std::move(predicate));
}
} // namespace Detail

} // namespace Engine
