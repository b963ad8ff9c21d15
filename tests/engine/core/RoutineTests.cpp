/*
 * Checks when routines, written as C++ coroutines on a component, suspend, resume, stop and
 * release what they hold. Each test starts routines on a Host, runs the headless world by frames,
 * and looks for log entries, which in the timing tests carry the frame number. A frame lasts 0.1
 * s, so waiting times can be worked out in frames. Further tests cover scheduled calls and,
 * through type traits and a copy counter, which callables a wait accepts and whether each copy is
 * destroyed once.
 */
#include "engine/core/Headless.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using namespace Engine;

namespace {

/// Counts its live copies, so a copy destroyed twice shows as a count below zero.
struct Counted {
    // Shared by the whole process, so a test that uses these counters has to reset them first.
    static inline int live = 0;
    static inline int lowest = 0;
    std::string text = "long enough to live on the heap rather than inside the string";
    Counted() { ++live; }
    // Declaring the copy constructor suppresses the implicit move constructor, so a move also
    // lands here and is counted. Each construction is therefore matched by one destructor call.
    Counted(const Counted& o) : text(o.text) { ++live; }
    ~Counted()
    {
        --live;
        // Keeps the lowest count ever reached, because a later construction could lift a negative
        // count back to zero and hide it.
        lowest = std::min(lowest, live);
    }
};

class Host : public Component {
    ENGINE_TYPE(Host)
public:
    std::vector<std::string> log;
    bool flag = false;

    // Parameters are taken by value so that the coroutine keeps its own copies; a reference to a
    // caller's temporary would dangle after the first wait. The entries before and after the wait
    // carry the frame number, for example "a:start@0" and "a:resume@1".
    Routine Waits(std::string name, int kind, float amount)
    {
        log.push_back(name + ":start@" + std::to_string(Time::FrameCount()));
        switch (kind) {
        case 0: co_await WaitForNextFrame{}; break;
        case 1: co_await WaitForEndOfFrame{}; break;
        case 2: co_await WaitSeconds{amount}; break;
        case 3: co_await WaitRealSeconds{amount}; break;
        // The predicate captures just the this pointer and has nothing to destroy, so it may be
        // written inside the await.
        case 4: co_await WaitUntil{[this] { return flag; }}; break;
        case 5: co_await WaitForPhysicsStep{}; break;
        }
        log.push_back(name + ":resume@" + std::to_string(Time::FrameCount()));
    }

    /// Waits of every predicate kind inside nested scopes, each holding a callable that owns heap memory.
    Routine NestedWaits(RoutineHandle other)
    {
        for (int round = 0; round < 2; ++round) {
            // True in both rounds; it adds one more scope that the waits sit in and that must be
            // left cleanly.
            if (round >= 0) {
                Counted owned;
                // Captures a copy of the counted object, so the callable owns heap memory. It has
                // a name because the waits accept an owning callable only as a named variable.
                auto stillClear = [owned, this] { return !flag && !owned.text.empty(); };
                co_await WaitWhile{stillClear};
                log.push_back("while " + std::to_string(round));
                {
                    auto raised = [owned, this] { return flag && !owned.text.empty(); };
                    // The flag that ended the first wait is still set, so this one is met straight
                    // away and both entries appear within the same frame.
                    co_await WaitUntil{raised};
                    log.push_back("until " + std::to_string(round));
                }
                // Cleared by the routine itself, so the next round really waits until the test
                // raises the flag again.
                flag = false;
            }
        }
        co_await WaitForRoutine{other};
        log.push_back("other ended");
    }

    // Logs three entries but waits three times, so the routine ends on the third frame after its
    // start, one frame after its last entry.
    Routine Loop(std::string name)
    {
        for (int i = 0; i < 3; ++i) {
            log.push_back(name + std::to_string(i));
            co_await WaitForNextFrame{};
        }
    }
};

class Routines : public ::testing::Test {
protected:
    HeadlessSettings settings{.frameSeconds = 0.1f};
    HeadlessRunner run{settings};
    Host* host = nullptr;
    void SetUp() override { host = run.GetWorld().CreateObject("host")->AddComponent<Host>(); }
    // Matches whole entries, so a check such as "a:resume@1" tests the frame number as well.
    bool Has(const std::string& s) const { return std::find(host->log.begin(), host->log.end(), s) != host->log.end(); }
};

} // namespace

