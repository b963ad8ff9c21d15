/*
 * Turns each phase of a save or load, and each change of profile, volume, language, subtitles or
 * scene, into one raise on a static EventManager event. Nothing is stored here; the state passed
 * in alone picks the event.
 */
#include "framework/save/SaveEvents.h"

namespace Vask::SaveEvents {

void Save(FileAccessState state, int saveID, SaveFile* saveFile)
{
    switch (state) {
    case FileAccessState::Before:
        EventManager::OnBeforeSaving.Raise(saveID);
        break;
    case FileAccessState::After:
        // Listeners get the pointer as passed, which is null when the caller leaves out the
        // defaulted argument.
        EventManager::OnFinishSaving.Raise(saveFile);
        break;
    case FileAccessState::Fail:
        EventManager::OnFailSaving.Raise(saveID);
        break;
    }
}

void Load(FileAccessState state, int saveID, SaveFile* saveFile)
{
    switch (state) {
    case FileAccessState::Before:
        // Loading hands out the file before the work, while saving does so only afterwards.
        EventManager::OnBeforeLoading.Raise(saveFile);
        break;
    case FileAccessState::After:
        EventManager::OnFinishLoading.Raise();
        break;
    case FileAccessState::Fail:
        EventManager::OnFailLoading.Raise(saveID);
        break;
    }
}

void SwitchProfile(int profileID) { EventManager::OnSwitchProfile.Raise(profileID); }
void ChangeVolume(SoundType soundType, float volume) { EventManager::OnChangeVolume.Raise(soundType, volume); }
void ChangeLanguage(int language) { EventManager::OnChangeLanguage.Raise(language); }
void ChangeSubtitles(bool showSubtitles) { EventManager::OnChangeSubtitles.Raise(showSubtitles); }
void AfterChangeScene(LoadingGame loadingGame) { EventManager::OnAfterChangeScene.Raise(loadingGame); }

} // namespace Vask::SaveEvents
