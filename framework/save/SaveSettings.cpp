/*
 * Keeps one shared block of save, profile and option settings and copies the settings asset over
 * it on each request, so readers work from plain fields whether or not an asset exists.
 */
#include "framework/save/SaveSettings.h"

#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"

namespace Vask {

// With no settings manager the block keeps the values last copied or set directly. With one,
// direct edits last only until the next call.
SaveSettings& SaveSettings::Current()
{
    static SaveSettings settings;
    // The settings asset, when there is one, is the source; the block mirrors it.
    if (SettingsManager* s = KickStarter::settingsManager()) {
        settings.saveFileName = s->saveFileName;
        settings.maxSaves = s->maxSaves;
        settings.useProfiles = s->useProfiles;
        settings.useJsonSerialization = s->useJsonSerialization;
        // Cast by number, so both enums must keep the same numbering.
        settings.saveTimeDisplay = static_cast<SaveTimeDisplay>(static_cast<int>(s->saveTimeDisplay));
        settings.customSaveFormat = s->customSaveFormat;
        settings.orderSavesByUpdateTime = s->orderSavesByUpdateTime;
        settings.takeSaveScreenshots = s->takeSaveScreenshots;
        settings.reloadSceneWhenLoading = s->reloadSceneWhenLoading;
        settings.playerSwitching = s->playerSwitching == PlayerSwitching::Allow;
        settings.emptyPlayerID = s->emptyPlayerID;
        settings.defaultLanguage = s->defaultLanguage;
        settings.defaultShowSubtitles = s->defaultShowSubtitles;
        settings.defaultSfxVolume = s->defaultSfxVolume;
        settings.defaultMusicVolume = s->defaultMusicVolume;
        settings.defaultSpeechVolume = s->defaultSpeechVolume;
    }
    return settings;
}

} // namespace Vask
