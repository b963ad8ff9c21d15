/*
 * Steps through the outcomes, one further each time End is called. The position lives either in
 * the action itself, counted from 0, or in an Integer variable, counted from 1. Both counters wrap
 * to the first outcome when looping and otherwise stay on the last.
 */
#include "framework/actions/library/ActionVarSequence.h"

#include "framework/actions/library/LibrarySupport.h"
#include "framework/core/VaskDebug.h"
#include "framework/variables/GVar.h"

namespace Vask {

ActionVarSequence::ActionVarSequence()
{
    isDisplayed = true;
    category = ActionCategory::Variable;
    title = "Run sequence";
    description = "Follows its outcomes one after the other on each run.";
}

void ActionVarSequence::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

void ActionVarSequence::AssignValues(std::vector<ActionParameter>* parameters)
{
    variableID = AssignVariableID(parameters, parameterID, variableID);
}

ActionEnd ActionVarSequence::End(const ActionSequence& actions)
{
    if (numSockets < 1) {
        VaskDebug::LogWarning("Could not compute Random check because no values were possible!");
        return GenerateStopActionEnd();
    }

    int socket = 0;
    // The socket is taken before the counter moves. With three sockets the runs follow 0, 1, 2,
    // then 0 again when looping or 2 from then on.
    if (!saveToVariable) {
        socket = ownVarValue;
        ++ownVarValue;
        if (ownVarValue >= numSockets)
            ownVarValue = doLoop ? 0 : numSockets - 1;
        return ProcessResult(socket, actions);
    }

    if (variableID == -1)
        return GenerateStopActionEnd();
    GVar* var = LibrarySupport::FindVariable(variableID, location, localVariables, isAssetFile);
    if (!var)
        return GenerateStopActionEnd();
    if (var->type != VariableType::Integer) {
        VaskDebug::LogWarning("'Variable: Run sequence' Action is referencing a Variable that does not exist or is not an Integer!");
        return GenerateStopActionEnd();
    }

    var->Download();
    // Values below 1 are read as 1, so a variable still at 0 begins with the first outcome.
    const int v = var->val < 1 ? 1 : var->val;
    socket = v - 1;
    // v + 1 beyond the socket count wraps (or holds at the last socket); tested as v >= numSockets so that
    // a huge stored value cannot overflow.
    const int next = v >= numSockets ? (doLoop ? 1 : numSockets) : v + 1;
    // Written directly: a sequence step raises no change event.
    var->val = next;
    // Sends the new position after val is written, so the next download does not bring back the
    // old one.
    var->Upload();
    return ProcessResult(socket, actions);
}

void ActionVarSequence::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheckMultiple::VisitFields(v);
    v.Field("parameterID", parameterID);
    v.Field("variableID", variableID);
    v.Field("doLoop", doLoop);
    v.Field("saveToVariable", saveToVariable);
    // The action's own counter is visited along with its settings, so the position reached is part
    // of the visited data.
    v.Field("ownVarValue", ownVarValue);
    v.Field("location", location);
}

} // namespace Vask
