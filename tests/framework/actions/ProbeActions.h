/*
 * Records what a runner does to its actions in one shared list of strings, so a test can compare
 * the exact order of starts, polls, finishes, skips and condition checks. The list is a
 * function-local static that outlives a single test, so it must be cleared before a new sequence
 * is compared. RegisterProbes makes both types known to the framework, which lets scene data name
 * them.
 */
#pragma once
// Actions that record what the runner does with them.
#include "engine/core/Serialize.h"
#include "framework/actions/ActionCheck.h"

#include <string>
#include <vector>

namespace SpineTest {

inline std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

/// Logs its tag when it starts; waits `seconds` once, or polls `polls` times at the next resume points.
class ProbeAction : public Vask::Action {
    ENGINE_TYPE(ProbeAction)
public:
    std::string tag;
    int polls = 0;
    float seconds = 0;
    int count = 0;

    float Run() override
    {
        // isRunning tells a first call from a resumed one. A probe without seconds or polls
        // returns 0 without setting it, so it logs its bare tag and no "done".
        if (!isRunning) {
            Trace().push_back(tag);
            count = 0;
            if (seconds > 0 || polls > 0) {
                isRunning = true;
                return seconds > 0 ? seconds : -1.0f;
            }
            return 0;
        }
        // With polls = 3, resumes 1 and 2 log "poll" and the third logs "done", since 3 < 3 is
        // false. A positive seconds bypasses the polling.
        if (seconds <= 0 && ++count < polls) {
            Trace().push_back(tag + " poll");
            return -1.0f;
        }
        isRunning = false;
        Trace().push_back(tag + " done");
        return 0;
    }
    void Skip() override { Trace().push_back(tag + " skip"); }
    void VisitFields(Engine::FieldVisitor& v) override
    {
        Action::VisitFields(v);
        v.Field("tag", tag);
        v.Field("polls", polls);
        v.Field("seconds", seconds);
    }
};

/// A check whose answer is set by the test.
class ProbeCheck : public Vask::ActionCheck {
    ENGINE_TYPE(ProbeCheck)
public:
    bool condition = true;
    bool CheckCondition() override
    {
        Trace().push_back(condition ? "check true" : "check false");
        return condition;
    }
    void VisitFields(Engine::FieldVisitor& v) override
    {
        ActionCheck::VisitFields(v);
        v.Field("condition", condition);
    }
};

inline void RegisterProbes()
{
    Vask::RegisterAction<ProbeAction>();
    Vask::RegisterAction<ProbeCheck>();
}

inline std::shared_ptr<ProbeAction> Probe(const std::string& tag, float seconds = 0, int polls = 0)
{
    auto a = std::make_shared<ProbeAction>();
    a->tag = tag;
    a->seconds = seconds;
    a->polls = polls;
    return a;
}

} // namespace SpineTest
