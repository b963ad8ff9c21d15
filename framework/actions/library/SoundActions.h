#pragma once
// The sound actions: play, fade or stop a Sound, play a one-shot clip at a point, play music or ambience
// tracks, and change a sound's relative volume.
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class AudioMixerAsset;
class AudioSource;
class Object;
} // namespace Engine

namespace Vask {

class Sound;
class Soundtrack;

enum class MusicAction : int { Play = 0, Stop = 1, Crossfade = 2, ResumeLastStopped = 3 };

/// "Sound: Play" — plays, fades or stops a Sound object.
class ActionSound : public Action {
    ENGINE_TYPE(ActionSound)
public:
    enum class SoundAction : int { Play = 0, FadeIn = 1, FadeOut = 2, Stop = 3 };

    Engine::Ref<Sound> soundObject;
    int constantID = 0;
    int parameterID = -1;
    std::shared_ptr<Engine::AudioClip> audioClip;
    int audioClipParameterID = -1;
    /// Seconds.
    float fadeTime = 0;
    bool loop = false;
    bool ignoreIfPlaying = false;
    SoundAction soundAction = SoundAction::Play;
    bool affectChildren = false;

    ActionSound();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Sound> runtimeSound;
    std::shared_ptr<Engine::AudioClip> runtimeClip;
};

/// "Sound: Play one-shot" — a clip once at a point, not through any Sound.
class ActionSoundShot : public Action {
    ENGINE_TYPE(ActionSoundShot)
public:
    Engine::Ref<Engine::Object> origin;
    int constantID = 0;
    int parameterID = -1;
    std::shared_ptr<Engine::AudioClip> audioClip;
    int audioClipParameterID = -1;

    ActionSoundShot();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeOrigin;
    std::shared_ptr<Engine::AudioClip> runtimeClip;
    /// The source this action made, so a skip stops exactly that one.
    Engine::Ref<Engine::AudioSource> playedSource;
};

/// "Sound: Play music" — plays, stops, cross-fades or resumes music tracks.
class ActionMusic : public Action {
    ENGINE_TYPE(ActionMusic)
public:
    int trackID = 0;
    int trackIDParameterID = -1;
    /// Seconds.
    float fadeTime = 0;
    int fadeTimeParameterID = -1;
    bool loop = true;
    bool isQueued = false;
    bool resumeFromStart = true;
    bool resumeIfPlayedBefore = false;
    MusicAction musicAction = MusicAction::Play;

    ActionMusic();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    /// The soundtrack this kind drives (null when the scene has none).
    virtual Soundtrack* Track() const;
    /// Makes the change over `time` seconds; the time until it is complete.
    float Perform(float time);
};

/// "Sound: Play ambience" — the same on the ambience soundtrack.
class ActionAmbience : public ActionMusic {
    ENGINE_TYPE(ActionAmbience)
public:
    ActionAmbience();

protected:
    Soundtrack* Track() const override;
};

/// "Sound: Change volume" — a Sound's relative volume over time.
class ActionVolume : public Action {
    ENGINE_TYPE(ActionVolume)
public:
    Engine::Ref<Sound> soundObject;
    int constantID = 0;
    int parameterID = -1;
    float newRelativeVolume = 1;
    int newRelativeVolumeParameterID = -1;
    /// Seconds.
    float changeTime = 0;
    int changeTimeParameterID = -1;

    ActionVolume();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Sound> runtimeSound;
};

/// A weighted snapshot of a mixer blend.
struct SnapshotMix {
    std::string snapshot;
    float weight = 1;
    void VisitFields(Engine::FieldVisitor& v);
};

/// "Sound: Set Mixer snapshot" — the audio mixer moves to a snapshot, or a blend of them, over a time.
class ActionMixerSnapshot : public Action {
    ENGINE_TYPE(ActionMixerSnapshot)
public:
    int numSnapshots = 1;
    std::shared_ptr<Engine::AudioMixerAsset> audioMixer;
    /// The one snapshot's name when numSnapshots is 1.
    std::string snapshot;
    std::vector<SnapshotMix> snapshotMixes;
    /// Real seconds.
    float changeTime = 0.1f;

    ActionMixerSnapshot();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Sound: Change footsteps" — replaces a FootstepSounds component's walking or running clips.
class ActionFootstepSounds : public Action {
    ENGINE_TYPE(ActionFootstepSounds)
public:
    enum class FootstepSoundType : int { Walk = 0, Run = 1 };

    Engine::Ref<Engine::Object> footstepSounds;
    int constantID = 0;
    int parameterID = -1;
    bool isPlayer = false;
    FootstepSoundType footstepSoundType = FootstepSoundType::Walk;
    std::vector<std::shared_ptr<Engine::AudioClip>> newSounds;

    ActionFootstepSounds();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeObject;
};

/// The known-time wait: the first call returns `time` when waiting and it is positive, the second ends.
float KnownTime(Action& action, float time);

/// Registers the sound actions (idempotent).
void RegisterSoundActions();

} // namespace Vask
