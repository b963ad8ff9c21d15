/*
 * Joins parallel branches of an action list: arriving branches are stopped one after another until
 * the last, which carries on. Reset counts how many actions in the list lead to this one, Run
 * takes one off for each arrival, and End reads what is left to choose between stopping and the
 * normal outcome. The count therefore has to be set by Reset before the list runs, and each
 * arrival needs Run before End.
 */
#include "framework/actions/library/ActionWaitMultiple.h"

#include "framework/actions/ActionCheck.h"
#include "framework/actions/ActionCheckMultiple.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/library/ActionParallel.h"
#include "framework/core/VaskDebug.h"

namespace Vask {

namespace {

// A direct skip pointer wins over the index when it is set. For p = 4, a Skip to index 4 leads
// here from anywhere, while a Continue does so only from index 3.
bool Leads(ResultAction result, int skip, const std::shared_ptr<Action>& skipActual, const Action* target, int p, int from)
{
    if (result == ResultAction::Skip)
        return skipActual ? skipActual.get() == target : skip == p;
    return result == ResultAction::Continue && from == p - 1;
}

bool LeadsEnd(const ActionEnd& end, const Action* target, int p, int from)
{
    return Leads(end.resultAction, end.skipAction, end.skipActionActual, target, p, from);
}

} // namespace

ActionWaitMultiple::ActionWaitMultiple()
{
    isDisplayed = true;
    category = ActionCategory::ActionList;
    title = "Wait for preceding";
    description = "Continues once every branch leading here has arrived.";
}

void ActionWaitMultiple::Reset(ActionList* list)
{
    Action::Reset(list);
    triggersToWait = 0;
    if (!list)
        return;
    const int p = IndexOfAction(list->actions, this);
    if (p < 0)
        return;
    if (p == 0) {
        VaskDebug::LogWarning("The Action '" + std::string(CategoryName(category)) + ": " + title +
                              "' should not be first in an ActionList, as it will prevent others from running!");
        // The count is still 0 here, so the first arrival takes it to -1 and End lets it through.
        return;
    }
    for (int i = 0; i < static_cast<int>(list->actions.size()); ++i) {
        const Action* a = list->actions[i].get();
        if (!a || a == this)
            continue;
        bool leads = false;
        if (auto* check = dynamic_cast<const ActionCheck*>(a)) {
            // A check takes just one of its two outcomes per run, so it counts as one arrival even
            // if both lead here.
            leads = Leads(check->resultActionTrue, check->skipActionTrue, check->skipActionTrueActual, this, p, i) ||
                    Leads(check->resultActionFail, check->skipActionFail, check->skipActionFailActual, this, p, i);
        } else if (auto* multiple = dynamic_cast<const ActionCheckMultiple*>(a)) {
            for (const ActionEnd& e : multiple->endings)
                leads = leads || LeadsEnd(e, this, p, i);
        } else if (auto* parallel = dynamic_cast<const ActionParallel*>(a)) {
            for (const ActionEnd& e : parallel->endings)
                leads = leads || LeadsEnd(e, this, p, i);
        } else {
            leads = Leads(a->endAction, a->skipAction, a->skipActionActual, this, p, i);
        }
        if (leads)
            ++triggersToWait;
    }
}

float ActionWaitMultiple::Run()
{
    --triggersToWait;
    return 0.0f;
}

ActionEnd ActionWaitMultiple::End(const ActionSequence& actions)
{
    // With two branches counted, the first arrival leaves 1 and stops; the second leaves 0 and
    // passes.
    if (triggersToWait > 0)
        return GenerateStopActionEnd();
    // The high count makes a late arrival stop too (100 becomes 99) until Reset counts again.
    triggersToWait = 100;
    return Action::End(actions);
}

void ActionWaitMultiple::VisitFields(Engine::FieldVisitor& v) { Action::VisitFields(v); }

} // namespace Vask
