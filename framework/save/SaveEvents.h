#pragma once
// Raises the persistence events on the event hub. They are raised straight on the hub's static events so
// that a refusal always reaches a waiting action, even while no scene event manager exists.
#include "framework/core/EventManager.h"

namespace Vask::SaveEvents {

void Save(FileAccessState state, int saveID, SaveFile* saveFile = nullptr);
void Load(FileAccessState state, int saveID, SaveFile* saveFile = nullptr);
void SwitchProfile(int profileID);
void ChangeVolume(SoundType soundType, float volume);
void ChangeLanguage(int language);
void ChangeSubtitles(bool showSubtitles);
void AfterChangeScene(LoadingGame loadingGame);

} // namespace Vask::SaveEvents
