/*
 * Owns the run-time menus in three lists: copies of the authored menus, one copy per template for
 * a spoken line, and menus registered from outside. UpdateAllMenus decides once a frame which
 * menus are on and what the pointer is over, CheckForInput hands clicks to elements, and DrawMenus
 * paints what is enabled. RebuildMenus has to run before a menu can be found by name, because it
 * fills the main list and sets `built`. Name lookups, cross-fades and save data work on the main
 * list alone. The update passes walk copies of the lists, so a menu that changes a list while it
 * updates does not break the loop.
 */
#include "framework/menus/PlayerMenus.h"

#include "engine/render/Gui.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "framework/accessibility/ReadingAids.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActiveList.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/Speech.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/save/Options.h"
#include "framework/input/PlayerInput.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "framework/save/SaveData.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/variables/Tokens.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchKeyboard.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "framework/menus/MenuControls.h"
#include "framework/menus/MenuOtherKinds.h"
#include "framework/scenes/SceneSettings.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace Vask {

namespace {

// Cuts text at each separator and keeps empty parts, because the save readers count parts:
// "4:2::0" split at ':' gives "4", "2", "" and "0". Empty text gives no parts at all, so an empty
// save string means no entries rather than one bad entry.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // std::getline yields nothing after a final separator, so the empty last part is added by
    // hand: "4:" gives "4" and "".
    if (text.back() == separator)
        parts.emplace_back();
    return parts;
}

// Accepts text only when all of it is a number: "12" gives 12, while "12a" fails because strtol
// stops at the 'a'. On failure `value` is left as it was.
bool ParseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0')
        return false;
    value = static_cast<int>(v);
    return true;
}

// Takes exactly the two words that Flag writes, with the same capitals. Other text fails and
// leaves `value` alone, so a damaged entry can be skipped instead of being read as false.
bool ParseFlag(const std::string& text, bool& value)
{
    if (text == "True") { value = true; return true; }
    if (text == "False") { value = false; return true; }
    return false;
}

// These words are part of the save format; a change here must be made in ParseFlag too, and saves
// written earlier would no longer be read.
const char* Flag(bool b) { return b ? "True" : "False"; }

} // namespace

// Canvases are destroyed explicitly for all three lists, since a menu held by a shared pointer
// elsewhere can outlive this object.
PlayerMenus::~PlayerMenus()
{
    for (auto* list : {&menus, &dupSpeechMenus, &customMenus})
        for (auto& m : *list)
            if (m)
                m->DestroyNativeUI();
}

// The menus are built before the listener is added, so the first scene change already finds them
// in the lists.
void PlayerMenus::OnStart()
{
    RebuildMenus();
    EventManager::OnAfterChangeScene.Add([this](LoadingGame) { AfterSceneChange(); }, this);
}

// Reaches just the menus with an engine canvas that carries a CanvasGroup. Switching off spares
// menus that can be clicked in cutscenes, while switching on makes all of those groups
// interactable.
void PlayerMenus::SetUIInteractive(bool on)
{
    uiInteractive = on;
    for (Menu* m : GetMenus(true))
        if (m && m->IsNativeUI())
            if (Engine::Object* canvas = m->GetCanvasObject())
                if (auto* group = canvas->GetComponent<Engine::UI::CanvasGroup>())
                    group->interactable = on || m->CanClickInCutscenes();
}

// Replaces the main list with fresh copies of the given manager's menus, or of the current
// manager's when none is given. Speech copies and custom menus stay in their own lists.
void PlayerMenus::RebuildMenus(MenuManager* menuManager)
{
    MenuManager* settings = menuManager ? menuManager : KickStarter::menuManager();
    for (auto& m : menus)
        if (m)
            m->DestroyNativeUI();
    menus.clear();
    // These are plain pointers into the menus just released, so they are cleared before anything
    // can follow them.
    crossFadeTo = nullptr;
    crossFadeFrom = nullptr;
    selectedInputBox = nullptr;
    mouseOverMenu = nullptr;
    mouseOverElement = nullptr;
    if (settings)
        pauseTexture = settings->pauseTexture;
    bool anyUI = false;
    if (settings)
        for (auto& authored : settings->menus) {
            if (!authored)
                continue;
            // Later changes such as the lengthened character limit go to this copy, not to the
            // authored menu's own fields.
            auto copy = std::make_shared<Menu>(*authored);
            std::string& limit = copy->limitToCharacters;
            // Puts a separator on both sides of each entry, so one can be looked for whole: "2;5"
            // becomes ";2;5;", and ";5;" does not occur inside ";15;". An empty limit stays empty
            // and is not turned into separators.
            if (!limit.empty()) {
                if (limit.front() != ';')
                    limit = ";" + limit;
                if (limit.back() != ';')
                    limit += ";";
            }
            anyUI = anyUI || copy->IsNativeUI();
            // Speech templates make their canvases per line.
            if (copy->IsNativeUI() && !copy->GetsDuplicated())
                copy->LoadNativeUI();
            copy->Recalculate();
            copy->Initalise();
            menus.push_back(copy);
        }
    // Name lookups work from here on, so they already succeed while the start menus are being
    // turned on below.
    built = true;
    if (anyUI)
        EnsureEventSystem();
    // Each menu was sized alone while the list was still growing; this second pass sizes them with
    // the whole list present, before the elements check their data.
    RecalculateAll();
    for (auto& m : menus)
        for (auto& e : m->elements)
            if (e)
                e->CheckData(*m);
    // Just manual menus are started here. The other kinds are switched by their rules in
    // UpdateMenu, which would override a start state on the next frame.
    for (auto& m : menus)
        if (m->enabledOnStart && !m->isLocked && m->IsManualControlled())
            m->TurnOn(false);
    // Raised last, so listeners find the list complete and the start menus already on.
    EventManager::OnGenerateMenus.Raise();
}

// Does nothing when an event system is already current. Otherwise it makes the one from the
// settings, or a bare object with the component when none is set or it could not be instantiated.
void PlayerMenus::EnsureEventSystem()
{
    Engine::World* world = Engine::World::Current();
    if (!world || Engine::UI::EventSystem::Current())
        return;
    MenuManager* settings = KickStarter::menuManager();
    Engine::Object* made = settings && settings->eventSystem ? world->Instantiate(*settings->eventSystem) : nullptr;
    if (!made) {
        made = world->CreateObject("EventSystem");
        made->AddComponent<Engine::UI::EventSystem>();
    }
    // It serves the menus' canvases, which outlive scenes.
    world->DontDestroyOnLoad(made);
}

void PlayerMenus::RecalculateAll()
{
    for (auto* list : {&menus, &dupSpeechMenus, &customMenus})
        for (auto& m : *list)
            if (m)
                m->Recalculate();
}

