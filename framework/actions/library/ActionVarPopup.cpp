/*
 * Turns the index held by a pop-up variable into the outcome that the list follows. End checks the
 * sockets, the ID, the lookup and the type in that order, and stops the list at the first one that
 * fails.
 */
#include "framework/actions/library/ActionVarPopup.h"

#include "framework/actions/library/LibrarySupport.h"
#include "framework/core/VaskDebug.h"
#include "framework/variables/GVar.h"

namespace Vask {

ActionVarPopup::ActionVarPopup()
{
    isDisplayed = true;
    category = ActionCategory::Variable;
    title = "Pop Up switch";
    description = "Follows the outcome numbered by a pop-up variable.";
}

void ActionVarPopup::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

void ActionVarPopup::AssignValues(std::vector<ActionParameter>* parameters)
{
    variableID = AssignVariableID(parameters, parameterID, variableID);
}

ActionEnd ActionVarPopup::End(const ActionSequence& actions)
{
    // Tested before the variable, so an action without outcomes is reported even when no variable
    // has been chosen.
    if (numSockets < 1) {
        VaskDebug::LogWarning("Could not compute Random check because no values were possible!");
        return GenerateStopActionEnd();
    }
    if (variableID == -1)
        return GenerateStopActionEnd();
    GVar* var = LibrarySupport::FindVariable(variableID, location, localVariables, isAssetFile);
    if (!var)
        return GenerateStopActionEnd();
    if (var->type != VariableType::PopUp) {
        VaskDebug::LogWarning("Variable: Run sequence Action is referencing a Variable that does not exist!");
        return GenerateStopActionEnd();
    }
    var->Download();
    // The index is zero-based and passed on unshifted: 0 follows the first outcome and 2 the
    // third. ActionVarSequence differs in that it stores a one-based number.
    return ProcessResult(var->val, actions);
}

void ActionVarPopup::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheckMultiple::VisitFields(v);
    v.Field("parameterID", parameterID);
    v.Field("variableID", variableID);
    v.Field("variableNumber", variableNumber);
    v.Field("location", location);
}

} // namespace Vask
