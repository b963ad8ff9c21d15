/*
 * Picks a random outcome and hands it to ProcessResult, which turns it into the way the list
 * continues. When successive repeats are disallowed, the previous outcome is held in ownVarValue,
 * or in an integer variable that is copied into ownVarValue before the draw is compared.
 * AssignParentList and AssignValues have to come before End, as they supply the local variables
 * and the variable ID used for the lookup.
 */
#include "framework/actions/library/ActionRandomCheck.h"

#include "framework/actions/library/LibrarySupport.h"
#include "framework/core/VaskDebug.h"
#include "framework/variables/GVar.h"
#include "framework/variables/VarMath.h"

namespace Vask {

ActionRandomCheck::ActionRandomCheck()
{
    isDisplayed = true;
    category = ActionCategory::Variable;
    title = "Check random number";
    description = "Follows one outcome chosen at random.";
}

void ActionRandomCheck::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

void ActionRandomCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    variableID = AssignVariableID(parameters, parameterID, variableID);
}

ActionEnd ActionRandomCheck::End(const ActionSequence& actions)
{
    if (numSockets < 1) {
        VaskDebug::LogWarning("Could not compute Random check because no values were possible!");
        return GenerateStopActionEnd();
    }

    GVar* var = saveToVariable ? LibrarySupport::FindVariable(variableID, location, localVariables, isAssetFile) : nullptr;
    int r = VarMath::RandomInt(0, numSockets);
    if (numSockets > 1 && disallowSuccessive) {
        if (saveToVariable) {
            if (var && var->type == VariableType::Integer)
                ownVarValue = var->val;
            else
                VaskDebug::LogWarning("'Variable: Check random number' Action is referencing a Variable that does not exist or is not an Integer!");
        }
        // Redraws until the outcome differs, which can end only because numSockets is above 1
        // here. With a previous outcome of 1, a draw of 1 is repeated and a draw of 2 is kept. The
        // initial -1 matches no outcome, so a first draw stands.
        while (r == ownVarValue)
            r = VarMath::RandomInt(0, numSockets);
        ownVarValue = r;
        // Through the setter: the change event fires, but no upload and no list notification.
        if (saveToVariable && var && var->type == VariableType::Integer)
            var->SetValue(r, SetVarMethod::SetValue);
    }
    return ProcessResult(r, actions);
}

void ActionRandomCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheckMultiple::VisitFields(v);
    v.Field("disallowSuccessive", disallowSuccessive);
    v.Field("saveToVariable", saveToVariable);
    v.Field("ownVarValue", ownVarValue);
    v.Field("parameterID", parameterID);
    v.Field("variableID", variableID);
    v.Field("location", location);
}

} // namespace Vask
