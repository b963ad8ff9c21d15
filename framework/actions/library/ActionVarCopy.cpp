/*
 * Copies one variable's value into another within a single Run call. The IDs and local variables
 * must already have been assigned; Run then finds both variables, lets the destination convert the
 * value, uploads a global destination and announces the change.
 */
#include "framework/actions/library/ActionVarCopy.h"

#include "framework/actions/library/LibrarySupport.h"
#include "framework/core/VaskDebug.h"
#include "framework/variables/GVar.h"

namespace Vask {

ActionVarCopy::ActionVarCopy()
{
    isDisplayed = true;
    category = ActionCategory::Variable;
    title = "Copy";
    description = "Copies one variable into another, converting the type.";
}

void ActionVarCopy::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

void ActionVarCopy::AssignValues(std::vector<ActionParameter>* parameters)
{
    oldVariableID = AssignVariableID(parameters, oldParameterID, oldVariableID);
    newVariableID = AssignVariableID(parameters, newParameterID, newVariableID);
}

float ActionVarCopy::Run()
{
    // An unset ID ends the action silently, while an ID that finds nothing gets a warning from
    // CopyVariable.
    if (oldVariableID == -1 || newVariableID == -1)
        return 0.0f;
    // The source is read where it says; only the destination follows the asset-list rule.
    GVar* oldVar = LibrarySupport::FindVariable(oldVariableID, oldLocation, localVariables, false);
    GVar* newVar = LibrarySupport::FindVariable(newVariableID, newLocation, localVariables, isAssetFile);
    CopyVariable(newVar, oldVar);
    // The upload has to follow the copy to carry the new value. newVar is tested again because
    // CopyVariable does not report whether it found both variables.
    if (newVar && LibrarySupport::EffectiveLocation(newLocation, isAssetFile) == VariableLocation::Global)
        newVar->Upload();
    LibrarySupport::NotifyVariableChanged();
    return 0.0f;
}

void ActionVarCopy::CopyVariable(GVar* newVar, GVar* oldVar)
{
    if (!newVar || !oldVar) {
        VaskDebug::LogWarning("Cannot copy variable since it cannot be found!");
        return;
    }
    // The source's location is taken from the oldLocation field, so a direct caller of
    // CopyVariable must have that field match oldVar.
    newVar->CopyFromVariable(*oldVar, oldLocation);
}

void ActionVarCopy::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("oldParameterID", oldParameterID);
    v.Field("oldVariableID", oldVariableID);
    v.Field("oldLocation", oldLocation);
    v.Field("newParameterID", newParameterID);
    v.Field("newVariableID", newVariableID);
    v.Field("newLocation", newLocation);
}

} // namespace Vask
