#pragma once
// The menus of the game (persistent engine); the state handler calls their per-frame work.
#include "engine/core/Component.h"
#include "framework/dialogue/SpeechTypes.h"
#include "framework/input/InputTypes.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class Texture;
}

namespace Vask {

class Action;
class Menu;
class MenuElement;
class MenuManager;
struct MainData;
class Speech;
class Hotspot;
class InvItem;
class MenuInput;

class PlayerMenus : public Engine::Component {
    ENGINE_TYPE(PlayerMenus)
public:
    std::vector<std::shared_ptr<Menu>> menus;
    std::vector<std::shared_ptr<Menu>> customMenus;
    /// Per-line copies of speech menus.
    std::vector<std::shared_ptr<Menu>> dupSpeechMenus;
    bool isMouseOverMenu = false;
    bool isMouseOverInteractionMenu = false;
    bool isMouseOverInventory = false;
    bool canKeyboardControl = false;
    bool interactionMenuIsOn = false;
    bool lockSave = false;
    /// Text for hotspot labels this frame.
    std::string hotspotLabel;
    /// What the pointer is over, this frame and last (menu idString, + element idString and slot).
    std::string menuIdentifier, lastMenuIdentifier, elementIdentifier, lastElementIdentifier;
    /// The input box taking key presses.
    MenuInput* selectedInputBox = nullptr;
    Menu* mouseOverMenu = nullptr;
    MenuElement* mouseOverElement = nullptr;
    int mouseOverElementSlot = 0;
    int doResizeMenus = 0;
    int lastScreenWidth = 0, lastScreenHeight = 0;
    Menu* crossFadeTo = nullptr;
    Menu* crossFadeFrom = nullptr;
    /// Opacity of the pause background.
    float pauseAlpha = 0.0f;
    std::shared_ptr<Engine::Texture> pauseTexture;