// Gives borrowed pointers in drawing order: main list, speech copies, custom menus. They are valid
// while the lists keep those menus, and an empty entry comes out as null, which is why callers
// test each one.
std::vector<Menu*> PlayerMenus::GetMenus(bool includeDuplicatesAndCustom) const
{
    std::vector<Menu*> all;
    for (auto& m : menus)
        all.push_back(m.get());
    if (includeDuplicatesAndCustom) {
        for (auto& m : dupSpeechMenus)
            all.push_back(m.get());
        for (auto& m : customMenus)
            all.push_back(m.get());
    }
    return all;
}

void PlayerMenus::UpdateAllMenus()
{
    const int language = Options::GetLanguage();
    StateHandler* state = KickStarter::stateHandler();

    // 1. A touch keyboard's text goes into the selected box
    if (selectedInputBox && Engine::TouchKeyboard::IsVisible())
        selectedInputBox->SetText(Engine::TouchKeyboard::Text());

    // 2. Screen size changes and requested resizes
    interactionMenuIsOn = false;
    // Worked out before any menu updates, because UpdateElements uses it to refuse hover on other
    // menus, including those that stand earlier in the list.
    for (auto& m : menus)
        if (m && m->appearType == AppearType::OnInteraction && m->IsEnabled())
            interactionMenuIsOn = true;
    if (Engine::Screen::Width() != lastScreenWidth || Engine::Screen::Height() != lastScreenHeight) {
        RecalculateAll();
        lastScreenWidth = Engine::Screen::Width();
        lastScreenHeight = Engine::Screen::Height();
    }
    // Zero means no resize is waiting. A request that sets 1 is counted to 2, 3 and 4 on the next
    // updates, so the layout is redone on the third and not at once.
    if (doResizeMenus > 0 && ++doResizeMenus >= 4) {
        doResizeMenus = 0;
        RecalculateAll();
    }

    // 3. The hotspot label, and a pause that something set the time scale back from
    if (Engine::Time::Now() > 0.0)
        if (PlayerInteraction* interaction = KickStarter::playerInteraction())
            hotspotLabel = interaction->GetLabel(language);
    if (Engine::Time::Now() > 0.0 && state && state->gameState() == GameState::Paused && Engine::Time::TimeScale() > 0.0f)
        if (SceneSettings* scene = KickStarter::sceneSettings())
            scene->PauseGame();

    // 4. This frame's findings start clear
    foundMouseOverMenu = foundMouseOverInteraction = foundMouseOverInventory = foundCanKeyboardControl = false;
    elementIdentifier.clear();
    // Kept because the pointer's menu is cleared next, while the main loop still has to know which
    // menu was under it last frame.
    Menu* overBefore = mouseOverMenu;
    mouseOverMenu = nullptr;
    mouseOverElement = nullptr;

    // 5. The main list
    for (auto& m : std::vector<std::shared_ptr<Menu>>(menus))
        if (m) {
            UpdateMenu(*m, language, false, m->IsEnabled());
            // `menuIdentifier` is kept when the pointer merely leaves a menu. Clearing it when the
            // hovered menu goes off makes its next appearance under the pointer count as a move,
            // so step 8 announces it again.
            if (m->IsOff() && m.get() == overBefore)
                menuIdentifier.clear();
        }

    // 6. Per-line speech copies; finished ones go, wherever they stand in the list
    for (auto& m : std::vector<std::shared_ptr<Menu>>(dupSpeechMenus))
        if (m)
            UpdateMenu(*m, language, false, m->IsEnabled());
    // A pause can turn a copy off although its line is still going, when the menu is not to be
    // shown while paused. Dropping copies then would lose the subtitle for the rest of the line.
    bool paused = state && state->gameState() == GameState::Paused;
    for (auto& m : dupSpeechMenus)
        if (m && m->IsOff() && !paused)
            m->DestroyNativeUI();
    // Uses the same test as the loop above, so each copy that leaves the list has had its canvas
    // destroyed first.
    dupSpeechMenus.erase(std::remove_if(dupSpeechMenus.begin(), dupSpeechMenus.end(),
                                        [&](const std::shared_ptr<Menu>& m) { return !m || (m->IsOff() && !paused); }),
                         dupSpeechMenus.end());

    // 7. Custom menus
    for (auto& m : std::vector<std::shared_ptr<Menu>>(customMenus))
        if (m)
            UpdateMenu(*m, language, false, m->IsEnabled());

    // 8. The findings become public; the pointer's move onto another menu or element is announced
    isMouseOverMenu = foundMouseOverMenu;
    isMouseOverInteractionMenu = foundMouseOverInteraction;
    isMouseOverInventory = foundMouseOverInventory;
    canKeyboardControl = foundCanKeyboardControl;
    // Comparing both identifiers catches a move between two elements of one menu and also a move
    // to another menu where no element is under the pointer. Nothing is raised for leaving all
    // menus, as there is no menu to report.
    if (mouseOverMenu && (elementIdentifier != lastElementIdentifier || menuIdentifier != lastMenuIdentifier))
        EventManager::OnMouseOverMenu.Raise(mouseOverMenu, mouseOverElement, mouseOverElementSlot);
    lastElementIdentifier = elementIdentifier;
    lastMenuIdentifier = menuIdentifier;

    // 9. Positions only
    for (auto& m : std::vector<std::shared_ptr<Menu>>(menus))
        if (m)
            UpdateMenu(*m, language, true, m->IsEnabled());
}

