/*
 * Turns a yes-or-no condition into one of two configured outcomes. End evaluates CheckCondition,
 * which derived kinds override, and ProcessResult passes the matching set of fields to
 * GenerateActionEnd, so jumps resolve as they do for plain actions.
 */
#include "framework/actions/ActionCheck.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "framework/actions/ActionCheckMultiple.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"

namespace Vask {

ActionCheck::ActionCheck()
{
    numSockets = 2;
}

bool ActionCheck::CheckCondition()
{
    return false;
}

ActionEnd ActionCheck::End(const ActionSequence& actions)
{
    // The condition is evaluated afresh on each call, so calling End twice can give different
    // outcomes if the state it tests has changed.
    return ProcessResult(CheckCondition(), actions);
}

ActionEnd ActionCheck::ProcessResult(bool result, const ActionSequence& actions) const
{
    if (result)
        return GenerateActionEnd(resultActionTrue, linkedAssetTrue, linkedCutsceneTrue.Get(), skipActionTrue, skipActionTrueActual, actions);
    return GenerateActionEnd(resultActionFail, linkedAssetFail, linkedCutsceneFail.Get(), skipActionFail, skipActionFailActual, actions);
}

void ActionCheck::VisitFields(Engine::FieldVisitor& v)
{
    // The base fields, including the unused-by-End endAction, are visited before the two branches.
    Action::VisitFields(v);
    v.Field("resultActionTrue", resultActionTrue);
    v.Field("skipActionTrue", skipActionTrue);
    v.Field("linkedCutsceneTrue", linkedCutsceneTrue);
    v.Field("linkedAssetTrue", linkedAssetTrue);
    v.Field("resultActionFail", resultActionFail);
    v.Field("skipActionFail", skipActionFail);
    v.Field("linkedCutsceneFail", linkedCutsceneFail);
    v.Field("linkedAssetFail", linkedAssetFail);
}

} // namespace Vask
