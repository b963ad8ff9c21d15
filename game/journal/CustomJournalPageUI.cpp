/*
 * Switches a page's hint texts on or off to match the page's hint flag.
 */
#include "game/journal/CustomJournalPageUI.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/journal/CustomJournalData.h"

void CustomJournalPageUI::CheckhintActivated()
{
    // Without data the hint texts are hidden.
    const bool bought = data && data->hint;
    for (auto& text : hintTextList)
        if (Engine::UI::Text* t = text.Get())
            t->SetEnabled(bought);
}

void CustomJournalPageUI::VisitFields(Engine::FieldVisitor& v) { v.Field("hintTextList", hintTextList); }