// With `justPosition` it stops after size and position, which is how the last pass of
// UpdateAllMenus uses it. `updateElements` is read by the callers before this call, so a menu that
// its rule turns on here gets its elements updated from the next frame.
void PlayerMenus::UpdateMenu(Menu& menu, int languageNumber, bool justPosition, bool updateElements)
{
    // Main-list menus come through here twice a frame because of the position pass, so this count
    // rises by two for them and by one for copies and custom menus.
    ++menu.updateCount;
    PlayerInput* input = KickStarter::playerInput();
    Engine::Vec2 pointer = input ? input->GetMousePosition() : Engine::Vec2{};
    if (menu.autoSizeEveryFrame && menu.sizeType == Vask_SizeType::Automatic && menu.IsEnabled())
        menu.Recalculate();
    menu.UpdatePosition(pointer, false);
    if (justPosition)
        return;
    menu.HandleTransition();

    StateHandler* stateHandler = KickStarter::stateHandler();
    if (!stateHandler)
        return;
    GameState state = stateHandler->gameState();
    // Keyboard control of menus is possible when at least one menu is on while the game is paused
    // or waits for a dialogue choice.
    if (menu.IsOn() && (state == GameState::Paused || state == GameState::DialogOptions))
        foundCanKeyboardControl = true;
    ActionListManager* lists = KickStarter::actionListManager();
    bool blocked = lists && lists->IsGameplayBlocked(nullptr);
    bool gameplay = stateHandler->IsInGameplay();

    // Each rule states the wanted state anew every frame instead of waiting for a change. A menu
    // switched by hand therefore goes back to its rule's state at the next update, unless it is of
    // a kind whose rule does nothing.
    switch (menu.appearType) {
    case AppearType::Manual:
    case AppearType::OnViewDocument:
        break; // turned on and off only by scripts
    case AppearType::OnInteraction:
        // Turned on through SetInteractionMenus; a pause closes it unless it was opened paused for an item.
        if (state == GameState::Paused && menu.IsEnabled() && !(menu.gameStateWhenTurnedOn == GameState::Paused && menu.forItem))
            menu.ForceOff(false);
        break;
    case AppearType::MouseOver: {
        bool inside = !menu.isLocked && menu.IsPointInside(pointer) && !(input && input->GetDragState() == DragState::Moveable);
        // A menu with `pauseWhenEnabled` may also be on in the Paused state; otherwise the pause
        // that belongs to it would close it again. Dragging a moveable object across the menu does
        // not count as pointing at it.
        if (inside && (gameplay || (menu.pauseWhenEnabled && state == GameState::Paused)))
            menu.TurnOn(true);
        else if (!menu.pauseWhenEnabled && state == GameState::Paused)
            menu.ForceOff(false);
        else
            menu.TurnOff(true);
        break;
    }
    case AppearType::OnHotspot:
        // The label was refreshed in step 3, before the menus, so the menu follows the hotspot of
        // this same frame. A cutscene takes it away with ForceOff instead of the TurnOff used when
        // the label is merely empty.
        if (!hotspotLabel.empty() && !menu.isLocked && state != GameState::Cutscene)
            menu.TurnOn(true);
        else if (state == GameState::Cutscene)
            menu.ForceOff(false);
        else
            menu.TurnOff(true);
        break;
    case AppearType::OnContainer:
        // A blocking menu is accepted while paused for as long as the container stays active, so
        // its own pause does not turn it off.
        if (input && input->activeContainer.Get() && !menu.isLocked && (gameplay || (state == GameState::Paused && menu.IsBlocking())))
            menu.TurnOn(true);
        else
            menu.TurnOff(true);
        break;
    case AppearType::WhileInventorySelected: {
        RuntimeInventory* inventory = KickStarter::runtimeInventory();
        if (inventory && inventory->SelectedItem())
            menu.TurnOn(true);
        else
            menu.TurnOff(true);
        break;
    }
    case AppearType::WhenSpeechPlays: {
        // Per-line copies show their own line; a template shows none itself; others show the newest line.
        if (menu.GetsDuplicated() && !menu.isDuplicate)
            break;
        Dialog* dialog = KickStarter::dialog();
        std::shared_ptr<Speech> line = menu.isDuplicate ? menu.speech : (dialog ? dialog->GetLatestSpeech() : nullptr);
        // A finished line counts as no line, which leads to the TurnOff below and then, for a
        // copy, to its removal from the list.
        if (line && !line->isAlive)
            line = nullptr;
        // A pause does not turn a speech menu on: one with `showWhenPaused` just keeps the state
        // it had, and the others go off until play resumes.
        if (state == GameState::Paused) {
            if (!menu.showWhenPaused)
                menu.TurnOff(true);
        } else if (line && line->MenuCanShow(&menu) && SubtitlesWanted(menu)) {
            menu.TurnOn(true);
        } else {
            menu.TurnOff(true);
        }
        break;
    }
    case AppearType::DuringConversation:
        // Needs both an active conversation and the state in which options are offered, so the
        // menu goes while the chosen option's lines are playing in another state.
        if (input && input->IsInConversation(false) && state == GameState::DialogOptions)
            menu.TurnOn(true);
        else if (state == GameState::Paused)
            menu.ForceOff(false);
        else
            menu.TurnOff(true);
        break;
    case AppearType::OnInputKey:
        // The key toggles the menu. During a pause another menu is likely to be open, so opening
        // goes through CrossFade, which sends the others off first and refuses a locked menu.
        if (input && !menu.toggleKey.empty() && input->InputGetButtonDown(menu.toggleKey)) {
            if (menu.IsEnabled())
                menu.TurnOff(true);
            else if (state == GameState::Paused)
                CrossFade(&menu);
            else
                menu.TurnOn(true);
        }
        break;
    case AppearType::DuringGameplay:
        // When neither condition holds, the menu keeps the state it has. In the short time when
        // play has stopped but nothing blocks it yet, for instance, the menu does not flicker.
        if (gameplay && !menu.isLocked)
            menu.TurnOn(true);
        else if (state == GameState::Paused || state == GameState::DialogOptions || blocked)
            menu.TurnOff(true);
        break;
    case AppearType::WhileLoading: {
        SceneChanger* changer = KickStarter::sceneChanger();
        if (changer && changer->IsLoading())
            menu.TurnOn(true);
        else
            menu.TurnOff(true);
        break;
    }
    case AppearType::DuringCutscene:
        // Leaving the cutscene state is not enough to close the menu: it also stays while an
        // action list still blocks gameplay, so it survives short gaps between the parts of a
        // scene.
        if (state == GameState::Cutscene && !menu.isLocked)
            menu.TurnOn(true);
        else if (state == GameState::Paused || !blocked)
            menu.TurnOff(true);
        break;
    case AppearType::ExceptWhenPaused:
        if (state != GameState::Paused && !menu.isLocked)
            menu.TurnOn(true);
        else if (state == GameState::Paused)
            menu.TurnOff(true);
        break;
    case AppearType::DuringGameplayAndConversations:
        // Conversations count here as well as normal play, so the menu does not vanish each time
        // options are offered.
        if (!menu.isLocked && (state == GameState::Normal || state == GameState::DialogOptions))
            menu.TurnOn(true);
        else if (state == GameState::Paused || blocked)
            menu.TurnOff(true);
        break;
    }

    // Pointer over a menu that takes clicks
    if ((menu.IsOn() || menu.IsVisible()) && !menu.isLocked && menu.IsClickable() && menu.IsPointInside(pointer)) {
        foundMouseOverMenu = true;
        if (menu.appearType == AppearType::OnInteraction)
            foundMouseOverInteraction = true;
    }
    // By default a menu that fades out keeps its last content, so labels do not change or empty
    // while it is still seen. `updateWhenFadeOut` lifts this.
    if (updateElements && !(menu.IsFadingOut() && !menu.updateWhenFadeOut))
        UpdateElements(menu, languageNumber);
}