TEST_F(Routines, StartedRoutineRunsSynchronouslyUntilFirstWait)
{
    auto h = host->StartRoutine(host->Waits("a", 0, 0));
    // StartRoutine runs the body up to its first wait before it returns, so the entry exists
    // before a frame has run, with frame count 0.
    EXPECT_TRUE(Has("a:start@0"));
    EXPECT_TRUE(h.IsRunning());
    run.Frames(1);
    EXPECT_TRUE(Has("a:resume@1"));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, WaitKindsResumeWhenDue)
{
    run.Frames(1); // frame 1
    host->StartRoutine(host->Waits("eof", 1, 0));
    host->StartRoutine(host->Waits("scaled", 2, 0.25f));
    host->StartRoutine(host->Waits("real", 3, 0.25f));
    host->StartRoutine(host->Waits("until", 4, 0));
    run.Frames(1); // frame 2: end of frame resumes (started between frames, so in this frame's end)
    EXPECT_TRUE(Has("eof:resume@2"));
    EXPECT_FALSE(Has("scaled:resume@2"));
    // The wait began at scaled time 0 (frame 1's clock), so it is due once a frame starts at 0.25 or later.
    run.Frames(1); // frame 3: time 0.2
    EXPECT_FALSE(Has("scaled:resume@3"));
    run.Frames(1); // frame 4: time 0.3
    EXPECT_TRUE(Has("scaled:resume@4"));
    // Either frame is accepted for the real-time wait, while the scaled one above is tied to frame
    // 4.
    EXPECT_TRUE(Has("real:resume@3") || Has("real:resume@4"));
    run.Frames(1);
    // rfind with position 0 is a prefix test. No entry may start with "until:resume" while the
    // flag is still false, even after four frames.
    EXPECT_FALSE(std::any_of(host->log.begin(), host->log.end(), [](auto& s) { return s.rfind("until:resume", 0) == 0; }));
    host->flag = true;
    run.Frames(1);
    EXPECT_TRUE(Has("until:resume@6"));
}

TEST_F(Routines, ScaledWaitsHoldAtTimeScaleZeroButRealOnesDoNot)
{
    host->StartRoutine(host->Waits("scaled", 2, 0.15f));
    host->StartRoutine(host->Waits("real", 3, 0.15f));
    host->StartRoutine(host->Waits("physics", 5, 0));
    // Five frames at scale 0 add 0.5 s of real time but no scaled time and no physics step, so
    // just the 0.15 s real wait can end.
    Time::SetTimeScale(0);
    run.Frames(5);
    EXPECT_TRUE(std::any_of(host->log.begin(), host->log.end(), [](auto& s) { return s.rfind("real:resume", 0) == 0; }));
    EXPECT_FALSE(std::any_of(host->log.begin(), host->log.end(), [](auto& s) { return s.rfind("scaled:resume", 0) == 0; }));
    EXPECT_FALSE(std::any_of(host->log.begin(), host->log.end(), [](auto& s) { return s.rfind("physics:resume", 0) == 0; }));
    Time::SetTimeScale(1);
    // Three frames at normal scale add 0.3 s, enough for the 0.15 s scaled wait and for a physics
    // step.
    run.Frames(3);
    EXPECT_TRUE(std::any_of(host->log.begin(), host->log.end(), [](auto& s) { return s.rfind("scaled:resume", 0) == 0; }));
    EXPECT_TRUE(std::any_of(host->log.begin(), host->log.end(), [](auto& s) { return s.rfind("physics:resume", 0) == 0; }));
}

TEST_F(Routines, ResumeInTheOrderTheyBeganWaiting)
{
    host->StartRoutine(host->Loop("x"));
    host->StartRoutine(host->Loop("y"));
    // x0 and y0 were logged by StartRoutine. Two frames add the other four entries, x before y
    // each time, and the third lets both loops end without logging.
    run.Frames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"x0", "y0", "x1", "y1", "x2", "y2"}));
}

