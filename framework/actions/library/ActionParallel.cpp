/*
 * Hands back all of its endings so that several branches can start together. Ends resolves the
 * Skip targets to indices, and VisitFields keeps numSockets in step with the endings it loads.
 */
#include "framework/actions/library/ActionParallel.h"

#include "framework/actions/ActionCheckMultiple.h"

namespace Vask {

ActionParallel::ActionParallel()
{
    isDisplayed = true;
    category = ActionCategory::ActionList;
    title = "Run in parallel";
    description = "Starts every outgoing branch at once.";
    numSockets = 2;
    endings.resize(2);
}

std::vector<ActionEnd> ActionParallel::Ends(const ActionSequence& actions, bool)
{
    // Works on a copy, so resolved indices never overwrite the authored ones.
    std::vector<ActionEnd> out = endings;
    for (ActionEnd& end : out) {
        if (end.resultAction != ResultAction::Skip)
            continue;
        // If the target action sits at index 4, skipAction becomes 4 whatever number was stored.
        const int actual = end.skipActionActual ? IndexOfAction(actions, end.skipActionActual.get()) : -1;
        if (actual >= 0)
            end.skipAction = actual;
        else if (end.skipAction == -1)
            end.skipAction = 0;
    }
    return out;
}

void ActionParallel::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    size_t count = endings.size();
    if (v.BeginArray("endings", count)) {
        // The list is sized first so that the loop has an element to read each stored ending into.
        if (v.IsReading())
            endings.assign(count, ActionEnd());
        for (ActionEnd& end : endings) {
            if (v.BeginStruct({})) {
                VisitActionEnd(v, end);
                v.EndStruct();
            }
        }
        v.EndArray();
    }
    if (v.IsReading())
        numSockets = static_cast<int>(endings.size());
}

} // namespace Vask