// Prepares each visible element for display and finds the slot under the pointer. Where menus or
// slots overlap, the one handled last wins, which agrees with DrawMenus, where later menus lie on
// top.
void PlayerMenus::UpdateElements(Menu& menu, int languageNumber)
{
    PlayerInput* input = KickStarter::playerInput();
    StateHandler* stateHandler = KickStarter::stateHandler();
    Engine::Vec2 pointer = input ? input->GetMousePosition() : Engine::Vec2{};
    bool inside = menu.IsPointInside(pointer);
    if (inside && menu.IsClickable()) {
        mouseOverMenu = &menu;
        menuIdentifier = menu.idString;
    }
    // During a cutscene, elements are shown as inactive unless their menu may be clicked then.
    bool isActive = !(stateHandler && stateHandler->gameState() == GameState::Cutscene) || menu.CanClickInCutscenes();
    for (auto& holder : menu.elements) {
        MenuElement* e = holder.get();
        if (!e)
            continue;
        // Engine-UI controls follow their element's visibility.
        if (menu.IsNativeUI())
            e->SyncUIVisibility();
        if (!e->IsVisible())
            continue;
        // Cleared before the search below, so an element the pointer has left is not drawn as
        // hovered.
        e->hoverSlot = -1;
        // The slot count is asked for on each turn, because PreDisplay can change what an element
        // shows.
        for (int slot = 0; slot < e->GetNumSlots(); ++slot)
            e->PreDisplay(slot, languageNumber, isActive);
        // An alternative input button clicks the element like a tap.
        if (menu.IsVisible() && !e->alternativeInputButton.empty() && input && input->InputGetButtonDown(e->alternativeInputButton))
            for (int slot = 0; slot < e->GetNumSlots(); ++slot)
                CheckClick(&menu, e, slot, MouseState::SingleClick);
        // Engine-UI menus are hit by their controls' own rectangles, not by the menu's.
        const bool canHover = (inside || menu.IsNativeUI()) && menu.IsClickable() &&
                              !(interactionMenuIsOn && menu.appearType != AppearType::OnInteraction);
        // `canHover` is false for all other menus while an interaction menu is on, so nothing
        // behind it lights up or sounds.
        for (int slot = 0; canHover && slot < e->GetNumSlots(); ++slot) {
            if (!menu.IsSlotUnder(*e, slot, pointer))
                continue;
            // The test near the top of this method used the menu's own rectangle, which does not
            // speak for a canvas, so the menu under the pointer is recorded here from the control
            // that was hit.
            if (menu.IsNativeUI()) {
                mouseOverMenu = &menu;
                menuIdentifier = menu.idString;
            }
            e->hoverSlot = slot;
            // Joins menu, element and slot into one name for the exact place: "a", "b" and slot 0
            // give "ab0". Speech copies have their own `idString`, so the same slot in two copies
            // has two keys.
            std::string key = menu.idString + e->idString + std::to_string(slot);
            if (key != lastHoverKey)
                MenuElement::PlaySound(e->hoverSound);
            // Not cleared when the pointer leaves, so the hover sound plays on reaching a
            // different slot and not on coming back to the same one.
            lastHoverKey = key;
            elementIdentifier = key;
            mouseOverElement = e;
            mouseOverElementSlot = slot;
            if (dynamic_cast<MenuInventoryBox*>(e))
                foundMouseOverInventory = true;
        }
        // A UI control under the pointer takes the element's highlight colour and gets its own back on leaving; a
        // finger that rests on the screen after a tap is no pointer, so on touch screens only a held finger lights.
        // Conversation options keep the colours that mark them as chosen.
        if (menu.IsNativeUI() && !e->IsDialogueList()) {
            SettingsManager* settings = KickStarter::settingsManager();
            const bool touch = settings && settings->inputMethod == InputMethod::TouchScreen;
            const int lit = !touch || (input && input->GetMouseState() == MouseState::HeldDown) ? e->hoverSlot : -1;
            // Remembers which slot of each element is lit, so colours are written when that
            // changes and not every frame. An element with no entry counts as -1, nothing lit.
            auto it = litUISlots.find(e);
            const int before = it == litUISlots.end() ? -1 : it->second;
            if (lit != before) {
                // `before` and `lit` can both be -1, for which there is no control, so the result
                // of GetUISlot is tested each time. The old slot is restored first, then the new
                // one is coloured.
                if (UISlot* left = e->GetUISlot(before))
                    left->RestoreColour();
                if (UISlot* entered = e->GetUISlot(lit))
                    entered->SetColour(e->fontHighlightColor);
                litUISlots[e] = lit;
            }
        }
    }
}

// Depth and colour of the Gui are shared by everything that draws, so both are read first and put
// back after use; without this, later drawing would inherit the menus' depth or the faded colour.
void PlayerMenus::DrawMenus()
{
    MenuManager* settings = KickStarter::menuManager();
    int depth = Engine::Gui::GetDepth();
    Engine::Color colour = Engine::Gui::GetColor();
    if (settings)
        Engine::Gui::SetDepth(settings->globalDepth);
    // 1. The pause background eases towards shown while a blocking menu is on
    if (pauseTexture) {
        bool blocking = ArePauseMenusOn(nullptr);
        // Moves a tenth per draw, so a full fade takes about ten draws whatever their length in
        // seconds. The limits keep alpha within 0 and 1 and absorb rounding.
        pauseAlpha = blocking ? std::min(1.0f, pauseAlpha + 0.1f) : std::max(0.0f, pauseAlpha - 0.1f);
        if (pauseAlpha > 0.0f) {
            Engine::Color faded = colour;
            faded.a = pauseAlpha;
            Engine::Gui::SetColor(faded);
            Engine::Gui::DrawTexture(Engine::Rect(0.0f, 0.0f, static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())),
                                     pauseTexture.get());
            Engine::Gui::SetColor(colour);
        }
    }
    // 2. Own menus in list order, later ones on top
    for (auto* list : {&menus, &dupSpeechMenus, &customMenus})
        for (auto& m : *list)
            if (m && m->IsEnabled())
                m->DrawMenu();
    // 3. Key presses go to the selected input box
    if (selectedInputBox) {
        Engine::InputSystem* inputSystem = Engine::InputSystem::Current();
        if (inputSystem) {
            // Typed text, Backspace and Return are handled in this order, so characters that
            // arrive in the same frame as Return still reach the box before it is deselected.
            std::string typed = Engine::Input::InputString();
            if (!typed.empty())
                selectedInputBox->CheckForInput(typed);
            if (Engine::Input::GetKeyDown(Engine::KeyCode::Backspace))
                selectedInputBox->Backspace();
            if (Engine::Input::GetKeyDown(Engine::KeyCode::Return))
                selectedInputBox->Deselect();
        }
    }
    Engine::Gui::SetDepth(depth);
}

// Draws the loading menus alone, with no pause background and no key handling, unlike DrawMenus.
void PlayerMenus::DrawLoadingMenus()
{
    for (auto& m : menus)
        if (m && m->appearType == AppearType::WhileLoading && m->IsEnabled())
            m->DrawMenu();
}

