/*
 * Holds the player's options in memory, one set at a time for the active profile, and keeps them
 * in step with a replaceable store. The setters share one path: change optionsData, write it
 * through SavePrefs, then raise an event, so listeners find the new value already in place.
 * Options must be loaded before setters have any effect; until then getters fall back to defaults.
 * Profiles are addressed either by ID, their slot in the store, or by index, their position among
 * the existing ones, and ProfileIndexToID translates between the two. With profiles switched off,
 * ID 0 serves for everything.
 */
#include "framework/save/Options.h"

#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/languages/LocalisationTables.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/SaveEvents.h"
#include "framework/save/SaveHooks.h"
#include "framework/core/SettingsManager.h"
#include "framework/save/SaveSystem.h"
#include "framework/save/SaveText.h"
#include "framework/save/Serializer.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/VariablesData.h"

#include "engine/core/Object.h"

namespace Vask {

// Empty until options are loaded or a profile is created.
std::optional<OptionsData> Options::optionsData;

namespace {
/// While a run-only language is in effect: the language the stored options keep.
std::optional<int> storedLanguage;
} // namespace
// When set, it takes the place of the key store for all option access.
std::shared_ptr<iOptionsFileHandler> Options::optionsFileHandlerOverride;

namespace {
bool UsesProfiles() { return SettingsManager::InUse().useProfiles; }
} // namespace

iOptionsFileHandler& Options::GetFileHandler()
{
    // Created on first use and then kept, so the returned reference outlives the call.
    static OptionsFileHandler_KeyStore keyStore;
    return optionsFileHandlerOverride ? *optionsFileHandlerOverride : keyStore;
}

// Clears both values together; a leftover stored language would otherwise be written into the next
// options saved.
void Options::Reset()
{
    optionsData.reset();
    storedLanguage.reset();
}

OptionsData Options::Defaults(int profileID)
{
    const SettingsManager& s = SettingsManager::InUse();
    return OptionsData(s.defaultLanguage, s.defaultShowSubtitles, s.defaultSfxVolume, s.defaultMusicVolume,
                       s.defaultSpeechVolume, profileID);
}

void Options::RunHooks(bool preSave)
{
    // Hooks are components on the same object as the Options component, so without that object
    // there are none to run.
    Options* options = KickStarter::options();
    if (!options)
        return;
    for (ISaveOptions* hook : options->GetObject().GetComponents<ISaveOptions>()) {
        if (preSave)
            hook->PreSaveOptions();
        else
            hook->PostLoadOptions();
    }
}

void Options::LoadPrefs()
{
    RunHooks(false);
    // Asks for a missing profile to be written at once, so the active profile exists in the store
    // afterwards.
    optionsData = LoadPrefsFromID(GetActiveProfileID(), false, true);
    // The stored language must be one the game has; the choice is written back when it had to change.
    RuntimeLanguages* languages = KickStarter::runtimeLanguages();
    const int count = languages ? static_cast<int>(languages->Languages().size()) : 0;
    // With 3 languages the valid indices are 0 to 2, so a stored 3 falls back to 0. When no
    // languages are known the check is skipped, as any index would fail it.
    if (count > 0 && (optionsData->language < 0 || optionsData->language >= count)) {
        VaskDebug::LogWarning("Language set to an invalid index - reverting to original language.");
        optionsData->language = 0;
        SavePrefs(false);
    }
    FollowLanguage();
    if (SaveSystem* saveSystem = KickStarter::saveSystem())
        saveSystem->GatherSaveFiles();
}

void Options::FollowLanguage()
{
    // The game's own text sheets show the language the options hold.
    if (optionsData)
        LocalisationTables::SetLanguageFromIndex(optionsData->language);
}

void Options::SavePrefs(bool updateVariables)
{
    if (!optionsData)
        return;
    // Collecting the global variables is optional: callers that changed a single option pass false
    // and keep the variables text as it was.
    if (updateVariables) {
        if (std::vector<GVar>* globals = GlobalVariables::GetAllVars()) {
            GlobalVariables::DownloadAll();
            optionsData->linkedVariables = VariablesData::CreateVariablesData(*globals, true, VariableLocation::Global);
        }
    }
    // A copy is written so that a run-only language stays in memory alone: with 0 stored and 2 in
    // use for this run, the store gets 0 and optionsData keeps 2.
    OptionsData stored = *optionsData;
    if (storedLanguage)
        stored.language = *storedLanguage;
    std::string text = Serializer::SerializeObject(stored, true);
    // Empty text is not written, which leaves the previously stored options in place.
    if (!text.empty())
        GetFileHandler().SaveOptions(GetActiveProfileID(), text, false);
    RunHooks(true);
}

// Returns the stored options, or defaults when there are none or they cannot be read. Without
// doSave, optionsData is left untouched, so other profiles can be looked at freely.
OptionsData Options::LoadPrefsFromID(int profileID, bool showLog, bool doSave)
{
    if (DoesProfileIDExist(profileID)) {
        std::string text = GetFileHandler().LoadOptions(profileID, showLog);
        if (!text.empty()) {
            if (std::optional<OptionsData> stored = Serializer::DeserializeOptionsData(text))
                return *stored;
            // The stored text stays as it is until the player changes an option, so nothing is lost by reading it.
            VaskDebug::LogWarning("Could not read the options of profile " + std::to_string(profileID) +
                                  " - using default options.");
            return Defaults(profileID);
        }
    }
    OptionsData made = Defaults(profileID);
    // SavePrefs writes optionsData to the active profile, not to profileID, so doSave is meant for
    // loading the active one.
    if (doSave) {
        optionsData = made;
        SavePrefs(true);
    }
    return made;
}

// Writes to any profile without changing optionsData or running hooks, which is what renaming an
// inactive profile needs.
void Options::SavePrefsToID(int ID, const OptionsData& data, bool showLog)
{
    std::string text = Serializer::SerializeObject(data, true);
    if (!text.empty())
        GetFileHandler().SaveOptions(ID, text, showLog);
}

int Options::GetActiveProfileID()
{
    return UsesProfiles() ? GetFileHandler().GetActiveProfile() : 0;
}

void Options::SetActiveProfileID(int profileID)
{
    if (UsesProfiles())
        GetFileHandler().SetActiveProfile(profileID);
}

bool Options::DoesProfileIDExist(int profileID)
{
    if (!UsesProfiles())
        profileID = 0;
    // Valid IDs run from 0 to maxProfiles - 1; others are refused before the store is asked.
    return profileID >= 0 && profileID < maxProfiles && GetFileHandler().DoesProfileExist(profileID);
}

// Turns a list position into an ID, or -1 when there is no such position. With profiles 0, 2 and 5
// and 2 active, index 1 gives 2 when the active one is included and 5 when it is not.
int Options::ProfileIndexToID(int index, bool includeActive)
{
    if (!UsesProfiles())
        return 0;
    int active = GetActiveProfileID();
    int position = 0;
    for (int id = 0; id < maxProfiles; ++id) {
        if (!GetFileHandler().DoesProfileExist(id) || (!includeActive && id == active))
            continue;
        // Skipped profiles never reach this line, so position counts only those that belong to the
        // list.
        if (position++ == index)
            return id;
    }
    return -1;
}

bool Options::DoesProfileExist(int index, bool includeActive)
{
    return ProfileIndexToID(index, includeActive) >= 0;
}

bool Options::DoesProfileExist(const std::string& label)
{
    for (int id = 0; id < maxProfiles; ++id)
        if (DoesProfileIDExist(id) && GetProfileIDName(id) == label)
            return true;
    return false;
}

int Options::CreateProfile(const std::string& label)
{
    int newID = -1;
    // Takes the lowest free ID, so the slot of a deleted profile is used again.
    for (int id = 0; id < maxProfiles; ++id) {
        if (!GetFileHandler().DoesProfileExist(id)) {
            newID = id;
            break;
        }
    }
    if (newID < 0) {
        // Taking an existing ID would overwrite that profile's options.
        VaskDebug::LogWarning("Cannot create a new profile - the maximum of " + std::to_string(maxProfiles) +
                              " profiles has been reached.");
        return -1;
    }
    // A new profile starts as a copy of the options in use, under its own ID.
    OptionsData made(optionsData ? *optionsData : Defaults(newID), newID);
    if (!label.empty())
        made.label = label;
    // Must come before SavePrefs, which writes to the active profile; otherwise the previous
    // profile would be overwritten.
    SetActiveProfileID(newID);
    optionsData = made;
    SavePrefs(false);
    if (SaveSystem* saveSystem = KickStarter::saveSystem())
        saveSystem->GatherSaveFiles();
    return newID;
}

bool Options::SwitchProfile(int index, bool includeActive)
{
    // ProfileIndexToID answers 0 when profiles are off, so that case is turned into a failure
    // here.
    int id = UsesProfiles() ? ProfileIndexToID(index, includeActive) : -1;
    if (id < 0) {
        VaskDebug::LogWarning("Profile switch failed - " + std::to_string(index) + " doesn't exist");
        return false;
    }
    return SwitchProfileID(id);
}

// Makes an existing profile active, loads its options, and then brings language, save files and
// linked variables in line with them. The event comes last, so listeners see the finished switch.
bool Options::SwitchProfileID(int profileID)
{
    if (!DoesProfileIDExist(profileID)) {
        VaskDebug::LogWarning("Cannot switch to profile ID " + std::to_string(profileID) + ", as it has not been created.");
        return false;
    }
    SetActiveProfileID(profileID);
    RunHooks(false);
    optionsData = LoadPrefsFromID(profileID, false, false);
    VaskDebug::Log("Switched to profile " + std::to_string(profileID) + ": '" + optionsData->label + "'");
    FollowLanguage();
    if (SaveSystem* saveSystem = KickStarter::saveSystem())
        saveSystem->GatherSaveFiles();
    if (GlobalVariables::GetAllVars())
        VariablesData::AssignVariables(std::string_view(optionsData->linkedVariables), true);
    SaveEvents::SwitchProfile(profileID);
    return true;
}

void Options::RenameProfile(const std::string& newProfileLabel, int profileIndex, bool includeActive)
{
    if (newProfileLabel.empty() || !UsesProfiles())
        return;
    // -2 stands for the active profile, whatever its position; other negative indices find
    // nothing.
    int id = profileIndex == -2 ? GetActiveProfileID() : ProfileIndexToID(profileIndex, includeActive);
    if (id < 0) {
        VaskDebug::LogWarning("Invalid profile index: " + std::to_string(profileIndex) + " - nothing to delete!");
        return;
    }
    RenameProfileID(newProfileLabel, id);
}

void Options::RenameProfileID(const std::string& newProfileLabel, int profileID)
{
    if (newProfileLabel.empty() || !UsesProfiles())
        return;
    // The active profile is renamed in memory and then saved, since a change made in the store
    // alone would be lost at the next SavePrefs.
    if (profileID == GetActiveProfileID() && optionsData) {
        optionsData->label = newProfileLabel;
        SavePrefs(false);
    } else if (DoesProfileIDExist(profileID)) {
        OptionsData other = LoadPrefsFromID(profileID, false, false);
        other.label = newProfileLabel;
        SavePrefsToID(profileID, other, false);
    } else {
        VaskDebug::LogWarning("Cannot rename profile " + std::to_string(profileID) + " as it does not exist!");
    }
}

void Options::DeleteProfilePrefs(int profileID)
{
    if (!UsesProfiles() || profileID < 0)
        return;
    if (!DoesProfileIDExist(profileID)) {
        VaskDebug::LogWarning("Cannot delete profile ID " + std::to_string(profileID) + " as it does not exist!");
        return;
    }
    // Noted before the deletion, as it decides whether another profile has to take over.
    bool wasActive = profileID == GetActiveProfileID();
    SaveSystem::GetSaveFileHandler().DeleteAll(profileID);
    GetFileHandler().DeleteOptions(profileID);
    if (wasActive) {
        int next = -1;
        // Stops at the first profile left: with 1 and 3 remaining, 1 becomes active.
        for (int id = 0; id < maxProfiles && next < 0; ++id)
            if (GetFileHandler().DoesProfileExist(id))
                next = id;
        SwitchProfileID(next < 0 ? 0 : next);
        if (SaveSystem* saveSystem = KickStarter::saveSystem())
            saveSystem->GatherSaveFiles();
    }
    VaskDebug::Log("Profile ID " + std::to_string(profileID) + " deleted.");
}

std::string Options::GetProfileName(int index, bool includeActive)
{
    int id = ProfileIndexToID(index, includeActive);
    return id < 0 ? std::string() : GetProfileIDName(id);
}

std::string Options::GetProfileIDName(int profileID)
{
    // The active profile's label comes from memory, which spares a read of the store.
    if (profileID == GetActiveProfileID() && optionsData)
        return optionsData->label;
    if (!DoesProfileIDExist(profileID))
        return "";
    return LoadPrefsFromID(profileID, false, false).label;
}

int Options::GetNumProfiles()
{
    if (!UsesProfiles())
        return 1;
    int count = 0;
    for (int id = 0; id < maxProfiles; ++id)
        if (GetFileHandler().DoesProfileExist(id))
            ++count;
    // Reports at least 1, even before any profile has been stored.
    return std::max(count, 1);
}

void Options::UpdateSaveLabels(const std::vector<SaveFile>& foundSaveFiles)
{
    if (!optionsData)
        return;
    std::string names;
    for (const SaveFile& file : foundSaveFiles) {
        if (!names.empty())
            names += '|';
        // Builds one text of ID and label pairs: saves 0 and 3 labelled Forest and Cave give
        // "0:Forest|3:Cave".
        names += std::to_string(file.saveID) + ":" + file.GetSafeLabel();
    }
    optionsData->saveFileNames = names;
    SavePrefs(false);
}

namespace {
bool HaveOptions()
{
    if (Options::optionsData)
        return true;
    VaskDebug::LogWarning("Could not find Options data!");
    return false;
}
} // namespace

int Options::GetLanguage() { return optionsData ? optionsData->language : 0; }

void Options::SetLanguage(int language)
{
    if (!HaveOptions())
        return;
    // Cleared before saving, or SavePrefs would write the old language in place of the one just
    // chosen.
    storedLanguage.reset();
    optionsData->language = language;
    SavePrefs(false);
    FollowLanguage();
    SaveEvents::ChangeLanguage(language);
}

// Changes the language without writing it to the store; later saves of other options keep the
// earlier choice.
void Options::SetLanguageForThisRun(int language)
{
    if (!HaveOptions())
        return;
    // Only the first call notes the language. With 0 stored, switching to 2 and then to 1 still
    // leaves 0 to be kept.
    if (!storedLanguage)
        storedLanguage = optionsData->language;
    optionsData->language = language;
    FollowLanguage();
    SaveEvents::ChangeLanguage(language);
}

bool Options::AreSubtitlesOn() { return optionsData && optionsData->showSubtitles; }

void Options::SetSubtitles(bool showSubtitles)
{
    if (!HaveOptions())
        return;
    optionsData->showSubtitles = showSubtitles;
    SavePrefs(false);
    SaveEvents::ChangeSubtitles(showSubtitles);
}

float Options::GetSFXVolume() { return optionsData ? optionsData->sfxVolume : SettingsManager::InUse().defaultSfxVolume; }
float Options::GetMusicVolume() { return optionsData ? optionsData->musicVolume : SettingsManager::InUse().defaultMusicVolume; }
float Options::GetSpeechVolume() { return optionsData ? optionsData->speechVolume : SettingsManager::InUse().defaultSpeechVolume; }
void Options::SetSFXVolume(float volume) { SetVolume(SoundType::SFX, volume); }
void Options::SetMusicVolume(float volume) { SetVolume(SoundType::Music, volume); }
void Options::SetSpeechVolume(float volume) { SetVolume(SoundType::Speech, volume); }

void Options::SetVolume(SoundType soundType, float volume)
{
    // Negative volumes are ignored without a warning; 0 is accepted.
    if (volume < 0)
        return;
    if (!HaveOptions())
        return;
    switch (soundType) {
    case SoundType::Music:
        optionsData->musicVolume = volume;
        break;
    case SoundType::Speech:
        optionsData->speechVolume = volume;
        break;
    // Any type other than music or speech sets the effects volume.
    default:
        optionsData->sfxVolume = volume;
        break;
    }
    SavePrefs(false);
    // Sounds and speech lines re-apply their volume from this event.
    SaveEvents::ChangeVolume(soundType, volume);
}

} // namespace Vask