    /// Builds the menus from the menu manager; after each later scene load the menus re-find their canvases.
    virtual void OnStart();
    /// Rebuilds from the registry's menu settings.
    virtual void RebuildMenus() { RebuildMenus(nullptr); }
    /// Copies the authored menus of `menuManager` (or the registry's settings) into new run-time menus.
    void RebuildMenus(MenuManager* menuManager);
    ~PlayerMenus() override;
    /// Clicks: custom menus then the main list, each from last to first; a click is used up by the first taker.
    virtual void CheckForInput();
    /// One menu's clicks on its elements' slots under the pointer.
    void CheckClicks(Menu& menu);
    /// Resets the input's click and hands it to the element (let-go clicks only where they count).
    void CheckClick(Menu* menu, MenuElement* element, int slot, MouseState mouseState);
    /// One update pass over every menu, then a positioning pass.
    virtual void UpdateAllMenus();
    /// Advances one menu's transition and applies its appear type.
    virtual void UpdateMenu(Menu& menu, int languageNumber, bool justPosition, bool isEnabled);
    /// GUI pass: the pause background eases towards shown while a blocking menu is on.
    virtual void DrawMenus();
    /// GUI pass while a scene loads: own menus that show while loading.
    virtual void DrawLoadingMenus();
    /// Cutscenes: the canvases of UI menus that take no clicks in cutscenes stop taking taps.
    virtual void MakeUINonInteractive() { SetUIInteractive(false); }
    virtual void MakeUIInteractive() { SetUIInteractive(true); }
    /// A pausing menu other than `exclude` is on.
    bool ArePauseMenusOn(const Menu* exclude = nullptr) const;
    /// Forces every enabled menu (or only the pausing ones) off without their off lists.
    void ForceOffAllMenus(bool onlyPausing = false);
    /// Every inventory box scrolls back to its first item.
    virtual void ResetInventoryBoxes();
    void RecalculateAll();
    bool IsUIInteractive() const { return uiInteractive; }
    const std::vector<std::shared_ptr<Menu>>& GetMenus() const { return menus; }
    /// The first menu of that title, or none.
    Menu* GetMenuWithName(const std::string& name) const;
    MenuElement* GetElementWithName(const std::string& menuName, const std::string& elementName) const;
    /// Turns the other menus off and `menu` on once they have faded out.
    void CrossFade(Menu* menu);
    /// Turns the waiting target on once `menu`, the source, has faded out.
    void CheckCrossfade(Menu* menu);
    /// Saving is not possible now.
    bool IsSavingLocked(const Action* action = nullptr) const;
    void SetManualSaveLock(bool state) { lockSave = state; }
    /// Clicks an element's slot as a single click; nothing when either is missing.
    void SimulateClick(const std::string& menuName, const std::string& elementName, int slot);
    void RegisterCustomMenu(const std::shared_ptr<Menu>& menu, bool deleteWhenTurnOff = false);
    void UnregisterCustomMenu(const Menu* menu, bool showError = true);
    /// Gives a line its own copy of every per-line speech menu that may show it.
    void AssignSpeechToMenu(const std::shared_ptr<Speech>& speech);
    /// Unsets the line of every copy showing it; those copies then leave.
    void RemoveSpeechFromMenu(const Speech* speech);
    std::vector<Menu*> GetMenusAssignedToSpeech(const Speech* speech) const;
    /// Forces off enabled speech menus with no line or a line that passes the limit.
    void ForceOffSubtitles(SpeechMenuLimit speechMenuLimit);
    /// Every menu refreshes its conversation-option elements.
    void RefreshDialogueOptions() { RecalculateAll(); }
    /// Turns the interaction menus on for that hotspot or item, or off.
    void SetInteractionMenus(bool turnOn, Hotspot* hotspot, InvItem* item);
    bool IsMouseOverMenu() const { return isMouseOverMenu; }
    bool IsMouseOverInventory() const { return isMouseOverInventory; }
    const std::string& GetHotspotLabel() const { return hotspotLabel; }
    /// Menus of the main list, and with the flag also the per-line copies and custom menus.
    std::vector<Menu*> GetMenus(bool includeDuplicatesAndCustom) const;
    /// An input box's off list ran: it lets go of the keyboard.
    void OnTurnOffMenu(Menu* menu);
    void PreScreenshotBackup();
    void PostScreenshotBackup();
    /// UI menus re-find their canvases and pausing menus pause again.
    void AfterSceneChange();
    /// Lists the running action lists in a small window (GUI pass, when the settings' showActiveActionLists asks).
    void DrawDebugWindow();
    /// Writes the menu lock, visibility and element-visibility strings.
    void SaveMainData(MainData& mainData) const;
    /// Applies saved strings; unknown IDs and bad entries are skipped with a warning.
    void LoadMainData(const MainData& mainData);
    /// The journal elements' pages (by line ID) and shown page, as a save keeps them.
    std::string CreateMenuJournalData() const;
    /// Restores journal pages from that string.
    void ApplyMenuJournalData(const std::string& data);

    /// A speech menu's lines are wanted: forced, subtitles on, or forced while no live line has voice audio.
    bool SubtitlesWanted(const Menu& menu) const;

private:
    /// Positions, transitions, appear rule and elements of one menu (UpdateMenu's work).
    void UpdateElements(Menu& menu, int languageNumber);
    void EnsureEventSystem();
    void SetUIInteractive(bool on);
    bool uiInteractive = true;
    bool built = false;
    bool foundMouseOverMenu = false, foundMouseOverInteraction = false, foundMouseOverInventory = false, foundCanKeyboardControl = false;
    std::string lastHoverKey;
    /// The UI slot of each element that shows its highlight colour now.
    std::unordered_map<const MenuElement*, int> litUISlots;
    int duplicateCount = 0;
    /// The current press already clicked an element.
    bool pressClicked = false;
};

} // namespace Vask
