/*
 * Builds the list of journal pages from an XML resource and keeps each page's progress in step
 * with two global variables. The variables hold the real state and the list is a cache: Start
 * loads it, then listens for variable changes, so a value set here or elsewhere comes back through
 * OnVariableChanged. Activate and ActivateHint therefore write the variables as well as the page.
 * Apart from this, JournalWriting runs a routine that plays the writing animation and keeps
 * movement off until EndWriting restores it.
 */
#include "game/journal/JournalController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "game/shell/PersistentSingleton.h"

#include <pugixml.hpp>

#include <charconv>

JournalController* JournalController::instance = nullptr;

namespace {

// Page 7 uses "Journal_7" for its status and "Journal_Index_7" for its place.
std::string StatusLabel(int id) { return "Journal_" + std::to_string(id); }
std::string IndexLabel(int id) { return "Journal_Index_" + std::to_string(id); }

// Accepts one whole number with blanks or line breaks around it: " 12 " gives 12, while an empty
// text, "12a", "+5" and numbers too large for an int fail. The trimming is needed because
// from_chars skips no whitespace, and the end check because it stops quietly at the first
// character that does not fit. After a failure out may hold a partial number, such as 12 from
// "12a", so the result must be tested first.
bool ParseInt(std::string_view text, int& out)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Looked up at each use instead of being kept, so a player that appears or goes away during the
// writing is handled; null when there is no player or no animator.
Engine::Animator* PlayerAnimator()
{
    Vask::Player* player = Vask::KickStarter::player();
    return player ? player->GetObject().GetComponentInChildren<Engine::Animator>(true) : nullptr;
}

} // namespace

void JournalController::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("notActiveCode", notActiveCode);
    v.Field("activeCode", activeCode);
    v.Field("hintboughtCode", hintboughtCode);
}

void JournalController::Awake() { ClaimPersistentInstance(instance, *this); }

void JournalController::Start()
{
    // An instance that is not kept stops here, so it neither loads pages nor adds a listener.
    if (!KeepPersistentInstance(instance, *this))
        return;
    LoadJournalData();
    // Variables change from lists, loads and the game's own actions; the cache follows each change.
    variableListener = Vask::EventManager::OnVariableChange.Add([this](Vask::GVar* v) { OnVariableChanged(v); }, this);
}

void JournalController::OnDestroy()
{
    // The listener captures this, so it has to be removed before the controller goes away.
    Vask::EventManager::OnVariableChange.Remove(variableListener);
    // A routine cut off here cannot reach its own ending, so the movement lock is given back now.
    if (writing.IsRunning())
        EndWriting();
    ReleasePersistentInstance(instance, *this);
}

void JournalController::LoadJournalData()
{
    // Cleared before anything can fail, so a missing or unreadable resource leaves an empty
    // journal and not the earlier pages.
    journalDataList.clear();
    Engine::Resources& resources = GetWorld().GetResources();
    std::optional<std::string> text = resources.LoadText(resourceName);
    if (!text) {
        Engine::Log::Warning(std::string("Journal resource '") + resourceName + "' not found; the journal is empty", &GetObject());
        return;
    }
    pugi::xml_document doc;
    // No DTDs or entities are expanded; the page list is plain elements.
    pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size(), pugi::parse_default & ~pugi::parse_doctype);
    if (!parsed) {
        Engine::Log::Warning(std::string("Journal resource '") + resourceName + "' is not readable XML (" + parsed.description() +
                                 " at byte " + std::to_string(parsed.offset) + "); the journal is empty",
                             &GetObject());
        return;
    }
    int position = 0;
    for (pugi::xpath_node node : doc.select_nodes("JournalData/data")) {
        // Raised for skipped elements too, so the 1-based number in a warning matches the
        // element's place in the resource.
        ++position;
        pugi::xml_node element = node.node();
        const std::string where = std::string(resourceName) + " data[" + std::to_string(position) + "]";
        auto page = std::make_shared<CustomJournalData>();
        // 1. Page id
        if (!ParseInt(element.child_value("id"), page->id)) {
            Engine::Log::Warning(where + ": id '" + element.child_value("id") + "' is not a whole number; the page is skipped", &GetObject());
            continue;
        }
        // The new page joins the list only at the end of the loop body, so this lookup sees just
        // the pages before it.
        if (GetJournalDataById(page->id)) {
            Engine::Log::Warning(where + ": page id " + std::to_string(page->id) + " appears twice; the first is kept", &GetObject());
            continue;
        }
        // Unknown child elements are only logged and do not stop the page from loading.
        for (pugi::xml_node child : element.children())
            if (child.type() == pugi::node_element && std::string_view(child.name()) != "id" && std::string_view(child.name()) != "type" &&
                std::string_view(child.name()) != "prefabName")
                Engine::Log::Info(where + ": child '" + child.name() + "' is ignored", &GetObject());
        // 2. to 4. Kind and progress
        page->journalType = std::string_view(element.child_value("type")) == "hint" ? JournalTypeEnum::Hint : JournalTypeEnum::Normal;
        for (const char* label : {"Journal_", "Journal_Index_"})
            if (!Vask::GlobalVariables::GetVariableByLabel(label + std::to_string(page->id)))
                Engine::Log::Warning(where + ": no global variable '" + label + std::to_string(page->id) +
                                         "'; the page counts as unrevealed",
                                     &GetObject());
        // Values set before the listener exists raise no event for it, so the starting progress is
        // read directly.
        ReadProgress(*page);
        // 5. Page template
        const std::string prefab = element.child_value("prefabName");
        // A page without a template still joins the list, so it can be revealed and counts towards
        // the places of later pages.
        page->pageTemplate = resources.LoadTemplate(pageFolder + prefab, false);
        if (!page->pageTemplate)
            Engine::Log::Warning(where + ": page template '" + pageFolder + prefab + "' not found; the page shows nothing", &GetObject());
        // 6. Append
        journalDataList.push_back(std::move(page));
    }
    Engine::Log::Info("Journal Data Loaded");
}

