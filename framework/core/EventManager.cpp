/*
 * Turns notifications from the framework into Raise calls on the static callback lists. Many
 * methods hand their arguments straight to one list; the rest first pick a list by a flag, an enum
 * value or an object's current state, so a subscriber to one outcome need not test for its
 * opposite. None of them reads or writes data of the instance, so the lists are the state they
 * share. The game-state call also looks up the state handler, so it depends on the caller having
 * changed the state first. ClearAll empties the lists, and a Raise after it reaches only handlers
 * added since.
 */
#include "framework/core/EventManager.h"

#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

// Needs no instance, since the lists are static. The lists are named by hand, one line each, so an
// event added to the header must get a line here too; otherwise its old handlers would survive the
// reset and keep being called with whatever they captured.
void EventManager::ClearAll()
{
    OnStartSpeech.Clear();
    OnStartSpeechScroll.Clear();
    OnEndSpeechScroll.Clear();
    OnCompleteSpeechScroll.Clear();
    OnStopSpeech.Clear();
    OnSpeechToken.Clear();
    OnExitGameState.Clear();
    OnEnterGameState.Clear();
    OnStartConversation.Clear();
    OnClickConversation.Clear();
    OnHotspotSelect.Clear();
    OnHotspotDeselect.Clear();
    OnHotspotInteract.Clear();
    OnDoubleClickHotspot.Clear();
    OnHotspotTurnOn.Clear();
    OnHotspotTurnOff.Clear();
    OnHotspotStopMovingTo.Clear();
    OnVariableChange.Clear();
    OnDownloadVariable.Clear();
    OnUploadVariable.Clear();
    OnMenuElementClick.Clear();
    OnMouseOverMenu.Clear();
    OnMenuElementShow.Clear();
    OnMenuElementHide.Clear();
    OnMenuElementShift.Clear();
    OnGenerateMenus.Clear();
    OnMenuTurnOn.Clear();
    OnMenuTurnOff.Clear();
    OnUpdateDragLine.Clear();
    OnEnableInteractionMenus.Clear();
    OnJournalPageAdd.Clear();
    OnJournalPageRemove.Clear();
    OnChangeCursorMode.Clear();
    OnSetHardwareCursor.Clear();
    OnBeforeSaving.Clear();
    OnFinishSaving.Clear();
    OnFailSaving.Clear();
    OnBeforeLoading.Clear();
    OnFinishLoading.Clear();
    OnFailLoading.Clear();
    OnBeforeImporting.Clear();
    OnFinishImporting.Clear();
    OnFailImporting.Clear();
    OnSwitchProfile.Clear();
    OnSetPlayer.Clear();
    OnCharacterEnterTimeline.Clear();
    OnCharacterExitTimeline.Clear();
    OnCharacterSetPath.Clear();
    OnCharacterEndPath.Clear();
    OnSetHeadTurnTarget.Clear();
    OnClearHeadTurnTarget.Clear();
    OnOccupyPlayerStart.Clear();
    OnPointAndClick.Clear();
    OnInventoryAdd.Clear();
    OnInventoryRemove.Clear();
    OnInventorySelect.Clear();
    OnInventoryDeselect.Clear();
    OnInventoryInteract.Clear();
    OnInventoryCombine.Clear();
    OnContainerAdd.Clear();
    OnContainerRemove.Clear();
    OnContainerRemoveFail.Clear();
    OnCraftingSucceed.Clear();
    OnGrabMoveable.Clear();
    OnDropMoveable.Clear();
    OnSwitchCamera.Clear();
    OnShakeCamera.Clear();
    OnChangeLanguage.Clear();
    OnChangeVolume.Clear();
    OnChangeSubtitles.Clear();
    OnBeforeChangeScene.Clear();
    OnAfterChangeScene.Clear();
    OnStartScene.Clear();
    OnCompleteScenePreload.Clear();
    OnOpenDocument.Clear();
    OnCloseDocument.Clear();
    OnPlayMusic.Clear();
    OnPlayAmbience.Clear();
    OnStopMusic.Clear();
    OnStopAmbience.Clear();
    OnBeginActionList.Clear();
    OnEndActionList.Clear();
    OnPauseActionList.Clear();
    OnResumeActionList.Clear();
}

