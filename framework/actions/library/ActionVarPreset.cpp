/*
 * Applies a preset by passing its ID to either the list's local variables or the global run-time
 * variables. The choice is made in Run, which needs AssignParentList to have supplied the local
 * variables and finishes in one call.
 */
#include "framework/actions/library/ActionVarPreset.h"

#include "framework/actions/library/LibrarySupport.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VariableLinks.h"

namespace Vask {

ActionVarPreset::ActionVarPreset()
{
    isDisplayed = true;
    category = ActionCategory::Variable;
    title = "Assign preset";
    description = "Applies a named set of variable values.";
}

void ActionVarPreset::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

void ActionVarPreset::AssignValues(std::vector<ActionParameter>* parameters)
{
    presetID = AssignInteger(parameters, parameterID, presetID);
}

float ActionVarPreset::Run()
{
    // Asset lists have no local variables, so there Local means the global preset.
    if (location == VariableLocation::Local && !isAssetFile && localVariables) {
        // The early return keeps a local preset from being applied to the global variables as
        // well. ignoreOptionLinked has no part in this route.
        localVariables->AssignFromPreset(presetID);
        return 0.0f;
    }
    // Without run-time variables the action ends having changed nothing.
    if (RuntimeVariables* runtime = VariableLinks::GetRuntimeVariables())
        runtime->AssignFromPreset(presetID, ignoreOptionLinked);
    return 0.0f;
}

void ActionVarPreset::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("location", location);
    v.Field("presetID", presetID);
    v.Field("parameterID", parameterID);
    v.Field("ignoreOptionLinked", ignoreOptionLinked);
}

} // namespace Vask
