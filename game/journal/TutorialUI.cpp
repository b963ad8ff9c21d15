/*
 * Switches between the list panel and the description panel, and fills the latter from the game
 * controller's tutorial entries. Opening an entry and stepping to a neighbour both go through
 * Select, which changes currentId and currentData together, and then ShowDescription, which reads
 * them. Enabling the component returns it to the list.
 */
#include "game/journal/TutorialUI.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/languages/LocalisationTables.h"
#include "game/shell/CustomGameController.h"

namespace {

// The result points into the controller's own list, so it holds only while that list stays
// unchanged. With duplicate ids the first entry wins.
const TutorialData* FindEntry(int id)
{
    if (CustomGameController* controller = CustomGameController::instance)
        for (const TutorialData& entry : controller->tutorialDataList)
            if (entry.id == id)
                return &entry;
    return nullptr;
}

void Show(const Engine::Ref<Engine::Object>& panel, bool on)
{
    if (Engine::Object* o = panel.Get())
        o->SetActive(on);
}

} // namespace

void TutorialUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("currentId", currentId);
    v.Field("firstPanel", firstPanel);
    v.Field("descPanel", descPanel);
    v.Field("descTitleText", descTitleText);
    v.Field("descImage", descImage);
    v.Field("descText", descText);
    v.Field("nextButton", nextButton);
    v.Field("prevButton", prevButton);
}

void TutorialUI::OnEnable() { PressBack(); }

bool TutorialUI::Select(int id)
{
    const TutorialData* entry = FindEntry(id);
    // A failed lookup leaves the current id and entry alone, so the description on screen stays
    // valid.
    if (!entry) {
        Engine::Log::Warning("TutorialUI: no tutorial entry with id " + std::to_string(id), &GetObject());
        return false;
    }
    currentId = id;
    currentData = entry;
    return true;
}

void TutorialUI::OpenTutorialButton(int id)
{
    if (Select(id))
        ShowDescription();
}

void TutorialUI::ShowDescription()
{
    Show(firstPanel, false);
    Show(descPanel, true);
    // Neighbours are found by id, not by list position: with ids 1, 2 and 4, entry 2 has its next
    // button disabled because there is no 3.
    if (Engine::UI::Button* b = nextButton.Get())
        b->SetInteractable(FindEntry(currentId + 1) != nullptr);
    if (Engine::UI::Button* b = prevButton.Get())
        b->SetInteractable(FindEntry(currentId - 1) != nullptr);
    if (!currentData)
        return;
    if (Engine::UI::Text* t = descTitleText.Get())
        t->text = Vask::LocalisationTables::GetText(currentData->tutorialNameKey, "TUTORIAL");
    if (Engine::UI::Text* t = descText.Get())
        t->text = Vask::LocalisationTables::GetText(currentData->tutorialTextKey, "TUTORIAL");
    if (Engine::UI::Image* i = descImage.Get())
        i->sprite = currentData->sprite;
}

void TutorialUI::PressNext()
{
    if (Select(currentId + 1))
        ShowDescription();
}

void TutorialUI::PressPrev()
{
    if (Select(currentId - 1))
        ShowDescription();
}

void TutorialUI::PressBack()
{
    // Only the entry pointer is cleared; currentId keeps the last entry's id.
    currentData = nullptr;
    Show(firstPanel, true);
    Show(descPanel, false);
}
