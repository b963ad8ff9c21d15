#pragma once
// Turns the running game into a save string, writes it to a numbered slot, lists the slots, and on loading
// puts the game back. A load is parsed and checked in full before anything changes; every refused or failed
// request raises its Fail event, so an action waiting for the answer always ends.
#include "engine/core/Component.h"
#include "framework/save/FileFormatHandler.h"
#include "framework/save/LoadingGame.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveFile.h"
#include "framework/save/SaveFileHandler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vask {

class Action;

class SaveSystem : public Engine::Component {
    ENGINE_TYPE(SaveSystem)
public:
    LoadingGame loadingGame = LoadingGame::No;
    /// The active profile's slots.
    std::vector<SaveFile> foundSaveFiles;
    std::vector<SaveFile> foundImportFiles;
    /// Scaled seconds between a load's scene and the hand-back to the player.
    float gameplayInvokeTime = 0.01f;
    /// The last saved or loaded record.
    std::optional<SaveData> saveData;
    SelectiveLoad activeSelectiveLoad;
    std::optional<SaveFile> requestedLoad;
    std::optional<SaveFile> requestedImport;
    std::optional<SaveFile> requestedSave;
    bool loadedInitialScene = false;

    /// Replaces where saves are stored (null: system files).
    static std::shared_ptr<iSaveFileHandler> saveFileHandlerOverride;
    /// Replaces the file-format handler for every save and record (null: the settings decide).
    static std::shared_ptr<iFileFormatHandler> fileFormatHandlerOverride;
    /// The override when set; else JSON when the settings ask for JSON serialization; else binary.
    static iFileFormatHandler& GetFileFormatHandler();
    static iSaveFileHandler& GetSaveFileHandler();

    void OnEnable() override;
    void OnDisable() override;
    /// Going to the background: the autosave is written when saving is allowed, so nothing is lost if the
    /// platform ends the app there.
    void OnApplicationPause(bool paused) override;

    // ---- Saving ----
    void SaveAutoSave();
    void SaveNewGame(bool overwriteLabel = true, const std::string& newLabel = "");
    /// saveID -1: a new slot.
    void SaveGame(int saveID, bool overwriteLabel = true, const std::string& newLabel = "");
    /// By element slot (a new slot past the end of the list), or by save ID with useSaveID.
    void SaveGame(int elementSlot, int saveID, bool useSaveID, bool overwriteLabel, const std::string& newLabel);
    /// The save itself; IDs outside 0..49 are refused.
    void SaveSaveGame(int saveID, bool overwriteLabel, const std::string& newLabel);
    /// The ID a new save takes: the first gap in the slots' IDs, else one past the last (never an existing ID).
    int FindNewSaveID() const;
    /// The handler's answer to a save request.
    void OnFinishSaveRequest(const SaveFile& saveFile, bool wasSuccesful);

    // ---- Loading ----
    void LoadAutoSave();
    void LoadGame(int saveID);
    void LoadGame(int elementSlot, int saveID, bool useSaveID);
    /// Loads the options' last save; refused (Fail) when there is none.
    void ContinueGame();
    void LoadSaveGame(const SaveFile& saveFile);
    void SetSelectiveLoadOptions(const SelectiveLoad& selectiveLoad) { activeSelectiveLoad = selectiveLoad; }
    /// The handler's answer to a load request.
    void ReceiveDataToLoad(const SaveFile& saveFile, const std::string& saveFileContents);
    void ReceiveDataToImport(const SaveFile& saveFile, const std::string& saveFileContents);
    /// Called after every scene load except the first (and at once for same-scene loads).
    void OnAfterSceneLoad();
    /// Restores the main data of saveData.
    void ReturnMainData();

    // ---- Slots ----
    void GatherSaveFiles();
    int GetNumSlots() const { return static_cast<int>(foundSaveFiles.size()); }
    int GetNumSaves(bool includeAutoSaves) const;
    bool DoesSaveExist(int saveID) const;
    bool DoesSaveExist(int elementSlot, int saveID, bool useSaveID) const;
    std::string GetSaveSlotLabel(int elementSlot, int saveID, bool useSaveID) const;
    std::string GetSaveExtension() const { return GetFileFormatHandler().GetSaveExtension(); }
    /// An empty label changes nothing.
    void RenameSave(const std::string& newLabel, int saveIndex);
    void DeleteSave(int saveID);
    void DeleteSave(int elementSlot, int saveID, bool useSaveID);
    /// Index -2: the active profile.
    void DeleteProfile(int profileIndex, bool includeActive);
    void DeleteProfileID(int profileID);

    /// Always empty: importing other games' saves is not available on this platform (names with path
    /// separators or ".." are refused outright).
    void GatherImportFiles(int boolID, const std::string& separateProductName, const std::string& separateFilePrefix);
    /// Not available on this platform: raises the import Fail event.
    void ImportGame(int elementSlot);
    bool DoesImportExist(int elementSlot) const { return elementSlot >= 0 && elementSlot < static_cast<int>(foundImportFiles.size()); }
    /// Slot pictures are not stored on this platform.
    std::shared_ptr<Engine::Texture> GetSaveSlotScreenshot(int elementSlot, int saveID, bool useSaveID) const { return nullptr; }

    // ---- Player records ----
    /// Replaces the current player's record in saveData.
    void SaveCurrentPlayerData();
    bool DoesPlayerDataExist(int playerID) const;
    /// Applies the stored record of that player when apply, and its inventory when loadInventory.
    void AssignPlayerData(int playerID, bool loadInventory, bool apply);
    /// The record's character data, camera, input locks and open sub-scenes.
    void AssignPlayerAllData(int playerID);
    /// The record's animation names only.
    void AssignPlayerAnimData(int playerID);
    void ClearAllData() { saveData.reset(); }
    /// Saving is locked: blocking lists, a conversation, or locked by hand (the menus decide).
    static bool IsSavingLocked(const Action* askingAction = nullptr);
    /// The slot offset of a saves-list menu element; nothing when the menu has no such element.
    static std::optional<int> SavesListOffset(const std::string& menuName, const std::string& elementName);
    void SetGameplayReturnTime(float seconds) { gameplayInvokeTime = seconds; }
    bool IsTakingSaveScreenshot() const { return isTakingSaveScreenshot; }

private:
    const SaveFile* FindSlot(int saveID) const;
    const SaveFile* FindSlot(int elementSlot, int saveID, bool useSaveID) const;
    PlayerData* FindPlayerRecord(int playerID);
    int CurrentPlayerIDOrEmpty() const;
    PlayerData BuildPlayerRecord();
    void RunSaveHooks(bool preSave);
    Engine::Routine ReturnToGameplay(LoadingGame loading);
    /// The "Save failed - no …" (or "Load failed - …") warnings for the required components that are missing.
    static std::vector<std::string> MissingComponents(bool loading);
    /// Running lists are killed and moveables stop before a load is applied.
    static void BeforeLoad();
    /// With player switching, the player the save was made with becomes the player (made from its template).
    static void MakeSavedPlayerCurrent(int savedID);
    /// Scene objects, menus, inventory, scene changer and options take their after-load step.
    static void AfterLoadRefresh();
    /// Applies a player record to the current player (justAnimationData: the animation names only).
    static void ApplyPlayerData(const PlayerData& record, bool justAnimationData);
    /// A player record's camera, input locks and open sub-scenes.
    static void ApplyPlayerExtras(const PlayerData& record);

    bool isTakingSaveScreenshot = false;
    int sceneLoadedSubscription = -1;
    bool firstSceneSeen = false;
};

} // namespace Vask
