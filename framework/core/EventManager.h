/*
 * Declares the event lists and the Call_ methods that raise them. Interested code adds a handler
 * to a list and keeps the returned id to remove it; the code that causes a change calls the
 * matching method on an instance, which picks the list and passes the arguments. A list's template
 * arguments fix its handler's signature, so changing one affects its subscribers as well as the
 * raising method. The enums select the list where one method covers several outcomes.
 */
#pragma once
// The framework's publish-and-subscribe hub. The callback lists are static, so subscriptions survive scene
// changes; the raising operations are instance operations of the scene's EventManager component.
//
//   int id = Vask::EventManager::OnEnterGameState.Add([](Vask::GameState s) { ... }, this);
//   Vask::EventManager::OnEnterGameState.Remove(id);
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "framework/core/Event.h"
#include "framework/core/GameState.h"
#include "framework/audio/SoundType.h"
#include "framework/menus/MenuElement.h"
#include "framework/save/LoadingGame.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
// Pointers to these types are all the declarations below need, so forward declarations suffice.
// Types passed by value, such as Vec2, GameState or ShiftType, come from the includes.
class Texture;
class Object;
} // namespace Engine

namespace Vask {

class Char;
class Player;
class Conversation;
class Hotspot;
class Button;
class GVar;
class Menu;
class InvItem;
class SaveFile;
class PlayerStart;
class Paths;
class DragBase;
class _Camera;
class SceneInfo;
class Recipe;
class Container;
struct ContainerItem;
class Document;
class ActionList;
class ActionListAsset;

/// Progress of a file operation reported through the hub.
enum class FileAccessState { Before = 0, After = 1, Fail = 2 };
// Picks the list in Call_OnChangeInventory. A new value needs a case there and a list of its own,
// or it would raise nothing.
enum class InventoryEventType { Add = 0, Remove = 1, Select = 2, Deselect = 3 };

// Declares no data per instance, so two instances would raise the same lists. Being static inline,
// the lists are defined right here and shared by the whole program without a definition in the
// source file.
class EventManager : public Engine::Component {
    ENGINE_TYPE(EventManager)
public:
    // ---- Events ----
    static inline Event<Char*, const std::string&, int> OnStartSpeech;
    // Speaker, full text and line ID, as in the start event.
    static inline Event<Char*, const std::string&, int> OnStartSpeechScroll;
    static inline Event<Char*, const std::string&, int> OnEndSpeechScroll;
    static inline Event<Char*, const std::string&, int> OnCompleteSpeechScroll;
    // Carries the speaker only, since no text or line ID is passed on stopping.
    static inline Event<Char*> OnStopSpeech;
    // Speaker, line ID, key, value. The two strings are references, so a handler that keeps them
    // past the call must copy them.
    static inline Event<Char*, int, const std::string&, const std::string&> OnSpeechToken;
    // Gets the state being left. It is raised before OnEnterGameState within the same call.
    static inline Event<GameState> OnExitGameState;
    // Gets the state read from the state handler, or Normal when there is none.
    static inline Event<GameState> OnEnterGameState;
    static inline Event<Conversation*> OnStartConversation;
    // Conversation and option ID.
    static inline Event<Conversation*, int> OnClickConversation;
    // The select and deselect lists are both fed by Call_OnChangeHotspot.
    static inline Event<Hotspot*> OnHotspotSelect;
    static inline Event<Hotspot*> OnHotspotDeselect;
    // The hotspot and the button, both passed on without a null check.
    static inline Event<Hotspot*, Button*> OnHotspotInteract;
    static inline Event<Hotspot*> OnDoubleClickHotspot;
    // Fed with its off counterpart by Call_OnTurnHotspot; the flag is not sent, as the list itself
    // tells the direction.
    static inline Event<Hotspot*> OnHotspotTurnOn;
    static inline Event<Hotspot*> OnHotspotTurnOff;
    static inline Event<Hotspot*> OnHotspotStopMovingTo;
    static inline Event<GVar*> OnVariableChange;
    static inline Event<GVar*> OnDownloadVariable;
    static inline Event<GVar*> OnUploadVariable;
    // Menu, element, slot, pressed button. The last two are both int, so a handler must keep them
    // in this order.
    static inline Event<Menu*, MenuElement*, int, int> OnMenuElementClick;
    static inline Event<Menu*, MenuElement*, int> OnMouseOverMenu;
    // The element is non-null when raised by Call_OnMenuElementChangeVisibility, because it was
    // asked for its visibility first.
    static inline Event<MenuElement*> OnMenuElementShow;
    // The element may be null, since a missing element counts as hidden.
    static inline Event<MenuElement*> OnMenuElementHide;
    static inline Event<MenuElement*, ShiftType> OnMenuElementShift;
    static inline Event<> OnGenerateMenus;
    // The bool is the isInstant flag.
    static inline Event<Menu*, bool> OnMenuTurnOn;
    static inline Event<Menu*, bool> OnMenuTurnOff;
    // Start point, then end point.
    static inline Event<Engine::Vec2, Engine::Vec2> OnUpdateDragLine;
    static inline Event<Hotspot*, InvItem*> OnEnableInteractionMenus;
    // Journal, page and index, the same for adding and removing.
    static inline Event<MenuJournal*, JournalPage*, int> OnJournalPageAdd;
    static inline Event<MenuJournal*, JournalPage*, int> OnJournalPageRemove;
    static inline Event<int> OnChangeCursorMode;
    static inline Event<Engine::Texture*, Engine::Vec2> OnSetHardwareCursor;
    // Gets the save ID, as does the failure event. The finish event gets the file object instead.
    static inline Event<int> OnBeforeSaving;
    static inline Event<SaveFile*> OnFinishSaving;
    static inline Event<int> OnFailSaving;
    // Gets the file, while a failure gets only the save ID and a finished load gets nothing.
    static inline Event<SaveFile*> OnBeforeLoading;
    static inline Event<> OnFinishLoading;
    static inline Event<int> OnFailLoading;
    static inline Event<> OnBeforeImporting;
    static inline Event<> OnFinishImporting;
    static inline Event<> OnFailImporting;
    static inline Event<int> OnSwitchProfile;
    static inline Event<Player*> OnSetPlayer;
    // Character, director object and track index.
    static inline Event<Char*, Engine::Object*, int> OnCharacterEnterTimeline;
    static inline Event<Char*, Engine::Object*, int> OnCharacterExitTimeline;
    static inline Event<Char*, Paths*> OnCharacterSetPath;
    static inline Event<Char*, Paths*> OnCharacterEndPath;
    // Character, target, offset and isInstant. The offset is a value, so a handler may keep it.
    static inline Event<Char*, Engine::Object*, Engine::Vec3, bool> OnSetHeadTurnTarget;
    static inline Event<Char*, bool> OnClearHeadTurnTarget;
    static inline Event<Player*, PlayerStart*> OnOccupyPlayerStart;
    // The points are a reference to the raising code's vector; copy them to use them after the
    // handler returns. The bool is the run flag.
    static inline Event<const std::vector<Engine::Vec3>&, bool> OnPointAndClick;
    // Item and amount. The removal list has the same layout, and the two selection lists leave the
    // amount out.
    static inline Event<InvItem*, int> OnInventoryAdd;
    static inline Event<InvItem*, int> OnInventoryRemove;
    static inline Event<InvItem*> OnInventorySelect;
    static inline Event<InvItem*> OnInventoryDeselect;
    // Item and icon ID. Not raised when a second item is involved; that case goes to
    // OnInventoryCombine only.
    static inline Event<InvItem*, int> OnInventoryInteract;
    // The item being used comes first, the one it is combined with second.
    static inline Event<InvItem*, InvItem*> OnInventoryCombine;
    static inline Event<Container*, ContainerItem*> OnContainerAdd;
    static inline Event<Container*, ContainerItem*> OnContainerRemove;
    static inline Event<Container*, ContainerItem*> OnContainerRemoveFail;
    static inline Event<Recipe*> OnCraftingSucceed;
    static inline Event<DragBase*> OnGrabMoveable;
    static inline Event<DragBase*> OnDropMoveable;
    // Camera being left, camera being switched to, transition time.
    static inline Event<_Camera*, _Camera*, float> OnSwitchCamera;
    // Intensity first, then duration; both are floats, so a swap would compile.
    static inline Event<float, float> OnShakeCamera;
    static inline Event<int> OnChangeLanguage;
    static inline Event<SoundType, float> OnChangeVolume;
    static inline Event<bool> OnChangeSubtitles;
    static inline Event<> OnBeforeChangeScene;
    // Gets a LoadingGame value, unlike the event before the change, which carries nothing.
    static inline Event<LoadingGame> OnAfterChangeScene;
    static inline Event<> OnStartScene;
    static inline Event<SceneInfo*> OnCompleteScenePreload;
    static inline Event<Document*> OnOpenDocument;
    static inline Event<Document*> OnCloseDocument;
    // Track ID, loop flag, fade time, starting sample. The fade time is never negative when raised
    // through Call_OnPlaySoundtrack.
    static inline Event<int, bool, float, int> OnPlayMusic;
    static inline Event<int, bool, float, int> OnPlayAmbience;
    // The fade time arrives as the caller gave it, so a handler should be ready for a negative
    // value.
    static inline Event<float> OnStopMusic;
    static inline Event<float> OnStopAmbience;
    // List, asset, starting index and isSkipping.
    static inline Event<ActionList*, ActionListAsset*, int, bool> OnBeginActionList;
    static inline Event<ActionList*, ActionListAsset*, bool> OnEndActionList;
    static inline Event<ActionList*> OnPauseActionList;
    static inline Event<ActionList*> OnResumeActionList;

