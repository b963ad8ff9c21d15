/*
 * Hands the logic, variable and flow actions to the type registry through one call,
 * RegisterLogicActions. Each class goes to the RegisterAction template as a type argument, which
 * is why all the action headers are included here although no action is created or run. A static
 * flag makes every call after the first return at once.
 */
#include "framework/actions/library/LogicActions.h"

#include "framework/actions/library/ActionCheckActionList.h"
#include "framework/actions/library/ActionComment.h"
#include "framework/actions/library/ActionEndGame.h"
#include "framework/actions/library/ActionEvent.h"
#include "framework/actions/library/ActionParallel.h"
#include "framework/actions/library/ActionParamCheck.h"
#include "framework/actions/library/ActionParamSet.h"
#include "framework/actions/library/ActionPauseActionList.h"
#include "framework/actions/library/ActionRandomCheck.h"
#include "framework/actions/library/ActionRunActionList.h"
#include "framework/actions/library/ActionSendMessage.h"
#include "framework/actions/library/ActionStopActionList.h"
#include "framework/actions/library/ActionSystemLock.h"
#include "framework/actions/library/ActionTemplates.h"
#include "framework/actions/library/ActionTimescale.h"
#include "framework/actions/library/ActionVarCheck.h"
#include "framework/actions/library/ActionVarCopy.h"
#include "framework/actions/library/ActionVarPopup.h"
#include "framework/actions/library/ActionVarPreset.h"
#include "framework/actions/library/ActionVarSequence.h"
#include "framework/actions/library/ActionVarSet.h"
#include "framework/actions/library/ActionWaitMultiple.h"

namespace Vask {

void RegisterLogicActions()
{
    // Initialised once and kept between calls, so the flag lasts as long as the program.
    static bool done = false;
    if (done)
        return;
    // Set before the registrations rather than after them, so a call made from within one of them
    // would return here instead of starting the sequence again.
    done = true;
    // A new action kind needs its own line in this sequence and its header included above;
    // defining the class does not add it here.
    RegisterAction<ActionVarSet>();
    RegisterAction<ActionVarCheck>();
    RegisterAction<ActionVarCopy>();
    RegisterAction<ActionVarPreset>();
    RegisterAction<ActionVarSequence>();
    RegisterAction<ActionVarPopup>();
    RegisterAction<ActionRandomCheck>();
    RegisterAction<ActionParamSet>();
    RegisterAction<ActionParamCheck>();
    RegisterAction<ActionRunActionList>();
    RegisterAction<ActionCheckActionList>();
    RegisterAction<ActionStopActionList>();
    RegisterAction<ActionPauseActionList>();
    RegisterAction<ActionWaitMultiple>();
    RegisterAction<ActionParallel>();
    RegisterAction<ActionComment>();
    RegisterAction<ActionSendMessage>();
    RegisterAction<ActionEvent>();
    RegisterAction<ActionEndGame>();
    RegisterAction<ActionSystemLock>();
    RegisterAction<ActionTimescale>();
    RegisterAction<ActionTemplate>();
    RegisterAction<ActionCheckTemplate>();
    RegisterAction<ActionCheckMultipleTemplate>();
}

} // namespace Vask