// The text is passed on by reference and not copied here, so the caller's string must stay alive
// until Raise returns. The same holds for the other speech calls that carry strings.
void EventManager::Call_OnStartSpeech(Char* speaker, const std::string& text, int lineID) { OnStartSpeech.Raise(speaker, text, lineID); }
// The three scroll calls share the argument list of the start call, so one handler signature fits
// all four.
void EventManager::Call_OnStartSpeechScroll(Char* speaker, const std::string& text, int lineID) { OnStartSpeechScroll.Raise(speaker, text, lineID); }
void EventManager::Call_OnEndSpeechScroll(Char* speaker, const std::string& text, int lineID) { OnEndSpeechScroll.Raise(speaker, text, lineID); }
void EventManager::Call_OnCompleteSpeechScroll(Char* speaker, const std::string& text, int lineID) { OnCompleteSpeechScroll.Raise(speaker, text, lineID); }
// Only the speaker is sent. A handler that needs the line must have kept the lineID from the start
// event.
void EventManager::Call_OnStopSpeech(Char* speaker) { OnStopSpeech.Raise(speaker); }
// Here the lineID comes before the strings, unlike in the calls above, and key comes before value;
// both are strings, so the compiler would not catch a swap.
void EventManager::Call_OnSpeechToken(Char* speaker, int lineID, const std::string& key, const std::string& value) { OnSpeechToken.Raise(speaker, lineID, key, value); }

// The old state has to be handed in because it can't be looked up any more: call this after the
// state handler holds the new state. If it were called earlier, the enter event would report the
// state that is being left.
void EventManager::Call_OnChangeGameState(GameState oldGameState)
{
    OnExitGameState.Raise(oldGameState);
    // Looked up after the exit event was raised, so the enter event reports the state as it stands
    // at this point, even if it changed in between.
    StateHandler* state = KickStarter::stateHandler();
    // Without a state handler the enter event is still raised, with Normal, so exit and enter stay
    // paired for subscribers. For example, leaving Normal with no handler present gives exit
    // Normal followed by enter Normal.
    OnEnterGameState.Raise(state ? state->gameState() : GameState::Normal);
}

void EventManager::Call_OnStartConversation(Conversation* conversation) { OnStartConversation.Raise(conversation); }
// The chosen option is identified by its ID alone; a handler looks it up in the conversation it
// receives.
void EventManager::Call_OnClickConversation(Conversation* conversation, int optionID) { OnClickConversation.Raise(conversation, optionID); }

// One entry point serves both directions, and exactly one of the two lists is raised per call.
// Moving from one hotspot to another therefore takes two calls, one with false for the old and one
// with true for the new.
void EventManager::Call_OnChangeHotspot(Hotspot* hotspot, bool wasSelected)
{
    if (wasSelected)
        OnHotspotSelect.Raise(hotspot);
    else
        OnHotspotDeselect.Raise(hotspot);
}

void EventManager::Call_OnInteractHotspot(Hotspot* hotspot, Button* button) { OnHotspotInteract.Raise(hotspot, button); }
void EventManager::Call_OnDoubleClickHotspot(Hotspot* hotspot) { OnDoubleClickHotspot.Raise(hotspot); }
void EventManager::Call_OnHotspotStopMovingTo(Hotspot* hotspot) { OnHotspotStopMovingTo.Raise(hotspot); }

// The flag alone decides; the hotspot's own state is not read, so the caller must pass the value
// that matches what it did.
void EventManager::Call_OnTurnHotspot(Hotspot* hotspot, bool isOn)
{
    if (isOn)
        OnHotspotTurnOn.Raise(hotspot);
    else
        OnHotspotTurnOff.Raise(hotspot);
}