TEST_F(Routines, StopTakesEffectAtNextWaitAndRoutinesDieWithOwner)
{
    auto a = host->StartRoutine(host->Loop("a"), "named");
    // Stops the routine by the name given at its start. "a0" was logged before the stop, and
    // nothing may follow it.
    host->StopRoutine("named");
    run.Frames(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"a0"}));
    EXPECT_FALSE(a.IsRunning());

    host->log.clear();
    auto b = host->StartRoutine(host->Loop("b"));
    // Deactivating the object ends its routines at once, without a frame in between.
    host->GetObject().SetActive(false);
    EXPECT_FALSE(b.IsRunning());
    host->GetObject().SetActive(true);
    auto c = host->StartRoutine(host->Loop("c"));
    // The host is destroyed by this call, so from here on the test uses just the handle and the
    // world, never the host pointer.
    run.GetWorld().DestroyImmediate(&host->GetObject());
    EXPECT_FALSE(c.IsRunning());
    run.Frames(2);
    EXPECT_EQ(run.GetWorld().RunningRoutineCount(), 0u);
}

TEST_F(Routines, ScheduledCallsFireAndCancel)
{
    int fired = 0;
    host->Schedule("tick", 0.15f, [&] { ++fired; });
    // Adds 100 so that a cancelled call that still fired would give 101 and could not be mistaken
    // for the expected 1.
    host->Schedule("cancelled", 0.15f, [&] { fired += 100; });
    EXPECT_TRUE(host->IsInvoking("tick"));
    host->CancelInvoke("cancelled");
    // One frame is 0.1 s, short of the 0.15 s delay. Two more reach 0.3 s, and the call must have
    // fired once, not repeatedly.
    run.Frames(1);
    EXPECT_EQ(fired, 0);
    run.Frames(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(host->IsInvoking());
}

TEST(RoutineWaits, ACallableWrittenInsideTheAwaitMayOwnNothing)
{
    // g++ 12 destroys the temporaries of a co_await expression twice: the waits take, written in place, only
    // callables with nothing to destroy, and anything else by name.
    std::string text = "a string the lambda would own";
    // Holds a string by value, so its destructor has work to do; the lambda below holds a
    // reference and a pointer and has none.
    auto owning = [text] { return text.empty(); };
    int n = 0;
    auto borrowing = [&n, p = &text] { return n > 0 && !p->empty(); };
    // The plain type stands for a temporary written inside the await, and the type with & for a
    // named variable. The same owning lambda is therefore refused here and accepted further down.
    EXPECT_FALSE((std::is_constructible_v<WaitWhile, decltype(owning)>));
    EXPECT_FALSE((std::is_constructible_v<WaitUntil, decltype(owning)>));
    EXPECT_FALSE((std::is_constructible_v<WaitWhilePhysics, decltype(owning)>));
    EXPECT_FALSE((std::is_constructible_v<WaitUntil, std::function<bool()>>));
    EXPECT_TRUE((std::is_constructible_v<WaitWhile, decltype(owning)&>));
    EXPECT_TRUE((std::is_constructible_v<WaitWhile, decltype(borrowing)>));
    EXPECT_TRUE((std::is_constructible_v<WaitUntil, std::function<bool()>&>));
    EXPECT_FALSE((std::is_constructible_v<WaitForRoutine, RoutineHandle>)) << "a handle made inside the await";
    EXPECT_TRUE((std::is_constructible_v<WaitForRoutine, RoutineHandle&>));
    EXPECT_FALSE(std::is_copy_constructible_v<WaitWhile>) << "the predicate is handed over once";
}

TEST_F(Routines, NestedWaitsOnOwningCallablesResumeAndDestroyEachCopyOnce)
{
    Counted::live = 0;
    Counted::lowest = 0;
    RoutineHandle other = host->StartRoutine(host->Loop("o"));
    RoutineHandle waits = host->StartRoutine(host->NestedWaits(other));
    // Two frames with the flag clear must not end the first wait; one frame with it set must end
    // both. The routine clears the flag itself before the second round.
    for (int round = 0; round < 2; ++round) {
        run.Frames(2);
        EXPECT_FALSE(Has("while " + std::to_string(round)));
        host->flag = true;
        run.Frames(1);
        EXPECT_TRUE(Has("while " + std::to_string(round)));
        EXPECT_TRUE(Has("until " + std::to_string(round)));
    }
    // The other loop ended on frame 3, while the two rounds took six frames. Waiting for a routine
    // that is already over must therefore finish too and not hang.
    run.Frames(5);
    EXPECT_TRUE(Has("other ended"));
    EXPECT_FALSE(waits.IsRunning());
    // Read after the routine has ended, when the local objects, the lambdas and the copies inside
    // the waits must have gone.
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(Counted::lowest, 0) << "a copy was destroyed twice";
}