void PlayerMenus::DrawDebugWindow()
{
    ActionListManager* lists = KickStarter::actionListManager();
    std::vector<std::string> lines{"Storyloom: running action lists"};
    if (lists)
        for (auto& entry : lists->activeLists) {
            if (!entry || !entry->IsRunning())
                continue;
            // An entry is named after its asset if it has one, else after the object that holds
            // its list. If that object is gone, the entry adds no line.
            if (entry->actionListAsset)
                lines.push_back("- " + entry->actionListAsset->name + " (asset)");
            else if (ActionList* list = entry->actionList.Get())
                lines.push_back("- " + list->GetObject().name);
        }
    // One line means that just the heading is there, so the window says that nothing runs instead
    // of looking broken.
    if (lines.size() == 1)
        lines.push_back("(none)");
    Engine::GuiStyle style = Engine::Gui::DefaultStyle();
    style.fontSize = 12;
    float lineHeight = 16.0f;
    // The height follows the number of lines: a heading and two lists give 16 * 3 + 8 = 56 pixels,
    // where the 8 is a margin of 4 above and below.
    Engine::Rect box(8.0f, 8.0f, 260.0f, lineHeight * static_cast<float>(lines.size()) + 8.0f);
    Engine::Gui::DrawRect(box, Engine::Color{0, 0, 0, 0.6f});
    for (size_t i = 0; i < lines.size(); ++i)
        Engine::Gui::Label(Engine::Rect(box.x + 4.0f, box.y + 4.0f + lineHeight * static_cast<float>(i), box.width - 8.0f, lineHeight), lines[i], style);
}

void PlayerMenus::CheckForInput()
{
    // The first frame reads no clicks (engine time is still 0).
    if (Engine::Time::Now() <= 0.0)
        return;
    // Cleared once the pointer is back to no press at all, so the mark set by CheckClick lasts
    // from the press through its release.
    if (PlayerInput* input = KickStarter::playerInput(); input && input->GetMouseState() == MouseState::Normal)
        pressClicked = false;
    // Goes from the topmost menu down, the reverse of the drawing order, so the menu the player
    // sees gets the click. Speech copies are left out and take no clicks here.
    for (auto* list : {&customMenus, &menus}) {
        // A reversed copy is walked because a click can turn menus on, register them or rebuild
        // the list.
        std::vector<std::shared_ptr<Menu>> order(list->rbegin(), list->rend());
        for (auto& m : order)
            if (m && m->IsEnabled() && !m->ignoreMouseClicks)
                CheckClicks(*m);
    }
}

void PlayerMenus::CheckClicks(Menu& menu)
{
    // A menu in the middle of its transition takes no clicks, so one that is closing cannot be
    // used a second time.
    if (menu.HasTransition() && menu.IsFading())
        return;
    // Engine-UI menus take clicks from their controls.
    if (menu.IsNativeUI())
        return;
    PlayerInput* input = KickStarter::playerInput();
    if (!input)
        return;
    Engine::Vec2 pointer = input->GetMousePosition();
    // The visible elements are copied first, because a click or a drag step can show or hide
    // elements and so change the list being walked.
    for (MenuElement* e : std::vector<MenuElement*>(menu.visibleElements)) {
        for (int slot = 0; slot < e->GetNumSlots(); ++slot) {
            if (!menu.IsSlotUnder(*e, slot, pointer))
                continue;
            MouseState state = input->GetMouseState();
            // Dragging a menu is not counted as a drag here, so the handle being pulled keeps its
            // input. Any other drag stops its release from clicking an element it happens to end
            // on.
            bool dragging = input->GetDragState() != DragState::None && input->GetDragState() != DragState::Menu;
            if ((state == MouseState::SingleClick || state == MouseState::DoubleClick || state == MouseState::LetGo || state == MouseState::RightClick) &&
                !dragging) {
                CheckClick(&menu, e, slot, state);
                // One click serves one slot: the first hit in element order takes it and the rest
                // of the menu is not looked at.
                return;
            }
            // Held presses do not end the search, so they go to each slot under the pointer. A
            // MenuDrag handle is moved this way, a little each frame.
            if (state == MouseState::HeldDown && menu.IsClickable())
                e->ProcessContinuousClick(&menu, state);
        }
    }
}

// Every click found by the pointer search or by an alternative button passes through here. Tests
// that refuse a click come after the input reset, so even a refused click does not reach the
// world.
void PlayerMenus::CheckClick(Menu* menu, MenuElement* element, int slot, MouseState mouseState)
{
    if (!menu || !element)
        return;
    // The click is used up here, so menus further down and the world below never see it.
    PlayerInput* input = KickStarter::playerInput();
    if (input) {
        input->ResetClick();
        input->ResetMouseClick();
    }
    // A touch that already clicked when it went down does not click again when it lifts after a long press.
    if (mouseState == MouseState::LetGo && pressClicked)
        return;
    // Marks the press as used, so lifting the finger later is refused by the test above.
    // CheckForInput clears the mark when the press is over.
    if (mouseState == MouseState::SingleClick || mouseState == MouseState::DoubleClick)
        pressClicked = true;
    // A release acts as a click just on touch screens, with no item selected, and not on inventory
    // boxes or crafting slots. With a selected item, a release would otherwise be taken as a
    // second use of the slot it ends on.
    if (mouseState == MouseState::LetGo) {
        SettingsManager* settings = KickStarter::settingsManager();
        RuntimeInventory* inventory = KickStarter::runtimeInventory();
        bool itemSelected = inventory && inventory->SelectedItem();
        bool touch = settings && settings->inputMethod == InputMethod::TouchScreen;
        bool boxKind = dynamic_cast<MenuInventoryBox*>(element) || dynamic_cast<MenuCrafting*>(element);
        if (!(touch && !itemSelected && !boxKind))
            return;
    }
    element->ProcessClick(menu, slot, mouseState);
    // The click may have changed what is carried, so inventory boxes in every main and custom menu
    // are sized again, not just those in the clicked menu.
    for (auto* list : {&menus, &customMenus})
        for (auto& m : *list)
            if (m)
                for (auto& e : m->elements)
                    if (auto* box = dynamic_cast<MenuInventoryBox*>(e.get()))
                        box->RecalculateSize();
}

// Scrolls every inventory box in main and custom menus back to its start. An old offset could
// point past the end once the carried items are replaced, as they are on loading.
void PlayerMenus::ResetInventoryBoxes()
{
    for (auto* list : {&menus, &customMenus})
        for (auto& m : *list)
            if (m)
                for (auto& e : m->elements)
                    if (auto* box = dynamic_cast<MenuInventoryBox*>(e.get()))
                        box->offset = 0;
}

void PlayerMenus::OnTurnOffMenu(Menu* menu)
{
    if (!menu || !selectedInputBox)
        return;
    // Without this, DrawMenus would keep sending key presses to a box in a menu that is no longer
    // on.
    for (auto& e : menu->elements)
        if (e.get() == selectedInputBox)
            selectedInputBox->Deselect();
}

void PlayerMenus::PreScreenshotBackup()
{
    // Speech copies and custom menus are included, and the same holds in PostScreenshotBackup, so
    // both calls reach the same set of menus while the lists stay unchanged.
    for (Menu* m : GetMenus(true))
        if (m)
            m->PreScreenshotBackup();
}

