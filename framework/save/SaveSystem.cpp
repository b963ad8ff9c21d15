/*
 * Lists save slots, writes the running game into them and restores it. Saving collects state from
 * the live managers into saveData, turns it and the stored room data into one string and gives
 * that to the file handler, whose answer comes back through OnFinishSaveRequest. Loading goes the
 * other way: ReceiveDataToLoad checks the string, picks the scene, and OnAfterSceneLoad hands the
 * state back and starts the return to gameplay. The pending request is remembered until its
 * answer, and loadingGame carries the kind of load across a scene change. Slot lookups see the
 * list as last gathered, not the disk.
 */
#include "framework/save/SaveSystem.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/SortingMap.h"
#include "framework/core/Hooks.h"
#include "framework/dialogue/Dialog.h"
#include "framework/input/ActiveInput.h"
#include "framework/input/DragBase.h"
#include "framework/input/PlayerInput.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/MenuElement.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/audio/Sound.h"
#include "engine/core/Resources.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/LevelStorage.h"
#include "framework/save/Options.h"
#include "framework/save/SaveEvents.h"
#include "framework/save/SaveHooks.h"
#include "framework/save/SaveText.h"
#include "framework/save/Serializer.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VariablesData.h"

#include <algorithm>

namespace Vask {

// Once set, this handler takes the place of the system file handler at each later request; null
// falls back to it.
std::shared_ptr<iSaveFileHandler> SaveSystem::saveFileHandlerOverride;
std::shared_ptr<iFileFormatHandler> SaveSystem::fileFormatHandlerOverride;

namespace {

// Compares slot and profile only, so a different label or time in the answer does not matter. With
// nothing pending the result is false, which is how late or repeated answers are dropped.
bool SameRequest(const std::optional<SaveFile>& requested, const SaveFile& answer)
{
    return requested && requested->saveID == answer.saveID && requested->profileID == answer.profileID;
}

Engine::Scene* ActiveScene()
{
    Engine::World* world = Engine::World::Current();
    return world ? world->GetActiveScene() : nullptr;
}

// Gives -1 when there is no world or no active scene.
int CurrentSceneNumber()
{
    Engine::Scene* scene = ActiveScene();
    return scene ? scene->buildIndex : -1;
}

} // namespace

// Chosen anew on each call, so a changed setting takes effect at the next use. An override wins
// over the setting.
iFileFormatHandler& SaveSystem::GetFileFormatHandler()
{
    if (fileFormatHandlerOverride)
        return *fileFormatHandlerOverride;
    return SettingsManager::InUse().useJsonSerialization ? Serializer::JsonHandler() : Serializer::BinaryHandler();
}

iSaveFileHandler& SaveSystem::GetSaveFileHandler()
{
    // Made at first use and kept, so the returned reference and the answerTo set on it stay valid
    // between requests.
    static SaveFileHandler_SystemFile systemFiles;
    return saveFileHandlerOverride ? *saveFileHandlerOverride : systemFiles;
}

void SaveSystem::OnEnable()
{
    Engine::World& world = GetWorld();
    // Captured by value and compared with the frame of the first load event, which tells the
    // start-up scene from one loaded later.
    int enabledFrame = world.time.frameCount;
    sceneLoadedSubscription = world.OnSceneLoaded([this, enabledFrame](Engine::Scene&, Engine::LoadSceneMode mode) {
        // A scene opened beside the present one does not complete a load.
        if (mode != Engine::LoadSceneMode::Single)
            return;
        // The scene whose start-up created the save system is the program's first: no after-load steps.
        if (!loadedInitialScene && GetWorld().time.frameCount == enabledFrame) {
            loadedInitialScene = true;
            return;
        }
        // Set here as well, so that when the first event comes in a later frame it counts as a
        // real scene change and the start-up test is not tried again.
        loadedInitialScene = true;
        OnAfterSceneLoad();
    });
}

void SaveSystem::OnDisable()
{
    // -1 marks that there is no subscription, so disabling twice removes nothing the second time.
    if (sceneLoadedSubscription >= 0)
        GetWorld().RemoveCallback(sceneLoadedSubscription);
    sceneLoadedSubscription = -1;
}

// ---------------------------------------------------------------- slots

void SaveSystem::GatherSaveFiles()
{
    // Replaces the whole list with the active profile's files. Pointers and positions taken from
    // the earlier list must not be used after this.
    foundSaveFiles = GetSaveFileHandler().GatherSaveFiles(Options::GetActiveProfileID());
    if (SettingsManager::InUse().orderSavesByUpdateTime) {
        // Autosave first, then newest first; equal times keep the handler's ID order.
        std::stable_sort(foundSaveFiles.begin(), foundSaveFiles.end(), [](const SaveFile& a, const SaveFile& b) {
            // Without this test first, an autosave older than other saves would sink down the
            // list.
            if (a.isAutoSave != b.isAutoSave)
                return a.isAutoSave;
            return a.updatedTime > b.updatedTime;
        });
    }
    // Labels kept in the options overlay those the handler supplied.
    if (!Options::optionsData || Options::optionsData->saveFileNames.empty())
        return;
    for (const std::string& entry : Engine::Text::Split(Options::optionsData->saveFileNames, '|')) {
        // Entries have the form ID:label and are parted by '|'. From "0:Start|3:Night: two" slot 3
        // gets "Night: two", because only the first colon splits an entry.
        size_t colon = entry.find(':');
        int id = 0;
        // An entry without a colon, or without a readable number before it, is skipped and the
        // others still apply.
        if (colon == std::string::npos || !Engine::Text::ParseInt(std::string_view(entry).substr(0, colon), id))
            continue;
        size_t limit = std::min<size_t>(foundSaveFiles.size(), maxSaveSlots);
        for (size_t i = 0; i < limit; ++i)
            if (foundSaveFiles[i].saveID == id)
                foundSaveFiles[i].SetLabel(std::string_view(entry).substr(colon + 1));
    }
}

int SaveSystem::GetNumSaves(bool includeAutoSaves) const
{
    int n = 0;
    for (const SaveFile& file : foundSaveFiles)
        if (includeAutoSaves || !file.isAutoSave)
            ++n;
    return n;
}

// The pointer reaches into foundSaveFiles and is good only until that list is gathered or changed
// again. Null means the ID is not listed.
const SaveFile* SaveSystem::FindSlot(int saveID) const
{
    for (const SaveFile& file : foundSaveFiles)
        if (file.saveID == saveID)
            return &file;
    return nullptr;
}

// Addresses a slot by save ID or by its position in the list, and the two differ as soon as an ID
// is missing or the list is sorted by time. With saves 0 and 4 listed in that order, position 1 is
// save ID 4.
const SaveFile* SaveSystem::FindSlot(int elementSlot, int saveID, bool useSaveID) const
{
    if (useSaveID)
        return FindSlot(saveID);
    if (elementSlot < 0 || elementSlot >= static_cast<int>(foundSaveFiles.size()))
        return nullptr;
    return &foundSaveFiles[elementSlot];
}

bool SaveSystem::DoesSaveExist(int saveID) const
{
    return FindSlot(saveID) != nullptr;
}

bool SaveSystem::DoesSaveExist(int elementSlot, int saveID, bool useSaveID) const
{
    return FindSlot(elementSlot, saveID, useSaveID) != nullptr;
}

// An unknown slot gives an empty label and no warning, so a menu can ask for rows that have no
// save.
std::string SaveSystem::GetSaveSlotLabel(int elementSlot, int saveID, bool useSaveID) const
{
    const SaveFile* file = FindSlot(elementSlot, saveID, useSaveID);
    return file ? file->label : std::string();
}

// saveIndex is a position in the freshly gathered list, not a save ID. The new label goes to the
// options, and no save is written here.
void SaveSystem::RenameSave(const std::string& newLabel, int saveIndex)
{
    if (newLabel.empty())
        return;
    // Gathered before the index is checked, so the position is judged against the files there are
    // now.
    GatherSaveFiles();
    if (saveIndex < 0 || saveIndex >= static_cast<int>(foundSaveFiles.size())) {
        VaskDebug::LogWarning("Cannot rename save: slot " + std::to_string(saveIndex) + " does not exist.");
        return;
    }
    foundSaveFiles[saveIndex].label = newLabel;
    Options::UpdateSaveLabels(foundSaveFiles);
}

// Removes the file, its place in the list and its stored label, and forgets it as the last save if
// it was that one.
void SaveSystem::DeleteSave(int saveID)
{
    iSaveFileHandler& handler = GetSaveFileHandler();
    // Walks a copy, so the loop holds even if the handler's Delete leads to a change of the list.
    for (const SaveFile& file : std::vector<SaveFile>(foundSaveFiles))
        if (file.saveID == saveID)
            handler.Delete(file);
    GatherSaveFiles();
    // If the handler still lists the slot after the delete, it is taken out here, or its label
    // would be written back below.
    auto it = std::find_if(foundSaveFiles.begin(), foundSaveFiles.end(), [&](const SaveFile& f) { return f.saveID == saveID; });
    if (it != foundSaveFiles.end())
        foundSaveFiles.erase(it);
    // Rewritten even when the slot is gone, so a later save in that slot does not inherit the old label.
    Options::UpdateSaveLabels(foundSaveFiles);
    // Otherwise ContinueGame would go on asking for the deleted slot.
    if (Options::optionsData && Options::optionsData->lastSaveID == saveID) {
        Options::optionsData->lastSaveID = -1;
        Options::SavePrefs(false);
    }
}

void SaveSystem::DeleteSave(int elementSlot, int saveID, bool useSaveID)
{
    const SaveFile* file = FindSlot(elementSlot, saveID, useSaveID);
    if (!file) {
        VaskDebug::LogWarning("Cannot delete save: file with ID " + std::to_string(useSaveID ? saveID : elementSlot) +
                              " does not exist.");
        return;
    }
    // The ID goes on by value, because the list that file points into is replaced during the
    // delete.
    DeleteSave(file->saveID);
}

void SaveSystem::DeleteProfile(int profileIndex, bool includeActive)
{
    if (!SettingsManager::InUse().useProfiles)
        return;
    // -2 stands for the active profile; other indexes are translated to a profile ID. A negative
    // result means there is no such profile.
    int id = profileIndex == -2 ? Options::GetActiveProfileID() : Options::ProfileIndexToID(profileIndex, includeActive);
    if (id < 0) {
        VaskDebug::LogWarning("Invalid profile index: " + std::to_string(profileIndex) + " - nothing to delete!");
        return;
    }
    DeleteProfileID(id);
}

void SaveSystem::DeleteProfileID(int profileID)
{
    Options::DeleteProfilePrefs(profileID);
}

// ---------------------------------------------------------------- saving

int SaveSystem::FindNewSaveID() const
{
    // Walk the IDs in order even when the list is sorted by time, so an existing slot is never chosen.
    std::vector<int> ids;
    // The first gap above the lowest ID wins: 0, 1, 3 gives 2, and 0, 1, 2 gives 3. Nothing below
    // the lowest ID is offered, so 2, 3 gives 4.
    for (const SaveFile& file : foundSaveFiles)
        ids.push_back(file.saveID);
    std::sort(ids.begin(), ids.end());
    // A repeated ID would pass for a gap: with 1, 1, 2 the second 1 is not the expected 2, and the
    // taken slot 2 would be returned.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // 0 is the autosave's slot, so the first ordinary save is 1.
    if (ids.empty())
        return 1;
    int expected = ids.front() + 1;
    for (size_t i = 1; i < ids.size(); ++i) {
        if (ids[i] != expected)
            return expected;
        expected = ids[i] + 1;
    }
    // This can lie past the last slot; SaveSaveGame turns such an ID away.
    return expected;
}

// Autosaves on the way to the background, not on the way back, and only while no menu locks
// saving.
void SaveSystem::OnApplicationPause(bool paused)
{
    if (!paused)
        return;
    if (IsSavingLocked()) {
        VaskDebug::Log("Going to the background while saving is not possible: no autosave.");
        return;
    }
    SaveAutoSave();
}

// Slot 0 belongs to the autosave. An empty label with overwriting on asks for the handler's
// default label.
void SaveSystem::SaveAutoSave()
{
    SaveSaveGame(0, true, "");
}

void SaveSystem::SaveNewGame(bool overwriteLabel, const std::string& newLabel)
{
    SaveSaveGame(FindNewSaveID(), overwriteLabel, newLabel);
}

// -1 asks for a new slot. Other values go on as they are, and SaveSaveGame checks their range.
void SaveSystem::SaveGame(int saveID, bool overwriteLabel, const std::string& newLabel)
{
    if (saveID == -1)
        SaveNewGame(overwriteLabel, newLabel);
    else
        SaveSaveGame(saveID, overwriteLabel, newLabel);
}

void SaveSystem::SaveGame(int elementSlot, int saveID, bool useSaveID, bool overwriteLabel, const std::string& newLabel)
{
    // A position outside the list turns into -1 and so into a new save: with two saves listed,
    // position 2 makes a third one. The saveID passed in is ignored here.
    if (!useSaveID) {
        if (elementSlot >= 0 && elementSlot < static_cast<int>(foundSaveFiles.size()))
            saveID = foundSaveFiles[elementSlot].saveID;
        else
            saveID = -1;
    }
    SaveGame(saveID, overwriteLabel, newLabel);
}

// Player records are written and looked up under this ID, so a game without a player still has a
// record, under emptyPlayerID.
int SaveSystem::CurrentPlayerIDOrEmpty() const
{
    if (Player* player = KickStarter::player())
        return player->ID;
    return SettingsManager::InUse().emptyPlayerID;
}

// Gathers a message for each missing component instead of stopping at the first. ReturnMainData
// relies on an empty result: it then uses the input, inventory and scene changer without testing
// them for null.
std::vector<std::string> SaveSystem::MissingComponents(bool loading)
{
    const std::string prefix = loading ? "Load failed - no " : "Save failed - no ";
    std::vector<std::string> missing;
    if (!KickStarter::playerInput())
        missing.push_back(prefix + "PlayerInput found.");
    if (!KickStarter::runtimeInventory())
        missing.push_back(prefix + "RuntimeInventory found.");
    if (!KickStarter::sceneChanger())
        missing.push_back(prefix + "SceneChanger found.");
    if (!KickStarter::settingsManager())
        missing.push_back(prefix + "Settings Manager found.");
    return missing;
}

// Without menus there is nothing to lock saving, so the answer is false.
bool SaveSystem::IsSavingLocked(const Action* askingAction)
{
    PlayerMenus* menus = KickStarter::playerMenus();
    return menus && menus->IsSavingLocked(askingAction);
}

// No value means the element is absent or is not a saves list, which keeps that case apart from a
// real offset of 0.
std::optional<int> SaveSystem::SavesListOffset(const std::string& menuName, const std::string& elementName)
{
    PlayerMenus* menus = KickStarter::playerMenus();
    MenuElement* element = menus ? menus->GetElementWithName(menuName, elementName) : nullptr;
    if (!element || !element->IsSavesList())
        return std::nullopt;
    return element->offset;
}

void SaveSystem::MakeSavedPlayerCurrent(int savedID)
{
    const SettingsManager& settings = SettingsManager::InUse();
    Player* present = KickStarter::player();
    // Nothing to do when the saved player already stands there, or when the save recorded no
    // player and none is present.
    if (present ? present->ID == savedID : savedID == settings.emptyPlayerID)
        return;
    // Only a player the settings list can be made again; a scene's own player comes back with its scene.
    const PlayerTemplate* entry = nullptr;
    // There is no break, so if two entries share the ID, the last one that names a template is
    // used.
    for (const PlayerTemplate& p : settings.players)
        if (p.ID == savedID && !p.playerOb.empty())
            entry = &p;
    Engine::World* world = Engine::World::Current();
    std::shared_ptr<Engine::ObjectTemplate> tpl = entry && world ? world->GetResources().LoadTemplate(entry->playerOb, false) : nullptr;
    if (!tpl) {
        // A negative ID is that of a scene's own player or, by default, of no player at all; that
        // neither can be made from the list is expected, so there is no warning.
        if (savedID >= 0)
            VaskDebug::LogWarning("Cannot restore the saved player " + std::to_string(savedID) + " - no player prefab with that ID is defined.");
        return;
    }
    KickStarter::ResetPlayer(tpl, savedID, true, Engine::Quat::Identity(), false, false, false);
}

// Ends running action lists and stops movement, so that nothing begun in the old game goes on
// acting on the restored one.
void SaveSystem::BeforeLoad()
{
    if (ActionListManager* lists = KickStarter::actionListManager())
        lists->KillAllLists();
    if (Engine::World* world = Engine::World::Current())
        for (Moveable* moveable : world->FindObjectsOfType<Moveable>())
            moveable->StopMoving();
}

// Runs on plain scene changes as well as on loads, and before saved state is handed back, so the
// components are refreshed by the time their data reaches them.
void SaveSystem::AfterLoadRefresh()
{
    if (StateHandler* stateHandler = KickStarter::stateHandler())
        stateHandler->AfterLoad();
    if (Engine::World* world = Engine::World::Current()) {
        for (Sound* sound : world->FindObjectsOfType<Sound>())
            sound->AfterLoad();
        for (FollowSortingMap* follower : world->FindObjectsOfType<FollowSortingMap>())
            follower->AfterLoad();
    }
    if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
        inventory->AfterLoad();
    KickStarter::AfterLoad();
}

void SaveSystem::ApplyPlayerData(const PlayerData& record, bool justAnimationData)
{
    if (Player* player = KickStarter::player())
        player->LoadPlayerData(record, justAnimationData);
}

// Covers the share of a record that the camera, the input and the scene changer hold. The carried
// items are not part of it and need their own LoadItems call.
void SaveSystem::ApplyPlayerExtras(const PlayerData& record)
{
    if (MainCamera* camera = KickStarter::mainCamera())
        camera->LoadData(record);
    if (PlayerInput* input = KickStarter::playerInput())
        input->LoadPlayerData(record);
    if (SceneChanger* changer = KickStarter::sceneChanger())
        changer->LoadPlayerData(record, true);
}

// The pointer reaches into saveData->playerData. Saving erases and adds records there, so it must
// not be kept across a save.
PlayerData* SaveSystem::FindPlayerRecord(int playerID)
{
    if (!saveData)
        return nullptr;
    for (PlayerData& p : saveData->playerData)
        if (p.playerID == playerID)
            return &p;
    return nullptr;
}

// Starts from an empty record and lets each present manager fill in its fields; a missing manager
// leaves its fields at their defaults.
PlayerData SaveSystem::BuildPlayerRecord()
{
    PlayerData record;
    if (Engine::Scene* scene = ActiveScene()) {
        record.currentScene = scene->buildIndex;
        record.currentSceneName = scene->name;
    }
    // Each owner writes its share, in the order the record lists them.
    if (SceneChanger* changer = KickStarter::sceneChanger())
        changer->SavePlayerData(record);
    if (PlayerInput* input = KickStarter::playerInput())
        input->SavePlayerData(record);
    if (RuntimeInventory* inventory = KickStarter::runtimeInventory()) {
        // Recipes go first, so that they do not end up among the stored items.
        inventory->RemoveRecipes();
        inventory->SavePlayerData(record);
    }
    if (MainCamera* camera = KickStarter::mainCamera())
        camera->SaveData(record);
    if (Player* player = KickStarter::player())
        player->SavePlayerData(record);
    // Set last, so that no owner's share can leave another ID in the record. FindPlayerRecord
    // finds it again by this value.
    record.playerID = CurrentPlayerIDOrEmpty();
    return record;
}

void SaveSystem::SaveCurrentPlayerData()
{
    // The first save of a game starts with empty data. Later ones build on what is there, which
    // keeps the records of players who are not present.
    if (!saveData)
        saveData = SaveData{};
    int id = CurrentPlayerIDOrEmpty();
    // The old record goes before the new one is added, so this player has exactly one and a lookup
    // cannot hit an outdated copy.
    std::erase_if(saveData->playerData, [&](const PlayerData& p) { return p.playerID == id; });
    saveData->playerData.push_back(BuildPlayerRecord());
}

// Finds only the hooks that sit on the save system's own object. They run before state is
// collected for a save and after it is handed back on a load.
void SaveSystem::RunSaveHooks(bool preSave)
{
    for (ISave* hook : GetObject().GetComponents<ISave>()) {
        if (preSave)
            hook->PreSave();
        else
            hook->PostLoad();
    }
}

// Each refusal before the write raises a Fail event, so whoever waits for the save gets an answer.
// After the checks, state flows from the managers into saveData, then into one string, then to the
// file handler.
void SaveSystem::SaveSaveGame(int saveID, bool overwriteLabel, const std::string& newLabel)
{
    if (saveID < 0 || saveID >= maxSaveSlots) {
        // Such a file would be written but never listed again.
        VaskDebug::LogWarning("Cannot save - save ID " + std::to_string(saveID) + " is outside the slots 0 to " +
                              std::to_string(maxSaveSlots - 1) + ".");
        SaveEvents::Save(FileAccessState::Fail, saveID);
        return;
    }
    // The limit applies to new slots only. With 50 of 50 slots used, a listed slot 7 can still be
    // overwritten, while an unlisted one is refused.
    if (GetNumSlots() >= SettingsManager::InUse().maxSaves && !DoesSaveExist(saveID)) {
        VaskDebug::LogWarning("Cannot save - maximum number of save files has already been reached.");
        SaveEvents::Save(FileAccessState::Fail, saveID);
        return;
    }

    // Listeners and hooks run before anything is collected, so changes they make to the game are
    // part of this save.
    SaveEvents::Save(FileAccessState::Before, saveID);
    RunSaveHooks(true);

    // Brings allLevelData up to date with the open scenes. The rooms are copied from it further
    // down and would otherwise hold older state.
    if (LevelStorage* levelStorage = KickStarter::levelStorage())
        levelStorage->StoreAllOpenLevelData();

    if (std::vector<std::string> missing = MissingComponents(false); !missing.empty()) {
        for (const std::string& warning : missing)
            VaskDebug::LogWarning(warning);
        SaveEvents::Save(FileAccessState::Fail, saveID);
        return;
    }
    // Called before the records are built, so what the hook changes there is still saved. The file
    // has not been written at this point.
    if (GameHooks::Current().onSaved)
        GameHooks::Current().onSaved();

    // Must come before mainData is touched, since this call creates saveData when there is none
    // yet.
    SaveCurrentPlayerData();

    MainData& main = saveData->mainData;
    if (StateHandler* stateHandler = KickStarter::stateHandler())
        stateHandler->SaveMainData(main); // system locks, music and ambience
    if (SettingsManager* settingsManager = KickStarter::settingsManager())
        main.movementMethod = static_cast<int>(settingsManager->movementMethod);
    if (SettingsManager* settingsManager = KickStarter::settingsManager())
        main.activeInputsData = ActiveInput::GetSaveData(settingsManager->activeInputs);
    // Taken from the same source as the record's playerID, so that a load can match the two.
    main.currentPlayerID = CurrentPlayerIDOrEmpty();
    if (PlayerInput* input = KickStarter::playerInput())
        input->SaveMainData(main);
    if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
        inventory->SaveMainData(main);
    if (RuntimeVariables* runtimeVariables = KickStarter::runtimeVariables())
        runtimeVariables->SaveMainData(main.runtimeVariablesData, main.customTokenData);
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->SaveMainData(main);
    if (ActionListAssetManager* assetLists = KickStarter::actionListAssetManager())
        main.activeAssetLists = assetLists->GetSaveData();

    // Without level storage the save is written with an empty list of rooms.
    std::vector<SingleLevelData> rooms;
    if (LevelStorage* levelStorage = KickStarter::levelStorage())
        rooms = levelStorage->allLevelData;
    std::string saveString = Serializer::CreateSaveString(*saveData, rooms);

    // Left empty when the label is not to be overwritten; OnFinishSaveRequest then keeps the one
    // already stored for the slot.
    std::string label;
    if (overwriteLabel)
        label = newLabel.empty() ? GetSaveFileHandler().GetDefaultSaveLabel(saveID) : newLabel;
    SaveFile saveFile(saveID, Options::GetActiveProfileID(), label, "", false, 0);

    // Screenshots are not stored on this platform, so the write happens in this frame.
    requestedSave = saveFile;
    // The request and the answer's target are both in place before Save is called, because the
    // handler may answer from inside that call.
    iSaveFileHandler& handler = GetSaveFileHandler();
    handler.answerTo = this;
    handler.Save(*requestedSave, saveString);
}

// Receives the handler's answer to a save. One that does not match the pending slot and profile is
// ignored.
void SaveSystem::OnFinishSaveRequest(const SaveFile& request, bool wasSuccesful)
{
    if (!SameRequest(requestedSave, request))
        return;
    // A copy: the caller may pass the request itself, which is cleared here.
    const SaveFile saveFile = request;
    // Cleared before an event goes out, so a listener can start another save without its request
    // being wiped here.
    requestedSave.reset();
    if (!wasSuccesful) {
        SaveEvents::Save(FileAccessState::Fail, saveFile.saveID);
        return;
    }
    // The list has to be read again first, or a save in a new slot would have no entry to put the
    // label on.
    GatherSaveFiles();
    if (!saveFile.label.empty()) {
        size_t limit = std::min<size_t>(foundSaveFiles.size(), maxSaveSlots);
        for (size_t i = 0; i < limit; ++i)
            if (foundSaveFiles[i].saveID == saveFile.saveID)
                foundSaveFiles[i].label = saveFile.label;
    }
    // From now on ContinueGame loads this slot, and that includes the autosave.
    if (Options::optionsData)
        Options::optionsData->lastSaveID = saveFile.saveID;
    Options::UpdateSaveLabels(foundSaveFiles);
    // Gathered a second time so that the list carries the labels just stored and the listed entry
    // passed to the event is current.
    GatherSaveFiles();
    // Falls back to the request itself if the handler does not list the file.
    SaveFile finished = saveFile;
    if (const SaveFile* listed = FindSlot(saveFile.saveID))
        finished = *listed;
    SaveEvents::Save(FileAccessState::After, saveFile.saveID, &finished);
}

// ---------------------------------------------------------------- loading

void SaveSystem::LoadAutoSave()
{
    if (const SaveFile* file = FindSlot(0)) {
        LoadSaveGame(*file);
        return;
    }
    VaskDebug::LogWarning("Could not load autosave - file does not exist.");
    SaveEvents::Load(FileAccessState::Fail, 0);
}

void SaveSystem::LoadGame(int saveID)
{
    LoadGame(-1, saveID, true);
}

void SaveSystem::LoadGame(int elementSlot, int saveID, bool useSaveID)
{
    const SaveFile* file = FindSlot(elementSlot, saveID, useSaveID);
    if (!file) {
        // The warning and the event carry the number that was asked for, which is a list position
        // and not a save ID when useSaveID is off.
        int id = useSaveID ? saveID : elementSlot;
        VaskDebug::LogWarning("Could not load game: file with ID " + std::to_string(id) + " does not exist.");
        SaveEvents::Load(FileAccessState::Fail, id);
        return;
    }
    LoadSaveGame(*file);
}

void SaveSystem::ContinueGame()
{
    int last = Options::optionsData ? Options::optionsData->lastSaveID : -1;
    if (last < 0) {
        // Nothing to continue: answer the request so a waiting action ends.
        SaveEvents::Load(FileAccessState::Fail, last);
        return;
    }
    LoadGame(last);
}

// Only starts the load; the contents arrive in ReceiveDataToLoad. A second request before the
// answer replaces the first, whose answer is then dropped unless slot and profile are the same.
void SaveSystem::LoadSaveGame(const SaveFile& saveFile)
{
    requestedLoad = saveFile;
    iSaveFileHandler& handler = GetSaveFileHandler();
    handler.answerTo = this;
    handler.Load(saveFile, true);
}

void SaveSystem::ReceiveDataToImport(const SaveFile& received, const std::string& saveFileContents)
{
    if (!SameRequest(requestedImport, received))
        return;
    const SaveFile saveFile = received; // the caller may pass the request itself, which is cleared here
    requestedImport.reset();
    SaveEvents::Load(FileAccessState::Fail, saveFile.saveID);
}

// Turns the handler's text into a running load. All refusals come before the Before event; after
// it the old data is replaced, the old game is stopped, and either a scene change or a direct call
// leads on to OnAfterSceneLoad.
void SaveSystem::ReceiveDataToLoad(const SaveFile& received, const std::string& saveFileContents)
{
    if (!SameRequest(requestedLoad, received))
        return;
    const SaveFile saveFile = received; // the caller may pass the request itself, which is cleared here
    requestedLoad.reset();
    // Empty contents count as a failed read.
    if (saveFileContents.empty()) {
        SaveEvents::Load(FileAccessState::Fail, saveFile.saveID);
        return;
    }

    // Both parts are parsed and checked before anything changes; a bad file leaves the game as it was.
    std::string error;
    std::optional<SaveParts> parts = Serializer::ParseSaveString(saveFileContents, &error);
    if (!parts) {
        VaskDebug::LogWarning("Could not load save " + std::to_string(saveFile.saveID) + ": " + error);
        SaveEvents::Load(FileAccessState::Fail, saveFile.saveID);
        return;
    }
    const SettingsManager& settings = SettingsManager::InUse();
    const MainData& main = parts->saveData.mainData;
    // Used only to choose the scene. Without player switching a positive ID is looked up as player
    // 0, so a save made as player 2 opens the scene in record 0.
    int recordID = main.currentPlayerID;
    if (settings.playerSwitching != PlayerSwitching::Allow && recordID > 0)
        recordID = 0;
    // The present scene stands in when the save has no record for that player.
    int sceneToLoad = CurrentSceneNumber();
    for (const PlayerData& p : parts->saveData.playerData) {
        if (p.playerID == recordID) {
            sceneToLoad = p.currentScene;
            break;
        }
    }
    Engine::World* world = Engine::World::Current();
    // Only a scene that has to be entered is checked, so a load that stays in the present scene is
    // not refused here.
    if (world && sceneToLoad != CurrentSceneNumber() && world->SceneNameAt(sceneToLoad).empty()) {
        VaskDebug::LogWarning("Could not load save " + std::to_string(saveFile.saveID) + ": scene " +
                              std::to_string(sceneToLoad) + " is not in the build.");
        SaveEvents::Load(FileAccessState::Fail, saveFile.saveID);
        return;
    }

    // Scenes the build no longer has keep no stored state.
    if (world)
        std::erase_if(parts->rooms, [&](const SingleLevelData& room) {
            if (!world->SceneNameAt(room.sceneNumber).empty())
                return false;
            VaskDebug::LogWarning("Skipped the saved state of scene " + std::to_string(room.sceneNumber) +
                                  ": the build has no scene with that number.");
            return true;
        });

    SaveFile loading = saveFile;
    SaveEvents::Load(FileAccessState::Before, saveFile.saveID, &loading);
    // The parsed data is moved out, so main, which refers into parts, must not be read from here
    // on.
    saveData = std::move(parts->saveData);
    // When scene objects are left out of the load, the running game keeps its own stored rooms.
    if (activeSelectiveLoad.loadSceneObjects)
        if (LevelStorage* levelStorage = KickStarter::levelStorage())
            levelStorage->allLevelData = std::move(parts->rooms);

    // Comes before the player is replaced and the scene changes, while the old game's lists and
    // characters are still there to be stopped.
    BeforeLoad();
    // 5. The saved current player
    if (settings.playerSwitching == PlayerSwitching::Allow)
        MakeSavedPlayerCurrent(saveData->mainData.currentPlayerID);

    // A load's scene change does not store the scene being left over the loaded record.
    auto change = [&](int scene, bool force) {
        if (SceneChanger* changer = KickStarter::sceneChanger())
            changer->ChangeScene(SceneInfo(scene), false, force);
        else if (world)
            world->LoadScene(scene);
    };
    // In each branch loadingGame is set before the step that leads to OnAfterSceneLoad, which
    // reads it to know that a load is under way.
    if (settings.reloadSceneWhenLoading) {
        loadingGame = LoadingGame::InNewScene;
        change(sceneToLoad, true);
    } else if (sceneToLoad != CurrentSceneNumber() && activeSelectiveLoad.loadScene) {
        loadingGame = LoadingGame::InNewScene;
        change(sceneToLoad, false);
    } else {
        // Also taken when the save lies in another scene but scene loading is switched off: the
        // state is then applied to the present scene.
        loadingGame = LoadingGame::InSameScene;
        if (world) {
            // Looping sounds and music play on through a load into the same scene.
            for (Sound* sound : world->FindObjectsOfType<Sound>())
                if (sound->soundType != SoundType::Music && !sound->IsLooping())
                    sound->Stop();
        }
        // No scene is loaded here, so no scene event would make this call.
        OnAfterSceneLoad();
    }
}

// Completes single-mode scene changes as well as loads, and loadingGame tells them apart. A load
// hands back the saved state, a player switch only that player's camera, input and scene changer
// data, and a plain change gets just the refresh.
void SaveSystem::OnAfterSceneLoad()
{
    AfterLoadRefresh();
    LoadingGame loading = loadingGame;
    if (loading == LoadingGame::InSameScene || loading == LoadingGame::InNewScene) {
        // A conversation of the old game must not still be running when the saved state comes in.
        if (Dialog* dialog = KickStarter::dialog())
            dialog->KillDialog(true, true);
        // Global state comes before the scene's own: the player and the variables are back by the
        // time the level data is applied.
        ReturnMainData();
        if (LevelStorage* levelStorage = KickStarter::levelStorage())
            levelStorage->ReturnCurrentLevelData(true);
        // Hooks and listeners come after the restore, so they see the loaded game.
        RunSaveHooks(false);
        // The slot is not carried across the scene change, so the event gives -1 in its place.
        SaveEvents::Load(FileAccessState::After, -1);
    }
    if (loading == LoadingGame::JustSwitchingPlayer) {
        if (PlayerData* record = FindPlayerRecord(CurrentPlayerIDOrEmpty()))
            ApplyPlayerExtras(*record);
    } else {
        // The choice of what to load holds for one load. A plain scene change resets it too, while
        // a player switch leaves it alone.
        activeSelectiveLoad = SelectiveLoad{};
    }
    // 6. The game's journal re-reads its progress
    if (GameHooks::Current().afterLoad)
        GameHooks::Current().afterLoad();
    // Two scene changes in quick succession must not leave two routines waiting, or the first
    // would clear loadingGame while the second still needs it.
    StopRoutine("ReturnToGameplay");
    StartRoutine(ReturnToGameplay(loading), "ReturnToGameplay");
}

// Ends the Cutscene state that ReturnMainData set. The kind of load is passed by value, so it
// stays known through the waits whatever happens to loadingGame.
Engine::Routine SaveSystem::ReturnToGameplay(LoadingGame loading)
{
    co_await Engine::WaitForEndOfFrame{};
    // Real time: a save made behind a pausing menu loads with that menu on and the game's clock stopped, and
    // gameplay must still come back.
    co_await Engine::WaitRealSeconds{gameplayInvokeTime};
    if (loading != LoadingGame::No) {
        // The tap that asked for the load must not act in the restored game.
        if (PlayerInput* input = KickStarter::playerInput())
            input->ResetMouseClick();
        // The Cutscene state held while the load completed gives way to whatever the restored game calls for:
        // a pause when the save brought back a pausing menu (once the camera shows the scene again), as when a
        // list ends behind one.
        if (StateHandler* stateHandler = KickStarter::stateHandler(); stateHandler && stateHandler->IsInCutscene()) {
            PlayerMenus* menus = KickStarter::playerMenus();
            MainCamera* camera = KickStarter::mainCamera();
            if (menus && camera && menus->ArePauseMenusOn(nullptr))
                camera->PauseGame(true);
            else
                stateHandler->RestoreLastNonPausedState();
        }
        if (loading == LoadingGame::InSameScene || loading == LoadingGame::InNewScene)
            if (SceneSettings* sceneSettings = KickStarter::sceneSettings())
                sceneSettings->OnLoad();
    }
    // Raised before loadingGame is cleared, so listeners can still read from it that a load or
    // player switch is just ending.
    SaveEvents::AfterChangeScene(loading);
    loadingGame = LoadingGame::No;
}

// Hands the global state and the present player's record back to the managers in the numbered
// order. If a required component is missing, it warns and hands back nothing.
void SaveSystem::ReturnMainData()
{
    if (!saveData)
        return;
    if (std::vector<std::string> missing = MissingComponents(true); !missing.empty()) {
        for (const std::string& warning : missing)
            VaskDebug::LogWarning(warning);
        return;
    }
    const SelectiveLoad& selective = activeSelectiveLoad;
    MainData& main = saveData->mainData;
    const int presentID = CurrentPlayerIDOrEmpty();
    PlayerData* record = FindPlayerRecord(presentID);
    // A save from when the scene held its own player names him by the scene's local ID (-2 and below); now
    // that the scene has none, the player standing there takes his record, or the carried items would be lost.
    if (!record && KickStarter::player() && main.currentPlayerID <= -2 && main.currentPlayerID != presentID)
        if ((record = FindPlayerRecord(main.currentPlayerID))) {
            // Both IDs change together, so later lookups and the next save use the player now
            // present. With -5 saved and player 0 standing there, record -5 becomes record 0.
            record->playerID = presentID;
            main.currentPlayerID = presentID;
        }
    PlayerInput* input = KickStarter::playerInput();
    RuntimeInventory* inventory = KickStarter::runtimeInventory();

    // 2. The current player's record
    if (record) {
        // The character and the camera are restored separately: the camera goes with the scene
        // objects, so a load of the player alone leaves the view as it is.
        if (selective.loadPlayer)
            ApplyPlayerData(*record, false);
        if (selective.loadSceneObjects)
            if (MainCamera* camera = KickStarter::mainCamera())
                camera->LoadData(*record);
    }
    // 3. State handler, running asset lists, active inputs
    if (StateHandler* stateHandler = KickStarter::stateHandler())
        stateHandler->LoadMainData(main);
    if (ActionListAssetManager* assetLists = KickStarter::actionListAssetManager())
        assetLists->LoadData(main.activeAssetLists);
    if (SettingsManager* settingsManager = KickStarter::settingsManager())
        ActiveInput::LoadSaveData(settingsManager->activeInputs, main.activeInputsData);
    // 4. Scene changer and input locks
    if (record) {
        // Used without a null test, because MissingComponents has already made sure of the scene
        // changer.
        if (selective.loadScene)
            KickStarter::sceneChanger()->LoadPlayerData(*record, selective.loadSubScenes);
        if (selective.loadPlayer)
            input->LoadPlayerData(*record);
    }
    // 5. and 6. Carried items and the selection
    inventory->RemoveRecipes();
    // With a record, the items and the selection are restored in one call. Without one, the
    // carried items stay as they are, and the saved selection is applied only if that item is
    // among them.
    if (selective.loadInventory) {
        if (record)
            inventory->LoadItems(record->inventoryData, main.selectedInventoryID, main.isGivingItem);
        else if (InvItem* selected = inventory->GetItem(main.selectedInventoryID))
            inventory->SelectItem(selected, main.isGivingItem ? SelectItemMode::Give : SelectItemMode::Use);
    }
    inventory->RemoveRecipes();
    // 7. Player input main data
    input->LoadMainData(main);
    // 8. Global variables and tokens
    if (selective.loadVariables) {
        VariablesData::AssignVariables(std::string_view(main.runtimeVariablesData), false);
        if (RuntimeVariables* runtimeVariables = KickStarter::runtimeVariables())
            runtimeVariables->AssignCustomTokensFromString(main.customTokenData);
    }
    // 9. Menus
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->LoadMainData(main);
    // 10. Hand-back: hidden scene, game speed, Cutscene until the return to gameplay, fade in
    if (SceneSettings* sceneSettings = KickStarter::sceneSettings())
        sceneSettings->StopAllRoutines();
    // Sends the input's own stored value back through its setter, after LoadMainData has had the
    // chance to change it.
    input->SetTimeScale(input->timeScale);
    // ReturnToGameplay looks for this state and releases it; until then the restored game is held.
    if (StateHandler* stateHandler = KickStarter::stateHandler())
        stateHandler->SetGameState(GameState::Cutscene);
    if (MainCamera* camera = KickStarter::mainCamera()) {
        // Hidden before the fade starts, so the restored scene does not flash up first.
        camera->HideScene();
        camera->FadeIn(0.5f);
    }
}

void SaveSystem::GatherImportFiles(int boolID, const std::string& separateProductName, const std::string& separateFilePrefix)
{
    // Import candidates have a list of their own, so gathering them leaves the game's slots alone.
    foundImportFiles = GetSaveFileHandler().GatherImportFiles(Options::GetActiveProfileID(), boolID, separateProductName,
                                                              separateFilePrefix);
}

void SaveSystem::ImportGame(int elementSlot)
{
    EventManager::OnFailImporting.Raise();
}

// ---------------------------------------------------------------- player records

bool SaveSystem::DoesPlayerDataExist(int playerID) const
{
    // The cast is needed only because FindPlayerRecord hands out a writable pointer; nothing is
    // changed here.
    return const_cast<SaveSystem*>(this)->FindPlayerRecord(playerID) != nullptr;
}

// The two switches are independent, so items can be loaded without touching the character and the
// other way round. An unknown ID changes nothing. No selected item is restored, unlike in a full
// load.
void SaveSystem::AssignPlayerData(int playerID, bool loadInventory, bool apply)
{
    PlayerData* record = FindPlayerRecord(playerID);
    if (!record)
        return;
    if (apply)
        ApplyPlayerData(*record, false);
    if (loadInventory)
        if (RuntimeInventory* inventory = KickStarter::runtimeInventory())
            inventory->LoadItems(record->inventoryData);
}

// Restores the character first and then the camera, input and scene changer data. Carried items
// are left out; AssignPlayerData loads those.
void SaveSystem::AssignPlayerAllData(int playerID)
{
    PlayerData* record = FindPlayerRecord(playerID);
    if (!record)
        return;
    ApplyPlayerData(*record, false);
    ApplyPlayerExtras(*record);
}

// The true flag limits the character to the animation part of the record, and the record's other
// parts are not applied.
void SaveSystem::AssignPlayerAnimData(int playerID)
{
    if (PlayerData* record = FindPlayerRecord(playerID))
        ApplyPlayerData(*record, true);
}

} // namespace Vask
