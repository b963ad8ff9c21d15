/*
 * Finds the scene's default audio source and plays one-shot clips through a given source or that
 * default.
 */
#include "game/shell/ShellAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "framework/audio/Sound.h"
#include "framework/core/KickStarter.h"
#include "framework/scenes/SceneSettings.h"

Engine::AudioSource* DefaultSoundSource()
{
    // Settings, sound and source may each be missing; the first gap gives null, which PlayThrough
    // checks.
    Vask::SceneSettings* settings = Vask::KickStarter::sceneSettings();
    Vask::Sound* sound = settings ? settings->defaultSound.Get() : nullptr;
    return sound ? sound->GetObject().GetComponent<Engine::AudioSource>() : nullptr;
}

void PlayThrough(Engine::AudioSource* source, const std::shared_ptr<Engine::AudioClip>& clip)
{
    if (!source)
        source = DefaultSoundSource();
    if (source && clip)
        source->PlayOneShot(clip);
}
