/*
 * Picks one outcome from a list by socket number. Derived kinds are expected to override End and
 * pass their chosen index to ProcessResult, which resolves jumps on a copy of the stored ending.
 */
#include "framework/actions/ActionCheckMultiple.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/core/VaskDebug.h"

namespace Vask {

ActionCheckMultiple::ActionCheckMultiple()
{
    numSockets = 2;
}

ActionEnd ActionCheckMultiple::End(const ActionSequence& actions)
{
    // No socket is chosen here, and -1 fails the range test on purpose.
    return ProcessResult(-1, actions);
}

ActionEnd ActionCheckMultiple::ProcessResult(int i, const ActionSequence& actions) const
{
    if (i >= 0 && i < static_cast<int>(endings.size())) {
        // Working on a copy keeps the stored index intact for later runs.
        ActionEnd end = endings[static_cast<size_t>(i)];
        if (end.resultAction == ResultAction::Skip) {
            int actual = end.skipActionActual ? IndexOfAction(actions, end.skipActionActual.get()) : -1;
            // A target found by identity replaces the index; otherwise the stored one stays, and
            // -1 becomes 0.
            if (actual >= 0)
                end.skipAction = actual;
            else if (end.skipAction == -1)
                end.skipAction = 0;
        }
        return end;
    }
    VaskDebug::LogWarning("Attempting to follow socket " + std::to_string(i) + ", but it doesn't exist! (" + CategoryName(category) + ": " +
                          title + ")");
    return GenerateStopActionEnd();
}

void VisitActionEnd(Engine::FieldVisitor& v, ActionEnd& end)
{
    v.Field("resultAction", end.resultAction);
    v.Field("skipAction", end.skipAction);
    v.Field("linkedCutscene", end.linkedCutscene);
    v.Field("linkedAsset", end.linkedAsset);
}

namespace {
/// Adapts ActionEnd to the field visitor's struct form.
struct EndFields {
    // Points at the element itself, so values read land directly in endings.
    ActionEnd* end;
    void VisitFields(Engine::FieldVisitor& v) { VisitActionEnd(v, *end); }
};
} // namespace

void ActionCheckMultiple::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    size_t count = endings.size();
    if (v.BeginArray("endings", count)) {
        if (v.IsReading())
            endings.assign(count, ActionEnd{});
        for (auto& e : endings) {
            EndFields f{&e};
            v.Field({}, f);
        }
        v.EndArray();
    }
}

} // namespace Vask