// Only the variable is sent, not its earlier value, so a handler that compares old and new must
// remember the old one itself.
void EventManager::Call_OnVariableChange(GVar* variable) { OnVariableChange.Raise(variable); }
void EventManager::Call_OnDownloadVariable(GVar* variable) { OnDownloadVariable.Raise(variable); }
void EventManager::Call_OnUploadVariable(GVar* variable) { OnUploadVariable.Raise(variable); }
void EventManager::Call_OnMenuElementClick(Menu* menu, MenuElement* element, int slot, int buttonPressed) { OnMenuElementClick.Raise(menu, element, slot, buttonPressed); }
// Raises OnMouseOverMenu, whose name is shorter than that of this method. It takes no button,
// unlike the click call above.
void EventManager::Call_OnMouseOverMenuElement(Menu* menu, MenuElement* element, int slot) { OnMouseOverMenu.Raise(menu, element, slot); }

// Takes no flag but asks the element, so call it after the visibility has been changed. A call
// made before the change would announce the old state.
void EventManager::Call_OnMenuElementChangeVisibility(MenuElement* element)
{
    // The null test comes first so that IsVisible is not called through a null pointer. A null
    // element takes the else branch, so hide handlers can receive null while show handlers can't.
    if (element && element->IsVisible())
        OnMenuElementShow.Raise(element);
    else
        OnMenuElementHide.Raise(element);
}

void EventManager::Call_OnMenuElementShift(MenuElement* element, ShiftType shiftType) { OnMenuElementShift.Raise(element, shiftType); }
void EventManager::Call_OnGenerateMenus() { OnGenerateMenus.Raise(); }
// The menu and the isInstant flag go to separate on and off lists, so here the caller chooses the
// direction by choosing the method.
void EventManager::Call_OnMenuTurnOn(Menu* menu, bool isInstant) { OnMenuTurnOn.Raise(menu, isInstant); }
void EventManager::Call_OnMenuTurnOff(Menu* menu, bool isInstant) { OnMenuTurnOff.Raise(menu, isInstant); }
void EventManager::Call_OnUpdateDragLine(Engine::Vec2 start, Engine::Vec2 end) { OnUpdateDragLine.Raise(start, end); }
void EventManager::Call_OnEnableInteractionMenus(Hotspot* hotspot, InvItem* invItem) { OnEnableInteractionMenus.Raise(hotspot, invItem); }

// Both lists get the same three arguments. The index is passed on as given, with no range check
// against the journal.
void EventManager::Call_OnModifyJournalPage(MenuJournal* journal, JournalPage* page, int index, bool wasAdded)
{
    if (wasAdded)
        OnJournalPageAdd.Raise(journal, page, index);
    else
        OnJournalPageRemove.Raise(journal, page, index);
}

void EventManager::Call_OnChangeCursorMode(int cursorID) { OnChangeCursorMode.Raise(cursorID); }
void EventManager::Call_OnSetHardwareCursor(Engine::Texture* texture, Engine::Vec2 clickOffset) { OnSetHardwareCursor.Raise(texture, clickOffset); }

// The stage decides which list is raised and which of the two other arguments is used.
// Call_OnSave(FileAccessState::Before, 3) raises OnBeforeSaving with 3 and leaves the null
// saveFile unread. The switch has no default, so a value outside the three stages raises nothing.
void EventManager::Call_OnSave(FileAccessState fileAccessState, int saveID, SaveFile* saveFile)
{
    switch (fileAccessState) {
    case FileAccessState::Before: OnBeforeSaving.Raise(saveID); break;
    // The one stage of saving that passes the file object; saveID is ignored here, so the caller
    // must supply saveFile.
    case FileAccessState::After: OnFinishSaving.Raise(saveFile); break;
    case FileAccessState::Fail: OnFailSaving.Raise(saveID); break;
    }
}