    /// Removes every handler of every event (a new game session or test).
    static void ClearAll();

    // ---- Raising operations ----
    void Call_OnStartSpeech(Char* speaker, const std::string& text, int lineID);
    void Call_OnStartSpeechScroll(Char* speaker, const std::string& text, int lineID);
    void Call_OnEndSpeechScroll(Char* speaker, const std::string& text, int lineID);
    void Call_OnCompleteSpeechScroll(Char* speaker, const std::string& text, int lineID);
    void Call_OnStopSpeech(Char* speaker);
    void Call_OnSpeechToken(Char* speaker, int lineID, const std::string& key, const std::string& value);
    /// Exit with the old state, then enter with the current one.
    void Call_OnChangeGameState(GameState oldGameState);
    void Call_OnStartConversation(Conversation* conversation);
    void Call_OnClickConversation(Conversation* conversation, int optionID);
    // Pass true when the hotspot has become selected and false when it has lost the selection.
    void Call_OnChangeHotspot(Hotspot* hotspot, bool wasSelected);
    void Call_OnInteractHotspot(Hotspot* hotspot, Button* button);
    void Call_OnDoubleClickHotspot(Hotspot* hotspot);
    void Call_OnHotspotStopMovingTo(Hotspot* hotspot);
    // Pass the new state; false raises the off event.
    void Call_OnTurnHotspot(Hotspot* hotspot, bool isOn);
    void Call_OnVariableChange(GVar* variable);
    void Call_OnDownloadVariable(GVar* variable);
    void Call_OnUploadVariable(GVar* variable);
    void Call_OnMenuElementClick(Menu* menu, MenuElement* element, int slot, int buttonPressed);
    void Call_OnMouseOverMenuElement(Menu* menu, MenuElement* element, int slot);
    /// Show when the element is now visible, else hide.
    void Call_OnMenuElementChangeVisibility(MenuElement* element);
    void Call_OnMenuElementShift(MenuElement* element, ShiftType shiftType);
    void Call_OnGenerateMenus();
    void Call_OnMenuTurnOn(Menu* menu, bool isInstant);
    void Call_OnMenuTurnOff(Menu* menu, bool isInstant);
    void Call_OnUpdateDragLine(Engine::Vec2 start, Engine::Vec2 end);
    void Call_OnEnableInteractionMenus(Hotspot* hotspot, InvItem* invItem);
    // wasAdded chooses between the add and remove events and is not sent to the handlers.
    void Call_OnModifyJournalPage(MenuJournal* journal, JournalPage* page, int index, bool wasAdded);
    void Call_OnChangeCursorMode(int cursorID);
    void Call_OnSetHardwareCursor(Engine::Texture* texture, Engine::Vec2 clickOffset);
    // saveFile matters only for the After stage and saveID for the other two, so Before and Fail
    // calls can leave out the last argument.
    void Call_OnSave(FileAccessState fileAccessState, int saveID, SaveFile* saveFile = nullptr);
    // Here saveFile is read at the Before stage and saveID at the Fail stage; After uses neither.
    // A Before call that leaves saveFile out sends null to the handlers.
    void Call_OnLoad(FileAccessState fileAccessState, int saveID, SaveFile* saveFile = nullptr);
    // Takes only the stage, as the three import events carry no data.
    void Call_OnImport(FileAccessState fileAccessState);
    void Call_OnSwitchProfile(int profileID);
    void Call_OnSetPlayer(Player* player);
    // isEntering chooses the enter or the exit list; the other arguments go out unchanged.
    void Call_OnCharacterTimeline(Char* character, Engine::Object* director, int trackIndex, bool isEntering);
    void Call_OnSetHeadTurnTarget(Char* character, Engine::Object* target, Engine::Vec3 offset, bool isInstant);
    void Call_OnClearHeadTurnTarget(Char* character, bool isInstant);
    void Call_OnCharacterEndPath(Char* character, Paths* path);
    void Call_OnCharacterSetPath(Char* character, Paths* path);
    void Call_OnOccupyPlayerStart(Player* player, PlayerStart* playerStart);
    void Call_OnPointAndClick(const std::vector<Engine::Vec3>& points, bool run);
    /// Nothing for no item.
    void Call_OnChangeInventory(InvItem* invItem, InventoryEventType inventoryEventType, int amount = 1);
    /// Nothing for no item; with a combine item only the combine event.
    void Call_OnUseInventory(InvItem* invItem, int iconID, InvItem* combineItem = nullptr);
    // True reports an item put into the container, false one taken out of it.
    void Call_OnUseContainer(bool transferringToContainer, Container* container, ContainerItem* containerItem);
    void Call_OnUseContainerFail(Container* container, ContainerItem* containerItem);
    void Call_OnCraftingSucceed(Recipe* recipe);
    void Call_OnGrabMoveable(DragBase* dragBase);
    void Call_OnDropMoveable(DragBase* dragBase);
    void Call_OnSwitchCamera(_Camera* fromCamera, _Camera* toCamera, float transitionTime);
    void Call_OnShakeCamera(float intensity, float duration);
    void Call_OnChangeLanguage(int language);
    void Call_OnChangeVolume(SoundType soundType, float volume);
    void Call_OnChangeSubtitles(bool showSubtitles);
    void Call_OnBeforeChangeScene();
    void Call_OnAfterChangeScene(LoadingGame loadingGame);
    void Call_OnStartScene();
    void Call_OnCompleteScenePreload(SceneInfo* sceneInfo);
    // True raises the open event, false the close event.
    void Call_OnHandleDocument(Document* document, bool isOpening);
    /// Fade time reported as 0 when not positive.
    void Call_OnPlaySoundtrack(int trackID, bool isMusic, bool loop, float fadeTime, int startingSample);
    // Uses the same isMusic choice as playing, so pass the same value to stop what was started.
    void Call_OnStopSoundtrack(bool isMusic, float fadeTime);
    void Call_OnBeginActionList(ActionList* list, ActionListAsset* asset, int startingIndex, bool isSkipping);
    void Call_OnEndActionList(ActionList* list, ActionListAsset* asset, bool isSkipping);
    void Call_OnPauseActionList(ActionList* list);
    void Call_OnResumeActionList(ActionList* list);
};

} // namespace Vask
