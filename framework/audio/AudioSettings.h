#pragma once
// The audio settings the sounds and soundtracks read: volume control mode, the music and ambience track lists,
// play-while-paused switches and speech ducking. One block per run, set by the game at start (or by tests).
#include "engine/core/Serialize.h"

#include "framework/audio/SoundType.h"

#include <string>
#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
class AudioMixerAsset;
}

namespace Vask {

/// Whether the volume options scale each source or drive mixer groups. Values are stored in data.
enum class VolumeControl { AudioSources = 0, AudioMixerGroups = 1 };

/// A track a soundtrack can play, by ID.
struct MusicStorage {
    int ID = 0;
    std::shared_ptr<Engine::AudioClip> audioClip;
    float relativeVolume = 1.0f;
    void VisitFields(Engine::FieldVisitor& v);
};

struct AudioSettings {
    VolumeControl volumeControl = VolumeControl::AudioSources;
    std::vector<MusicStorage> musicStorages;
    std::vector<MusicStorage> ambienceStorages;
    bool playMusicWhilePaused = false;
    bool playAmbienceWhilePaused = false;
    /// How far music and effects are lowered (0..1) while voice audio plays.
    float musicDucking = 0.0f;
    float sfxDucking = 0.0f;
    /// Mixer-group mode: the mixer and its exposed volume parameters (in dB) the options drive.
    std::shared_ptr<Engine::AudioMixerAsset> audioMixer;
    std::string musicMixerParameter = "MusicVolume";
    std::string sfxMixerParameter = "SFXVolume";
    std::string speechMixerParameter = "SpeechVolume";

    void VisitFields(Engine::FieldVisitor& v);
    /// The track with this ID in a list; null when none.
    static const MusicStorage* Find(const std::vector<MusicStorage>& list, int ID);
    /// In mixer-group mode, sets the type's mixer parameter to the linear volume in dB; false otherwise.
    bool ApplyMixerVolume(SoundType type, float volume) const;
    /// ApplyMixerVolume for music, effects and speech from the current options.
    void ApplyMixerVolumes() const;
    /// The block in use.
    static AudioSettings& Current();
    /// Back to defaults (a new run or test).
    static void Reset();
};

} // namespace Vask
