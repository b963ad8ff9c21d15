#pragma once
// The settings the save system, options and profiles read: a mirror of the settings asset's save fields,
// refreshed from the asset whenever it exists, and set directly where there is none (tools, tests).
#include <string>

namespace Vask {

/// How a slot's label shows its last write time.
enum class SaveTimeDisplay { DateOnly = 0, TimeAndDate = 1, None = 2, CustomFormat = 3 };

struct SaveSettings {
    std::string saveFileName;            ///< "" derives it from the data folder once, at first use
    int maxSaves = 50;                   ///< slots per profile, the autosave included
    bool useProfiles = false;
    bool useJsonSerialization = false;   ///< binary unless asked
    SaveTimeDisplay saveTimeDisplay = SaveTimeDisplay::DateOnly;
    std::string customSaveFormat;        ///< strftime pattern for CustomFormat
    bool orderSavesByUpdateTime = false;
    bool takeSaveScreenshots = false;
    bool reloadSceneWhenLoading = false;
    bool playerSwitching = false;        ///< several player characters may be switched between
    int emptyPlayerID = -1;              ///< player ID recorded when there is no player
    // Options of a new profile.
    int defaultLanguage = 0;
    bool defaultShowSubtitles = false;
    float defaultSfxVolume = 0.9f;
    float defaultMusicVolume = 0.6f;
    float defaultSpeechVolume = 1.0f;

    /// The block in use, refreshed from the settings asset when there is one.
    static SaveSettings& Current();
};

} // namespace Vask