// Laid out like Call_OnSave, but the arguments are used differently: the file goes out before
// loading rather than after it.
void EventManager::Call_OnLoad(FileAccessState fileAccessState, int saveID, SaveFile* saveFile)
{
    switch (fileAccessState) {
    // saveID is not forwarded, so handlers learn which save is meant from the file object alone.
    case FileAccessState::Before: OnBeforeLoading.Raise(saveFile); break;
    // Carries nothing; a handler that needs to know which file was loaded must note it at the
    // before stage.
    case FileAccessState::After: OnFinishLoading.Raise(); break;
    case FileAccessState::Fail: OnFailLoading.Raise(saveID); break;
    }
}

// Importing reports its stage only, so handlers of the failure event get no ID or file to tell
// attempts apart.
void EventManager::Call_OnImport(FileAccessState fileAccessState)
{
    switch (fileAccessState) {
    case FileAccessState::Before: OnBeforeImporting.Raise(); break;
    case FileAccessState::After: OnFinishImporting.Raise(); break;
    case FileAccessState::Fail: OnFailImporting.Raise(); break;
    }
}

void EventManager::Call_OnSwitchProfile(int profileID) { OnSwitchProfile.Raise(profileID); }
void EventManager::Call_OnSetPlayer(Player* player) { OnSetPlayer.Raise(player); }

// Entering and leaving send the same character, director and track index, which lets a handler
// match an exit to its earlier enter.
void EventManager::Call_OnCharacterTimeline(Char* character, Engine::Object* director, int trackIndex, bool isEntering)
{
    if (isEntering)
        OnCharacterEnterTimeline.Raise(character, director, trackIndex);
    else
        OnCharacterExitTimeline.Raise(character, director, trackIndex);
}

void EventManager::Call_OnSetHeadTurnTarget(Char* character, Engine::Object* target, Engine::Vec3 offset, bool isInstant) { OnSetHeadTurnTarget.Raise(character, target, offset, isInstant); }
void EventManager::Call_OnClearHeadTurnTarget(Char* character, bool isInstant) { OnClearHeadTurnTarget.Raise(character, isInstant); }
void EventManager::Call_OnCharacterEndPath(Char* character, Paths* path) { OnCharacterEndPath.Raise(character, path); }
void EventManager::Call_OnCharacterSetPath(Char* character, Paths* path) { OnCharacterSetPath.Raise(character, path); }
void EventManager::Call_OnOccupyPlayerStart(Player* player, PlayerStart* playerStart) { OnOccupyPlayerStart.Raise(player, playerStart); }
// The points are passed by reference to the caller's vector and not copied here.
void EventManager::Call_OnPointAndClick(const std::vector<Engine::Vec3>& points, bool run) { OnPointAndClick.Raise(points, run); }

// One call changes one item. The amount is reported for adding and removing only: Add with 3
// raises OnInventoryAdd with the item and 3, while Select with 3 raises OnInventorySelect with the
// item alone.
void EventManager::Call_OnChangeInventory(InvItem* invItem, InventoryEventType inventoryEventType, int amount)
{
    // Because of this early return, subscribers to the four inventory events below can rely on a
    // non-null item when raised from here.
    if (!invItem)
        return;
    switch (inventoryEventType) {
    case InventoryEventType::Add: OnInventoryAdd.Raise(invItem, amount); break;
    case InventoryEventType::Remove: OnInventoryRemove.Raise(invItem, amount); break;
    case InventoryEventType::Select: OnInventorySelect.Raise(invItem); break;
    case InventoryEventType::Deselect: OnInventoryDeselect.Raise(invItem); break;
    }
}

// Combining wins over interacting. With a combineItem the iconID is dropped, and without one the
// icon goes out through the interact event.
void EventManager::Call_OnUseInventory(InvItem* invItem, int iconID, InvItem* combineItem)
{
    if (!invItem)
        return;
    if (combineItem)
        OnInventoryCombine.Raise(invItem, combineItem);
    else
        OnInventoryInteract.Raise(invItem, iconID);
}

