#pragma once
// Routines: work that spans frames, written as C++20 coroutines owned by a component.
//
//   Engine::Routine Busted() {
//       co_await Engine::WaitSeconds{1.5f};
//       PlayGunshot();
//   }
//   StartRoutine(Busted());
//
// A started routine runs synchronously until its first wait. Within a frame phase, waiting routines resume
// first-in first-out by the moment they began waiting. See World.h for the phases.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

class Component;
class World;
struct RoutineState;

enum class WaitKind {
    None = 0,
    NextFrame = 1,    ///< phase 6 of the next frame
    EndOfFrame = 2,   ///< phase 11 of this frame (the next one's when already there)
    ScaledSeconds = 3,///< phase 6, once accumulated scaled time reaches the target
    RealSeconds = 4,  ///< phase 6, by real time
    Until = 5,        ///< phase 6, when the predicate holds
    While = 6,        ///< phase 6, when the predicate no longer holds
    PhysicsStep = 7,  ///< after the next physics step (none at time scale 0)
    PhysicsWhile = 8, ///< tested after each physics step while the predicate holds
};

/// The coroutine type of a routine.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            if (handle)
                handle.destroy();
            handle = o.handle;
            o.handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine()
    {
        if (handle)
            handle.destroy();
    }
    Handle Release()
    {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    Handle handle;
};

/// Scheduler bookkeeping of one started routine.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name;
    World* world = nullptr;
    bool running = false;      ///< inside resume() right now
    bool finished = false;
    bool stopRequested = false;
    WaitKind waitKind = WaitKind::None;
    double waitUntil = 0.0;
    std::function<bool()> predicate;
    uint64_t waitSequence = 0;
    int waitFrame = 0;
};

/// Handle to a started routine; reads as not running once it ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const;
    const std::string& Name() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& o) const { return !state.owner_before(o.state) && !o.state.owner_before(state); }
    std::shared_ptr<RoutineState> State() const { return state.lock(); }

private:
    std::weak_ptr<RoutineState> state;
};

namespace Detail {
/// Registers the awaiting routine with its world's scheduler.
void Suspend(RoutineState& state, WaitKind kind, double amount, std::function<bool()> predicate);
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
} // namespace Detail

struct WaitForNextFrame : Detail::WaitBase {
    void await_suspend(Routine::Handle h) { Detail::Suspend(*h.promise().state, WaitKind::NextFrame, 0, {}); }
};
struct WaitForEndOfFrame : Detail::WaitBase {
    void await_suspend(Routine::Handle h) { Detail::Suspend(*h.promise().state, WaitKind::EndOfFrame, 0, {}); }
};
/// Seconds of scaled time; holds while the time scale is 0.
struct WaitSeconds : Detail::WaitBase {
    float seconds = 0;
    WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) { Detail::Suspend(*h.promise().state, WaitKind::ScaledSeconds, seconds, {}); }
};
/// Seconds of real time, whatever the time scale.
struct WaitRealSeconds : Detail::WaitBase {
    float seconds = 0;
    WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) { Detail::Suspend(*h.promise().state, WaitKind::RealSeconds, seconds, {}); }
};
/// A predicate a routine may wait on. g++ 12 destroys the temporaries of a co_await expression twice, so a
/// callable written inside the co_await may hold only what needs no destructor (references, pointers, numbers,
/// `this`); one that captures strings, containers or smart pointers is named first and passed by name.
template <class F>
concept WaitPredicate = std::is_invocable_r_v<bool, F&> &&
                        (std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>);

namespace Detail {
/// Holds a wait's predicate until the routine suspends, then hands it to the scheduler once.
struct PredicateWait : WaitBase {
    std::function<bool()> predicate;
    template <WaitPredicate F>
    explicit PredicateWait(F&& f) : predicate(std::forward<F>(f)) {}
    PredicateWait(const PredicateWait&) = delete;
    PredicateWait& operator=(const PredicateWait&) = delete;
    bool Holds() const { return predicate && predicate(); }
};
} // namespace Detail

struct WaitUntil : Detail::PredicateWait {
    using PredicateWait::PredicateWait;
    bool await_ready() const { return Holds(); }
    void await_suspend(Routine::Handle h) { Detail::Suspend(*h.promise().state, WaitKind::Until, 0, std::move(predicate)); }
};
struct WaitWhile : Detail::PredicateWait {
    using PredicateWait::PredicateWait;
    bool await_ready() const { return !Holds(); }
    void await_suspend(Routine::Handle h) { Detail::Suspend(*h.promise().state, WaitKind::While, 0, std::move(predicate)); }
};
struct WaitForPhysicsStep : Detail::WaitBase {
    void await_suspend(Routine::Handle h) { Detail::Suspend(*h.promise().state, WaitKind::PhysicsStep, 0, {}); }
};
/// Tested after each physics step; resumes once the predicate no longer holds.
struct WaitWhilePhysics : Detail::PredicateWait {
    using PredicateWait::PredicateWait;
    bool await_ready() const { return !Holds(); }
    void await_suspend(Routine::Handle h) { Detail::Suspend(*h.promise().state, WaitKind::PhysicsWhile, 0, std::move(predicate)); }
};
/// Waits (polled in phase 6) until another routine has ended. The handle is passed by name: a handle made
/// inside the co_await would be one of the temporaries g++ 12 destroys twice.
struct WaitForRoutine : Detail::WaitBase {
    RoutineHandle other;
    explicit WaitForRoutine(const RoutineHandle& o) : other(o) {}
    WaitForRoutine(RoutineHandle&&) = delete;
    WaitForRoutine(const WaitForRoutine&) = delete;
    WaitForRoutine& operator=(const WaitForRoutine&) = delete;
    bool await_ready() const { return !other.IsRunning(); }
    void await_suspend(Routine::Handle h)
    {
        Detail::Suspend(*h.promise().state, WaitKind::Until, 0, [o = other] { return !o.IsRunning(); });
    }
};

} // namespace Engine
