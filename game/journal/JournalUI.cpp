/*
 * Draws a two-page spread of the journal and rebuilds it whenever the left page number is stepped.
 * UpdateJournal finds the pages for both places in JournalController's list, keeps their data in
 * left and right, and creates a page object under each side's parent. RefreshButtons then works
 * from that kept data, and runs again every frame because an advertisement may become ready while
 * the book is open. A hint press shows the advertisement, hands the page to JournalController and
 * refreshes the page object already on screen.
 */
#include "game/journal/JournalUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/CustomAdsManager.h"
#include "game/journal/CustomJournalData.h"
#include "game/journal/CustomJournalPageUI.h"
#include "game/journal/JournalController.h"
#include "game/shell/PersistentSingleton.h"

JournalUI* JournalUI::instance = nullptr;

namespace {

// Searches the whole list because resource order is not book order. Null is a normal answer: if no
// page has taken place 6, the right side of the spread starting at 5 stays empty.
std::shared_ptr<CustomJournalData> PageAt(int index)
{
    if (JournalController* controller = JournalController::instance)
        for (const auto& page : controller->journalDataList)
            if (page->index == index)
                return page;
    return nullptr;
}

bool AdReady()
{
    CustomAdsManager* ads = CustomAdsManager::instance;
    return ads && ads->IsAdLoaded();
}

void ShowHintButton(Engine::UI::Button* button, const std::shared_ptr<CustomJournalData>& page)
{
    if (!button)
        return;
    const bool hintPage = page && page->journalType == JournalTypeEnum::Hint;
    button->GetObject().SetActive(hintPage);
    // A hint page whose hint is bought, or for which no advertisement is ready, keeps its button
    // visible but disabled. Other pages and empty sides hide the button altogether.
    if (hintPage)
        button->SetInteractable(!page->hint && AdReady());
}

} // namespace

void JournalUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("currentLeftPageNum", currentLeftPageNum);
    v.Field("maxPageNum", maxPageNum);
    v.Field("prevButton", prevButton);
    v.Field("nextbutton", nextbutton);
    v.Field("leftHintButton", leftHintButton);
    v.Field("rightHintButton", rightHintButton);
    v.Field("leftPageNumText", leftPageNumText);
    v.Field("rightPageNumText", rightPageNumText);
    v.Field("leftParent", leftParent);
    v.Field("rightParent", rightParent);
}

void JournalUI::Awake() { ClaimPersistentInstance(instance, *this); }

void JournalUI::Start()
{
    if (!KeepPersistentInstance(instance, *this))
        return;
    UpdateJournal();
    audioSource = GetObject().GetComponent<Engine::AudioSource>();
}

void JournalUI::OnDestroy() { ReleasePersistentInstance(instance, *this); }

void JournalUI::Update() { RefreshButtons(); }

Engine::Object* JournalUI::ShowPage(const std::shared_ptr<CustomJournalData>& page, Engine::Object* parent)
{
    if (!page || !page->pageTemplate)
        return nullptr;
    Engine::Object* made = GetWorld().Instantiate(*page->pageTemplate, std::nullopt, std::nullopt, parent);
    if (!made)
        return nullptr;
    if (CustomJournalPageUI* ui = made->GetComponentInChildren<CustomJournalPageUI>(true)) {
        ui->data = page;
        ui->CheckhintActivated();
    } else {
        Engine::Log::Warning("Journal page " + std::to_string(page->id) + ": its template has no CustomJournalPageUI", made);
    }
    made->SetAsFirstSibling();
    return made;
}

void JournalUI::UpdateJournal()
{
    Engine::Log::Info("저널업데이트");
    // The old page objects go before new ones are created, so a parent does not hold two pages at
    // once.
    for (Engine::Ref<Engine::Object>* shown : {&leftJournal, &rightJournal}) {
        if (Engine::Object* o = shown->Get())
            GetWorld().DestroyImmediate(o);
        *shown = nullptr;
    }
    // With currentLeftPageNum 3 this looks up places 3 and 4. The labels below read "-3-" and
    // "-4-" even when a side has no page.
    left = PageAt(currentLeftPageNum);
    right = PageAt(currentLeftPageNum + 1);
    leftJournal = ShowPage(left, leftParent.Get());
    rightJournal = ShowPage(right, rightParent.Get());
    if (Engine::UI::Text* t = leftPageNumText.Get())
        t->text = "-" + std::to_string(currentLeftPageNum) + "-";
    if (Engine::UI::Text* t = rightPageNumText.Get())
        t->text = "-" + std::to_string(currentLeftPageNum + 1) + "-";
    RefreshButtons();
}

void JournalUI::RefreshButtons()
{
    if (Engine::UI::Button* b = prevButton.Get())
        b->SetInteractable(currentLeftPageNum > 1);
    // The first spread keeps this button enabled whatever maxPageNum holds.
    if (Engine::UI::Button* b = nextbutton.Get())
        b->SetInteractable(currentLeftPageNum <= 1 || currentLeftPageNum < maxPageNum);
    ShowHintButton(leftHintButton.Get(), left);
    ShowHintButton(rightHintButton.Get(), right);
}

void JournalUI::PressNextButton()
{
    currentLeftPageNum += 2;
    UpdateJournal();
}

void JournalUI::PressPrevButton()
{
    // No lower limit is checked here: RefreshButtons disables the previous button on the first
    // spread, so a press from 3 goes to 1 and no further.
    currentLeftPageNum -= 2;
    UpdateJournal();
}

void JournalUI::PressHelp(const std::shared_ptr<CustomJournalData>& page, const Engine::Ref<Engine::Object>& pageObject)
{
    // AdReady also proves that CustomAdsManager::instance is set, which the ShowAd call relies on.
    if (!AdReady() || !page)
        return;
    CustomAdsManager::instance->ShowAd();
    if (JournalController* controller = JournalController::instance)
        controller->ActivateHint(*page);
    // This must follow ActivateHint, so that the page object refreshes after the hint has been
    // marked. The spread itself is not rebuilt.
    if (Engine::Object* o = pageObject.Get())
        if (CustomJournalPageUI* ui = o->GetComponentInChildren<CustomJournalPageUI>(true))
            ui->CheckhintActivated();
}

void JournalUI::PressLeftHelpButton() { PressHelp(left, leftJournal); }

void JournalUI::PressRightHelpButton() { PressHelp(right, rightJournal); }