void PlayerMenus::PostScreenshotBackup()
{
    for (Menu* m : GetMenus(true))
        if (m)
            m->PostScreenshotBackup();
}

void PlayerMenus::AfterSceneChange()
{
    for (Menu* m : GetMenus(true))
        if (m)
            m->AfterSceneChange();
}

// Makes a copy of each template that accepts this line, so several lines can be on screen at once.
// The templates stay off themselves, as their rule in UpdateMenu leaves them alone.
void PlayerMenus::AssignSpeechToMenu(const std::shared_ptr<Speech>& speech)
{
    if (!speech)
        return;
    for (auto& m : std::vector<std::shared_ptr<Menu>>(menus)) {
        if (!m || !m->GetsDuplicated() || !speech->MenuCanShow(m.get()) || !SubtitlesWanted(*m))
            continue;
        auto copy = std::make_shared<Menu>();
        copy->DuplicateInGame(*m);
        // Makes the speech rule follow the copy's own line; without the mark the copy would be
        // passed over as a template and stay on after its line ended.
        copy->isDuplicate = true;
        // The counter keeps rising and gives each copy its own name: with the counter at 4, a
        // template "a" yields "a_5". Hover keys rely on these names being different.
        copy->idString = m->idString + "_" + std::to_string(++duplicateCount);
        dupSpeechMenus.push_back(copy);
        // The line is set before the canvas is loaded and the size worked out, so both steps
        // already have the text and speaker to work with.
        copy->SetSpeech(speech);
        if (copy->IsNativeUI())
            copy->LoadNativeUI();
        copy->Recalculate();
        copy->TurnOn(true);
    }
}

void PlayerMenus::RemoveSpeechFromMenu(const Speech* speech)
{
    for (auto& m : dupSpeechMenus)
        if (m && speech && m->speech.get() == speech) {
            // With its line gone, the copy's rule also wants it off. It stays in the list until it
            // has finished turning off, and UpdateAllMenus then removes it.
            m->SetSpeech(nullptr);
            m->TurnOff(true);
        }
}

std::vector<Menu*> PlayerMenus::GetMenusAssignedToSpeech(const Speech* speech) const
{
    std::vector<Menu*> found;
    // A null line must be turned away here: compared below, it would match every menu that has no
    // line.
    if (!speech)
        return found;
    for (auto* list : {&menus, &dupSpeechMenus})
        for (auto& m : *list)
            if (m && m->speech.get() == speech)
                found.push_back(m.get());
    return found;
}

void PlayerMenus::ForceOffSubtitles(SpeechMenuLimit limit)
{
    for (auto* list : {&menus, &dupSpeechMenus, &customMenus})
        for (auto& m : std::vector<std::shared_ptr<Menu>>(*list)) {
            if (!m || m->appearType != AppearType::WhenSpeechPlays || !m->IsEnabled())
                continue;
            // A menu with no line is closed whatever the limit. Otherwise its line decides: with
            // BackgroundOnly, a menu showing a blocking line stays while one showing a background
            // line goes.
            bool passes = !m->speech || limit == SpeechMenuLimit::All ||
                          (limit == SpeechMenuLimit::BlockingOnly && !m->speech->isBackground) ||
                          (limit == SpeechMenuLimit::BackgroundOnly && m->speech->isBackground);
            if (passes)
                m->ForceOff(false);
        }
}

void PlayerMenus::SetInteractionMenus(bool turnOn, Hotspot* hotspot, InvItem* item)
{
    for (auto& m : std::vector<std::shared_ptr<Menu>>(menus)) {
        if (!m || m->appearType != AppearType::OnInteraction)
            continue;
        if (turnOn) {
            // The hotspot and item are set before the menu turns on, so its icons already know
            // what they are for when they first appear.
            m->SetHotspot(hotspot, item);
            m->TurnOn(true);
        } else {
            m->TurnOff(true);
        }
    }
    // Raised once after all interaction menus have been told to turn on, not once per menu.
    // Turning them off raises nothing here.
    if (turnOn)
        EventManager::OnEnableInteractionMenus.Raise(hotspot, item);
}

// The menu itself, the player's option or the reading aids can each demand subtitles. Failing
// these, the speech settings can force them for lines without audio, so an unvoiced line can still
// be read.
bool PlayerMenus::SubtitlesWanted(const Menu& menu) const
{
    if (menu.forceSubtitles || Options::AreSubtitlesOn() || ReadingAids::AlwaysShowSubtitles())
        return true;
    SpeechManager* speech = KickStarter::speechManager();
    Dialog* dialog = KickStarter::dialog();
    return speech && speech->forceSubtitles && !(dialog && dialog->FoundAudio());
}

// Looks at the main list, so a blocking custom menu or speech copy does not count. A menu can pass
// itself as `exclude` to ask whether some other menu still holds the pause.
bool PlayerMenus::ArePauseMenusOn(const Menu* exclude) const
{
    for (auto& m : menus)
        if (m && m.get() != exclude && m->IsEnabled() && m->IsBlocking())
            return true;
    return false;
}

void PlayerMenus::ForceOffAllMenus(bool onlyPausing)
{
    for (auto& m : std::vector<std::shared_ptr<Menu>>(menus))
        if (m && m->IsEnabled() && (!onlyPausing || m->IsBlocking()))
            m->ForceOff(true);
}

// Returns the first menu in list order whose title matches once tokens in `name` are replaced. The
// titles are compared as they stand, so where two are equal the later menu is not reached by name.
Menu* PlayerMenus::GetMenuWithName(const std::string& name) const
{
    if (!built) {
        MenuManager* settings = KickStarter::menuManager();
        // The error is logged just when there are authored menus that could have been found later.
        // With none, the lookup returns null quietly.
        if (settings && !settings->menus.empty())
            VaskDebug::LogError("A custom script is calling 'PlayerMenus.GetMenuWithName ()' before the Menus have been initialised - "
                                "consider adjusting your script's Script Execution Order.");
        return nullptr;
    }
    std::string title = Tokens::ConvertTokens(name);
    for (auto& m : menus)
        if (m && m->title == title)
            return m.get();
    return nullptr;
}

MenuElement* PlayerMenus::GetElementWithName(const std::string& menuName, const std::string& elementName) const
{
    Menu* menu = GetMenuWithName(menuName);
    return menu ? menu->GetElementWithName(Tokens::ConvertTokens(elementName)) : nullptr;
}