// The flag names the direction: true for an item going into the container, false for one coming
// out.
void EventManager::Call_OnUseContainer(bool transferringToContainer, Container* container, ContainerItem* containerItem)
{
    if (transferringToContainer)
        OnContainerAdd.Raise(container, containerItem);
    else
        OnContainerRemove.Raise(container, containerItem);
}

// Raises the list for failed removals; there is no matching list for a failed add.
void EventManager::Call_OnUseContainerFail(Container* container, ContainerItem* containerItem) { OnContainerRemoveFail.Raise(container, containerItem); }
void EventManager::Call_OnCraftingSucceed(Recipe* recipe) { OnCraftingSucceed.Raise(recipe); }
void EventManager::Call_OnGrabMoveable(DragBase* dragBase) { OnGrabMoveable.Raise(dragBase); }
void EventManager::Call_OnDropMoveable(DragBase* dragBase) { OnDropMoveable.Raise(dragBase); }
void EventManager::Call_OnSwitchCamera(_Camera* fromCamera, _Camera* toCamera, float transitionTime) { OnSwitchCamera.Raise(fromCamera, toCamera, transitionTime); }
void EventManager::Call_OnShakeCamera(float intensity, float duration) { OnShakeCamera.Raise(intensity, duration); }
void EventManager::Call_OnChangeLanguage(int language) { OnChangeLanguage.Raise(language); }
void EventManager::Call_OnChangeVolume(SoundType soundType, float volume) { OnChangeVolume.Raise(soundType, volume); }
void EventManager::Call_OnChangeSubtitles(bool showSubtitles) { OnChangeSubtitles.Raise(showSubtitles); }
void EventManager::Call_OnBeforeChangeScene() { OnBeforeChangeScene.Raise(); }
void EventManager::Call_OnAfterChangeScene(LoadingGame loadingGame) { OnAfterChangeScene.Raise(loadingGame); }
void EventManager::Call_OnStartScene() { OnStartScene.Raise(); }
void EventManager::Call_OnCompleteScenePreload(SceneInfo* sceneInfo) { OnCompleteScenePreload.Raise(sceneInfo); }

void EventManager::Call_OnHandleDocument(Document* document, bool isOpening)
{
    if (isOpening)
        OnOpenDocument.Raise(document);
    else
        OnCloseDocument.Raise(document);
}

// Music and ambience have separate lists with the same arguments. isMusic is used up in choosing
// the list and is not passed on.
void EventManager::Call_OnPlaySoundtrack(int trackID, bool isMusic, bool loop, float fadeTime, int startingSample)
{
    // Handlers never see a negative fade: -1.5 becomes 0, 0 stays 0 and 2.5 stays 2.5. A NaN also
    // becomes 0, because the comparison is then false.
    float fade = fadeTime > 0.0f ? fadeTime : 0.0f;
    if (isMusic)
        OnPlayMusic.Raise(trackID, loop, fade, startingSample);
    else
        OnPlayAmbience.Raise(trackID, loop, fade, startingSample);
}

// The fade time is forwarded exactly as given, without the lower limit applied when playing.
void EventManager::Call_OnStopSoundtrack(bool isMusic, float fadeTime)
{
    if (isMusic)
        OnStopMusic.Raise(fadeTime);
    else
        OnStopAmbience.Raise(fadeTime);
}

// startingIndex is sent only here; the end event below repeats the list, asset and isSkipping
// without it.
void EventManager::Call_OnBeginActionList(ActionList* list, ActionListAsset* asset, int startingIndex, bool isSkipping) { OnBeginActionList.Raise(list, asset, startingIndex, isSkipping); }
void EventManager::Call_OnEndActionList(ActionList* list, ActionListAsset* asset, bool isSkipping) { OnEndActionList.Raise(list, asset, isSkipping); }
void EventManager::Call_OnPauseActionList(ActionList* list) { OnPauseActionList.Raise(list); }
void EventManager::Call_OnResumeActionList(ActionList* list) { OnResumeActionList.Raise(list); }

} // namespace Vask
