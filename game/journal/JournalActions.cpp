/*
 * Lets action lists reveal a journal page or test whether one is revealed, both by looking its id
 * up in the JournalController. The controller handles progress and the writing animation; the
 * revealing action itself only badges the journal icon. If the controller or page is missing, the
 * action warns and changes nothing, and the check is false.
 */
#include "game/journal/JournalActions.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "game/journal/JournalController.h"
#include "game/shell/InventoryUI.h"

JournalAction::JournalAction()
{
    isDisplayed = true;
    category = Vask::ActionCategory::Custom;
    title = "JournalAction";
    description = "JournalAction";
}

void JournalAction::AssignValues(std::vector<Vask::ActionParameter>* parameters)
{
    // The result overwrites pageID, so Run needs no knowledge of parameters.
    pageID = AssignInteger(parameters, parameterID, pageID);
}

float JournalAction::Run()
{
    if (isRunning) {
        isRunning = false;
        return 0;
    }
    isRunning = true;
    JournalController* controller = JournalController::instance;
    if (!controller) {
        Engine::Log::Warning("JournalAction: no journal controller; page " + std::to_string(pageID) + " is not revealed");
        return 0;
    }
    CustomJournalData* page = controller->GetJournalDataById(pageID);
    if (!page) {
        Engine::Log::Warning("JournalAction: the journal has no page with id " + std::to_string(pageID));
        return 0;
    }
    // Activating a revealed page again would move it: with five pages revealed, the one at place 2
    // would get place 5.
    if (page->active)
        return 0;
    controller->Activate(*page);
    if (InventoryUI* screen = InventoryUI::instance; screen && screen->journalIconAnim)
        screen->journalIconAnim->SetBool("IsNew", true);
    else
        Engine::Log::Warning("JournalAction: no inventory screen with a journal icon to badge");
    // The writing plays in the controller's own routine, so the action returns 0 without waiting
    // for it to finish.
    controller->JournalWriting(3.0f);
    return 0;
}

void JournalAction::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("isOn", isOn);
    v.Field("pageID", pageID);
    v.Field("parameterID", parameterID);
}

CheckJournal::CheckJournal()
{
    isDisplayed = true;
    category = Vask::ActionCategory::Custom;
    title = "CheckJournal";
    description = "CheckJournal";
}

bool CheckJournal::CheckCondition()
{
    JournalController* controller = JournalController::instance;
    // The controller's list owns the page, so the pointer is looked up afresh for each check and
    // not kept from the last one.
    data = controller ? controller->GetJournalDataById(count) : nullptr;
    if (!data)
        return false;
    Engine::Log::Info("JournalData ID:" + std::to_string(data->id) + ", Status :" + (data->active ? "True" : "False"));
    return data->active;
}

void CheckJournal::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("count", count);
    v.Field("intValue", intValue);
    v.Field("intCondition", intCondition);
}