// Opens a menu in place of the ones that are on. Menus that can fade are told to, and the new one
// waits for them; if none is left fading it opens at once. A menu that is already on is left
// alone.
void PlayerMenus::CrossFade(Menu* menu)
{
    if (!menu)
        return;
    if (menu->isLocked) {
        VaskDebug::Log("Cannot crossfade to menu " + menu->title + " as it is locked.");
        return;
    }
    if (menu->IsEnabled())
        return;
    crossFadeFrom = nullptr;
    PlayerInput* input = KickStarter::playerInput();
    for (auto& m : std::vector<std::shared_ptr<Menu>>(menus)) {
        if (!m || m.get() == menu || !m->IsEnabled())
            continue;
        // A menu that cannot be seen or has no transition gives nothing to wait for, so it goes
        // off at once. Hotspot labels are treated the same way, so they do not delay the new menu.
        if (!m->IsVisible() || m->appearType == AppearType::OnHotspot || m->fadeSpeed <= 0.0f || !m->HasTransition()) {
            m->ForceOff(false);
        } else if (m->appearType == AppearType::DuringConversation && input && input->IsInConversation(false)) {
            VaskDebug::LogWarning("Cannot turn off Menu '" + m->title + "' as a Conversation is currently active.");
        } else {
            m->TurnOff(true);
            // When several menus fade, the last one in the list is remembered, and the new menu
            // opens when that one reports to CheckCrossfade.
            crossFadeFrom = m.get();
        }
    }
    bool anyFadingOut = false;
    for (auto& m : menus)
        if (m && m->IsFadingOut())
            anyFadingOut = true;
    if (!anyFadingOut) {
        crossFadeTo = nullptr;
        menu->TurnOn(true);
    } else {
        // The opening is merely noted; the new menu stays off until CheckCrossfade is called for
        // the remembered menu.
        crossFadeTo = menu;
    }
}

// Finishes a waiting cross-fade. Calls for menus other than the remembered one are ignored, so it
// may be called for any menu that ends its fade.
void PlayerMenus::CheckCrossfade(Menu* menu)
{
    if (!menu || menu != crossFadeFrom || !crossFadeTo)
        return;
    Menu* target = crossFadeTo;
    // Both fields are cleared before the menus are switched, so a call that comes back here from
    // ForceOff or TurnOn finds nothing waiting and does not open the target twice.
    crossFadeFrom = nullptr;
    crossFadeTo = nullptr;
    menu->ForceOff(false);
    target->TurnOn(true);
}

bool PlayerMenus::IsSavingLocked(const Action* action) const
{
    StateHandler* state = KickStarter::stateHandler();
    PlayerInput* input = KickStarter::playerInput();
    SettingsManager* settings = KickStarter::settingsManager();
    ActionListManager* lists = KickStarter::actionListManager();
    if (state) {
        // Saving stops while options are offered, unless the settings let play go on during
        // conversations.
        if (state->gameState() == GameState::DialogOptions && !(settings && settings->allowGameplayDuringConversations))
            return true;
        // A pause opened over a conversation replaces the options state, so the conversation has
        // to be asked for separately or saving would open up in the pause menu.
        if (state->gameState() == GameState::Paused && input && input->IsInConversation(false))
            return true;
    }
    if (lists && lists->IsGameplayBlocked(action))
        return true;
    // Scripts' own lock comes last; it adds to the checks above and cannot lift them.
    return lockSave;
}

// Goes straight to the element, past the release and touch tests of CheckClick. It does not ask
// whether the menu is on, locked or visible, and the slot must be one the element can handle.
// Tokens are replaced in the menu's name but not in the element's.
void PlayerMenus::SimulateClick(const std::string& menuName, const std::string& elementName, int slot)
{
    Menu* menu = GetMenuWithName(menuName);
    MenuElement* element = menu ? menu->GetElementWithName(elementName) : nullptr;
    if (!menu || !element)
        return;
    if (PlayerInput* input = KickStarter::playerInput())
        input->ResetClick();
    element->ProcessClick(menu, slot, MouseState::SingleClick);
}

void PlayerMenus::RegisterCustomMenu(const std::shared_ptr<Menu>& menu, bool)
{
    // A menu registered twice would be updated and drawn twice a frame, so a repeat is ignored, as
    // is null.
    if (menu && std::find(customMenus.begin(), customMenus.end(), menu) == customMenus.end())
        customMenus.push_back(menu);
}

void PlayerMenus::UnregisterCustomMenu(const Menu* menu, bool showError)
{
    auto it = std::find_if(customMenus.begin(), customMenus.end(), [&](auto& m) { return m.get() == menu; });
    // Just takes the menu out of the list; its canvas is left as it is, for whoever still holds
    // the menu.
    if (it != customMenus.end())
        customMenus.erase(it);
    else if (showError && menu)
        VaskDebug::LogWarning("Cannot unregister menu '" + menu->title + "' as it was not registered.");
}

// Writes menu states as text keyed by ID, so they are matched by ID and not by position on
// loading. Locks and visibility look like "3:True|4:False"; elements look like
// "3:1=True+2=False|4:7=True". LoadMainData must read the same separators.
void PlayerMenus::SaveMainData(MainData& mainData) const
{
    std::string locks, visibility, elements;
    for (auto& m : menus) {
        if (!m)
            continue;
        locks += (locks.empty() ? "" : "|") + std::to_string(m->id) + ":" + Flag(m->isLocked);
        // Other kinds are left out because their rules in UpdateMenu decide anew each frame
        // whether they are on.
        if (m->IsManualControlled())
            visibility += (visibility.empty() ? "" : "|") + std::to_string(m->id) + ":" + Flag(m->IsEnabled());
        if (!m->elements.empty()) {
            std::string entry = std::to_string(m->id) + ":";
            // The entry already begins with the menu's ID, so an empty-string test cannot tell
            // whether a '+' is needed. This flag does it, and null elements do not use it up.
            bool first = true;
            for (auto& e : m->elements) {
                if (!e)
                    continue;
                entry += (first ? "" : "+") + std::to_string(e->ID) + "=" + Flag(e->IsVisible());
                first = false;
            }
            elements += (elements.empty() ? "" : "|") + entry;
        }
    }
    mainData.menuLockData = locks;
    mainData.menuVisibilityData = visibility;
    mainData.menuElementVisibilityData = elements;
    mainData.menuJournalData = CreateMenuJournalData();
}

std::string PlayerMenus::CreateMenuJournalData() const
{
    // Pages are kept by their line IDs; a page without one cannot be found again and is left out.
    std::string data;
    for (auto& m : menus) {
        if (!m)
            continue;
        for (auto& e : m->elements) {
            auto* journal = dynamic_cast<MenuJournal*>(e.get());
            if (!journal)
                continue;
            std::string ids;
            for (const JournalPage& page : journal->pages)
                if (page.lineID >= 0)
                    ids += (ids.empty() ? "" : "~") + std::to_string(page.lineID);
            // A journal with no pages to keep is still written, as "3:5::0". Split keeps the empty
            // third part, so the reader still counts four and empties the journal.
            data += (data.empty() ? "" : "|") + std::to_string(m->id) + ":" + std::to_string(journal->ID) + ":" + ids + ":" +
                    std::to_string(journal->showPage);
        }
    }
    return data;
}

