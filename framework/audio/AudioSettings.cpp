/*
 * Holds one process-wide settings block and turns the volume options into mixer parameters.
 * ApplyMixerVolumes feeds the current options through ApplyMixerVolume, which does nothing but
 * return false unless mixer-group mode is on and a mixer is set.
 */
#include "framework/audio/AudioSettings.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerAsset.h"
#include "framework/save/Options.h"

namespace Vask {

void MusicStorage::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("ID", ID);
    v.Field("audioClip", audioClip);
    v.Field("relativeVolume", relativeVolume);
}

void AudioSettings::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("volumeControl", volumeControl);
    v.Field("musicStorages", musicStorages);
    v.Field("ambienceStorages", ambienceStorages);
    v.Field("playMusicWhilePaused", playMusicWhilePaused);
    v.Field("playAmbienceWhilePaused", playAmbienceWhilePaused);
    v.Field("musicDucking", musicDucking);
    v.Field("sfxDucking", sfxDucking);
    v.Field("audioMixer", audioMixer);
    v.Field("musicMixerParameter", musicMixerParameter);
    v.Field("sfxMixerParameter", sfxMixerParameter);
    v.Field("speechMixerParameter", speechMixerParameter);
}

const MusicStorage* AudioSettings::Find(const std::vector<MusicStorage>& list, int ID)
{
    // With duplicate IDs the first entry wins. The result points into the list, so it must not be
    // kept once the list changes.
    for (const MusicStorage& m : list)
        if (m.ID == ID)
            return &m;
    return nullptr;
}

bool AudioSettings::ApplyMixerVolume(SoundType type, float volume) const
{
    if (volumeControl != VolumeControl::AudioMixerGroups || !audioMixer)
        return false;
    const std::string* parameter = nullptr;
    switch (type) {
    case SoundType::Music: parameter = &musicMixerParameter; break;
    case SoundType::SFX: parameter = &sfxMixerParameter; break;
    case SoundType::Speech: parameter = &speechMixerParameter; break;
    case SoundType::Other: return false;
    }
    // The options are linear while the parameter is in decibels: 1 becomes 0 dB and 0.5 about -6
    // dB.
    return audioMixer->SetFloat(*parameter, Engine::LinearToDecibels(volume));
}

void AudioSettings::ApplyMixerVolumes() const
{
    ApplyMixerVolume(SoundType::Music, Options::GetMusicVolume());
    ApplyMixerVolume(SoundType::SFX, Options::GetSFXVolume());
    ApplyMixerVolume(SoundType::Speech, Options::GetSpeechVolume());
}

AudioSettings& AudioSettings::Current()
{
    static AudioSettings settings;
    return settings;
}

// Assigns into the same object, so references from Current() stay valid, but pointers Find gave
// into its lists do not.
void AudioSettings::Reset() { Current() = AudioSettings{}; }

} // namespace Vask