// Without its variables a page reads as unrevealed at place 0. Only two codes are compared:
// hintboughtCode means revealed with the hint bought, and any other code that differs from
// notActiveCode means revealed without it.
void JournalController::ReadProgress(CustomJournalData& data) const
{
    Vask::GVar* index = Vask::GlobalVariables::GetVariableByLabel(IndexLabel(data.id));
    Vask::GVar* status = Vask::GlobalVariables::GetVariableByLabel(StatusLabel(data.id));
    data.index = index ? index->IntegerValue() : 0;
    const int code = status ? status->IntegerValue() : notActiveCode;
    data.active = code != notActiveCode;
    data.hint = code == hintboughtCode;
}

void JournalController::UpdateJournalData()
{
    for (auto& page : journalDataList)
        ReadProgress(*page);
}

// A change to either variable re-reads both. Nothing is written to a variable here, so handling a
// change cannot set off another one.
void JournalController::OnVariableChanged(Vask::GVar* variable)
{
    if (!variable)
        return;
    for (auto& page : journalDataList)
        if (variable->label == StatusLabel(page->id) || variable->label == IndexLabel(page->id))
            ReadProgress(*page);
}

void JournalController::Activate(CustomJournalData& data)
{
    // Set before counting so that the page includes itself: with two pages already revealed it
    // gets place 3.
    data.active = true;
    const int place = GetCurrentIndexCount();
    // The variables' change events refresh this page from them, so both are written before the page is.
    if (Vask::GVar* status = Vask::GlobalVariables::GetVariableByLabel(StatusLabel(data.id)))
        status->SetValue(activeCode);
    if (Vask::GVar* index = Vask::GlobalVariables::GetVariableByLabel(IndexLabel(data.id)))
        index->SetValue(place);
    // Needed for a page that has no index variable, since no change event then brings the place
    // back.
    data.index = place;
}

void JournalController::ActivateHint(CustomJournalData& data)
{
    // A bought hint also reads as revealed, so writing that code for an unrevealed page would
    // reveal it without giving it a place in the book.
    if (!data.active)
        return;
    if (Vask::GVar* status = Vask::GlobalVariables::GetVariableByLabel(StatusLabel(data.id)))
        status->SetValue(hintboughtCode);
    data.hint = true;
}

// Activate uses this count as the place of the newest page, which makes the places follow the
// order of revealing.
int JournalController::GetCurrentIndexCount() const
{
    int count = 0;
    for (const auto& page : journalDataList)
        if (page->active)
            ++count;
    return count;
}

// The list keeps ownership, so the pointer should not be held across a reload; an unknown id gives
// null.
CustomJournalData* JournalController::GetJournalDataById(int id) const
{
    for (const auto& page : journalDataList)
        if (page->id == id)
            return page.get();
    return nullptr;
}

void JournalController::JournalWriting(float duration)
{
    // The old routine is ended by hand before a new one starts. Otherwise the new one would find
    // movement already off, not take the lock, and leave the player unable to walk when it
    // finishes.
    if (writing.IsRunning()) {
        StopRoutine(writing);
        EndWriting();
    }
    writing = StartRoutine(Writing(duration), "JournalWriting");
}

Engine::Routine JournalController::Writing(float duration)
{
    // 1. Movement off, writing on
    Vask::StateHandler* state = Vask::KickStarter::stateHandler();
    // The lock is taken only when movement is on. If something else has switched it off,
    // ownsMovementLock stays false and EndWriting leaves movement as it is.
    ownsMovementLock = state && !state->MovementIsOff();
    if (ownsMovementLock)
        state->SetMovementSystem(false);
    if (Engine::Animator* a = PlayerAnimator())
        a->SetBool("IsWriting", true);
    // 2. Writing for `duration`
    float elapsed = 0;
    // Frame times are added up, so a duration of 3 ends on the first frame at or past 3 seconds,
    // and movement returns about a second later. A duration of 0 or less skips straight to that
    // last second.
    while (elapsed < duration) {
        co_await Engine::WaitForNextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
    if (Engine::Animator* a = PlayerAnimator())
        a->SetBool("IsWriting", false);
    // 3. A further second before walking again
    elapsed = 0;
    while (elapsed < 1.0f) {
        co_await Engine::WaitForNextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
    EndWriting();
}

// Also called when a routine is cut short, so it clears the animation flag again even though a
// full run has already done so.
void JournalController::EndWriting()
{
    if (Engine::Animator* a = PlayerAnimator())
        a->SetBool("IsWriting", false);
    if (ownsMovementLock)
        if (Vask::StateHandler* state = Vask::KickStarter::stateHandler())
            state->SetMovementSystem(true);
    // Cleared so that a repeated call cannot switch on movement that something else has since
    // turned off.
    ownsMovementLock = false;
}