// Rebuilds the pages of each journal named in the data. Journals that are not named keep their
// pages, and an entry that cannot be read is skipped with a warning while the rest still load.
void PlayerMenus::ApplyMenuJournalData(const std::string& data)
{
    SpeechManager* speech = KickStarter::speechManager();
    for (auto& entry : Split(data, '|')) {
        const std::vector<std::string> parts = Split(entry, ':');
        int menuID = 0, elementID = 0, page = 0;
        MenuJournal* journal = nullptr;
        // Every condition has to hold before the search starts. An ID that belongs to another kind
        // of element fails the cast and leaves `journal` null, so it is reported like a damaged
        // entry.
        if (parts.size() == 4 && ParseInt(parts[0], menuID) && ParseInt(parts[1], elementID) && ParseInt(parts[3], page))
            for (auto& m : menus)
                if (m && m->id == menuID)
                    for (auto& e : m->elements)
                        if (e && e->ID == elementID)
                            journal = dynamic_cast<MenuJournal*>(e.get());
        if (!journal) {
            VaskDebug::LogWarning("Skipped unreadable journal save entry '" + entry + "'.");
            continue;
        }
        // A page's text is the journal's own page with that line ID, else the authored journal's, else the speech
        // settings' line.
        std::vector<JournalPage> known = journal->pages;
        // The authored pages go behind the journal's own, and the search below takes the first
        // match, so a text present in both comes from the running journal.
        if (MenuManager* authored = KickStarter::menuManager())
            for (auto& m : authored->menus)
                if (m && m->id == menuID)
                    for (auto& e : m->elements)
                        if (auto* original = dynamic_cast<MenuJournal*>(e.get()); original && original->ID == elementID)
                            known.insert(known.end(), original->pages.begin(), original->pages.end());
        std::vector<JournalPage> pages;
        for (auto& idText : Split(parts[2], '~')) {
            int lineID = -1;
            if (!ParseInt(idText, lineID))
                continue;
            JournalPage restored;
            restored.lineID = lineID;
            auto found = std::find_if(known.begin(), known.end(), [&](const JournalPage& p) { return p.lineID == lineID; });
            if (found != known.end())
                restored.text = found->text;
            else if (const SpeechLine* line = speech ? speech->GetLine(lineID) : nullptr)
                restored.text = line->text;
            else {
                VaskDebug::LogWarning("The journal '" + journal->title + "' lost a saved page: no text has line ID " + idText + ".");
                // A lost page is dropped, not kept blank, so the pages after it move up and the
                // saved page number may then lie too high.
                continue;
            }
            pages.push_back(restored);
        }
        journal->pages = std::move(pages);
        // Keeps the open page inside what was restored: saved index 4 with two pages left becomes
        // 1. No pages is handled apart, since the upper limit would be -1 and std::clamp needs it
        // not to lie below the lower one.
        journal->showPage = journal->pages.empty() ? 0 : std::clamp(page, 0, static_cast<int>(journal->pages.size()) - 1);
    }
}

// Puts saved states back onto the menus that exist now. Bad or unknown entries are skipped with a
// warning, and menus missing from the strings keep their state, except those that leave on
// loading.
void PlayerMenus::LoadMainData(const MainData& mainData)
{
    auto findMenu = [&](int id) -> Menu* {
        for (auto& m : menus)
            if (m && m->id == id)
                return m.get();
        return nullptr;
    };
    // Reads "ID:flag" lists such as "3:True|4:False" for both locks and visibility. `apply` runs
    // just when the colon, the number, the word and the menu are all found; the menu is looked up
    // last, once its ID is known to be good.
    auto pairs = [&](const std::string& data, auto apply) {
        for (auto& entry : Split(data, '|')) {
            auto colon = entry.find(':');
            int id = 0;
            bool flag = false;
            Menu* menu = nullptr;
            if (colon == std::string::npos || !ParseInt(entry.substr(0, colon), id) || !ParseFlag(entry.substr(colon + 1), flag) ||
                !(menu = findMenu(id))) {
                VaskDebug::LogWarning("Skipped unreadable menu save entry '" + entry + "'.");
                continue;
            }
            apply(*menu, flag);
        }
    };
    ResetInventoryBoxes();
    // Locks come before visibility, so a menu that is turned on below already carries its saved
    // lock.
    pairs(mainData.menuLockData, [](Menu& m, bool locked) { m.isLocked = locked; });
    pairs(mainData.menuVisibilityData, [](Menu& m, bool on) {
        // A kind may have changed since the save was written; a menu that now follows a rule
        // ignores the saved flag.
        if (!m.IsManualControlled())
            return;
        // A menu with a saves list is often the one the load was started from, so it is closed
        // whatever was saved. Its turn-off actions do not run, and the warning tells the scene's
        // maker where to put them instead.
        if (m.HasSavesList()) {
            if (m.IsEnabled() && m.actionListOnTurnOff)
                VaskDebug::LogWarning("The '" + m.title + "' menu's 'ActionList On Turn Off' (" + m.actionListOnTurnOff->name +
                                      ") was not run because the menu was turned off as a result of loading.  The SavesList element's "
                                      "'ActionList after loading' can be used to run the same Actions instead.");
            m.ForceOff(true);
        } else if (on) {
            m.TurnOn(false);
        } else {
            m.TurnOff(false);
        }
    });
    // Menus holding a saves list leave even when saved on, or when not in the string at all.
    for (auto& m : menus)
        if (m && m->ShouldTurnOffWhenLoading() && m->IsEnabled())
            m->ForceOff(true);
    for (auto& entry : Split(mainData.menuElementVisibilityData, '|')) {
        auto colon = entry.find(':');
        int id = 0;
        Menu* menu = nullptr;
        if (colon == std::string::npos || !ParseInt(entry.substr(0, colon), id) || !(menu = findMenu(id))) {
            VaskDebug::LogWarning("Skipped unreadable menu save entry '" + entry + "'.");
            continue;
        }
        for (auto& part : Split(entry.substr(colon + 1), '+')) {
            auto eq = part.find('=');
            int elementID = 0;
            bool visible = false;
            MenuElement* element = nullptr;
            // A part such as "2=False" must give both an ID and a flag. If not, or if the menu has
            // no such element, that part alone is skipped and the menu's other elements are still
            // restored.
            if (eq != std::string::npos && ParseInt(part.substr(0, eq), elementID) && ParseFlag(part.substr(eq + 1), visible))
                for (auto& e : menu->elements)
                    if (e && e->ID == elementID)
                        element = e.get();
            if (!element) {
                VaskDebug::LogWarning("Skipped unreadable menu element save entry '" + part + "'.");
                continue;
            }
            element->SetVisible(visible);
        }
        // Done once per menu after all its elements are set, so the size is worked out from the
        // final visibility.
        menu->Recalculate();
    }
    ApplyMenuJournalData(mainData.menuJournalData);
}

} // namespace Vask
