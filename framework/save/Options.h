#pragma once
// The player's options per profile, kept in the key-value store through the options handler.
#include "engine/core/Component.h"
#include "framework/save/OptionsData.h"
#include "framework/save/OptionsFileHandler.h"
#include "framework/save/SaveFile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vask {

enum class SoundType;

class Options : public Engine::Component {
    ENGINE_TYPE(Options)
public:
    /// The active profile's options (none before the first load).
    static std::optional<OptionsData> optionsData;
    static constexpr int maxProfiles = 50;
    /// Replaces the key-value store handler (null: the default).
    static std::shared_ptr<iOptionsFileHandler> optionsFileHandlerOverride;
    static iOptionsFileHandler& GetFileHandler();

    /// Start-up: hooks, then the active profile's options (defaults when none), written when new.
    static void LoadPrefs();
    /// Writes the active options; with updateVariables the options-linked globals are refreshed first.
    static void SavePrefs(bool updateVariables = true);
    /// A profile's options: the stored record, or defaults under that ID (with doSave made active and written).
    /// Unreadable stored options give defaults with a warning and are left as stored.
    static OptionsData LoadPrefsFromID(int profileID, bool showLog, bool doSave);
    static void SavePrefsToID(int ID, const OptionsData& data, bool showLog);

    static int GetActiveProfileID();
    static void SetActiveProfileID(int profileID);
    static bool DoesProfileIDExist(int profileID);
    static bool DoesProfileExist(int index, bool includeActive);
    static bool DoesProfileExist(const std::string& label);
    /// The ID of the existing profile at that position (IDs 0..49, the active one skipped unless included); -1.
    static int ProfileIndexToID(int index, bool includeActive);
    /// A copy of the current options under the first free ID, made active; -1 when all 50 exist.
    static int CreateProfile(const std::string& label = "");
    static bool SwitchProfile(int index, bool includeActive);
    static bool SwitchProfileID(int profileID);
    /// Index -2: the active profile.
    static void RenameProfile(const std::string& newProfileLabel, int profileIndex, bool includeActive);
    static void RenameProfileID(const std::string& newProfileLabel, int profileID);
    static void DeleteProfilePrefs(int profileID);
    static std::string GetProfileName(int index, bool includeActive);
    static std::string GetProfileIDName(int profileID);
    /// Existing profiles, at least 1; 1 when profiles are disabled.
    static int GetNumProfiles();
    /// Writes the slots' labels into the options and stores them.
    static void UpdateSaveLabels(const std::vector<SaveFile>& foundSaveFiles);

    static int GetLanguage();
    static void SetLanguage(int language);
    /// Plays this run in a language while the stored options keep the one chosen before (a command-line
    /// choice); a later SetLanguage stores its choice as usual.
    static void SetLanguageForThisRun(int language);
    static bool AreSubtitlesOn();
    static void SetSubtitles(bool showSubtitles);
    static float GetSFXVolume();
    static float GetMusicVolume();
    static float GetSpeechVolume();
    static void SetSFXVolume(float volume);
    static void SetMusicVolume(float volume);
    static void SetSpeechVolume(float volume);
    /// Ignored below 0; stored, written, then the volume-changed event.
    static void SetVolume(SoundType soundType, float volume);

    /// Forgets the loaded options (a new run or test).
    static void Reset();

private:
    static void RunHooks(bool preSave);
    static void FollowLanguage();
    static OptionsData Defaults(int profileID);
};

} // namespace Vask
