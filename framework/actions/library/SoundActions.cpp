/*
 * Plays, fades and stops sounds, music and ambience, and changes volumes, mixer snapshots and
 * footstep sounds. Each action first resolves its parameters in AssignValues, then does its work
 * in Run. Actions that can wait share one pattern: the first Run starts the effect, sets isRunning
 * and returns the seconds to wait, and a later Run clears isRunning and returns 0 to finish.
 * Leaving isRunning set at the end would make the next use look like a later call. Skip brings
 * about the end result without waiting.
 */
#include "framework/actions/library/SoundActions.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/actions/library/WorldSupport.h"
#include "framework/core/SettingsManager.h"
#include "framework/audio/FootstepSounds.h"
#include "framework/audio/Sound.h"
#include "framework/audio/Soundtrack.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/Options.h"
#include "framework/scenes/SceneSettings.h"

namespace Vask {

using WorldSupport::ObjectOf;

namespace {

// AssignFile works on objects, so the Sound is turned into its object and looked up again on the
// result. The result is null when that object carries no Sound.
Sound* AssignSound(std::vector<ActionParameter>* parameters, int parameterID, int constantID, Sound* field)
{
    Engine::Object* o = Action::AssignFile(parameters, parameterID, constantID, ObjectOf(field));
    return o ? o->GetComponent<Sound>() : nullptr;
}

// The cast gives null when the resolved asset is not an AudioClip.
std::shared_ptr<Engine::AudioClip> AssignClip(std::vector<ActionParameter>* parameters, int parameterID,
                                              const std::shared_ptr<Engine::AudioClip>& field)
{
    return std::dynamic_pointer_cast<Engine::AudioClip>(Action::AssignObject(parameters, parameterID, field));
}

} // namespace

// Handles the wait for effects whose length is known beforehand. With willWait on and a time of
// 2.5, the first call returns 2.5 and the second returns 0. With willWait off, or a time of 0 or
// less, it returns 0 at once and isRunning stays false.
float KnownTime(Action& action, float time)
{
    if (action.isRunning) {
        action.isRunning = false;
        return 0.0f;
    }
    if (!action.willWait || time <= 0)
        return 0.0f;
    action.isRunning = true;
    return time;
}

// ---------------------------------------------------------------- Play

ActionSound::ActionSound()
{
    isDisplayed = true;
    category = ActionCategory::Sound;
    title = "Play";
    description = "Triggers a Sound object to start playing. Can be used to fade sounds in or out.";
}

void ActionSound::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("soundObject", soundObject);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("audioClip", audioClip);
    v.Field("audioClipParameterID", audioClipParameterID);
    v.Field("fadeTime", fadeTime);
    v.Field("loop", loop);
    v.Field("ignoreIfPlaying", ignoreIfPlaying);
    v.Field("soundAction", soundAction);
    v.Field("affectChildren", affectChildren);
}

void ActionSound::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeSound = AssignSound(parameters, parameterID, constantID, soundObject.Get());
    runtimeClip = AssignClip(parameters, audioClipParameterID, audioClip);
    // A clip without a Sound plays through the scene's default sound. With neither, runtimeSound
    // stays empty and Run does nothing.
    if (!runtimeSound && runtimeClip)
        if (SceneSettings* scene = KickStarter::sceneSettings())
            runtimeSound = scene->defaultSound;
}

// Unlike KnownTime, this waits for a playing sound by asking again after each default pause,
// because the remaining time is not worked out here. A fade out is the exception: it returns its
// whole length once.
float ActionSound::Run()
{
    Sound* sound = runtimeSound.Get();
    if (!sound)
        return 0.0f;
    // 1. Later calls
    if (isRunning) {
        // A fade out has already waited for fadeTime, so its second call ends even if the sound
        // still reports that it is playing.
        if (soundAction != SoundAction::FadeOut && sound->IsPlaying())
            return defaultPauseTime();
        isRunning = false;
        return 0.0f;
    }
    // 2. First call
    isRunning = true;
    const bool starts = soundAction == SoundAction::Play || soundAction == SoundAction::FadeIn;
    // With a clip set, only that clip counts as already playing. If the Sound is playing clip A
    // and this action holds clip B, the action goes ahead and B takes over.
    if (ignoreIfPlaying && starts && (runtimeClip ? sound->IsPlaying(runtimeClip) : sound->IsPlaying())) {
        isRunning = false;
        return 0.0f;
    }
    // 3. The clip
    if (runtimeClip && starts)
        if (Engine::AudioSource* source = sound->audioSource.Get())
            source->SetClip(runtimeClip);
    // 4. Music ends other music
    if (sound->soundType == SoundType::Music && starts)
        if (Engine::World* world = Engine::World::Current())
            for (Sound* other : world->FindObjectsOfType<Sound>())
                other->EndOld(SoundType::Music, sound);
    switch (soundAction) {
    // 5. Play and fade in
    case SoundAction::Play:
    case SoundAction::FadeIn:
        // A fade in with no fade time becomes a plain Play and ends at once, even when willWait is
        // on.
        if (soundAction == SoundAction::FadeIn && fadeTime > 0) {
            sound->FadeIn(fadeTime, loop, 0);
        } else {
            sound->Play(loop);
            if (soundAction == SoundAction::FadeIn) {
                isRunning = false;
                return 0.0f;
            }
        }
        // A looping sound has no end to wait for, so the list moves on.
        if (!loop && willWait)
            return defaultPauseTime();
        break;
    // 6. Fade out
    case SoundAction::FadeOut:
        // With no fade time there is nothing to fade, so the sound stops at once and the action
        // ends.
        if (fadeTime <= 0) {
            sound->Stop();
            break;
        }
        sound->FadeOut(fadeTime);
        if (willWait)
            return fadeTime;
        break;
    // 7. Stop
    case SoundAction::Stop:
        sound->Stop();
        if (affectChildren)
            for (Engine::Object* child : sound->GetObject().Children())
                if (Sound* s = child->GetComponent<Sound>())
                    s->Stop();
        break;
    }
    // Reached by the cases that do not wait. Clearing the flag makes the next Run a first call
    // again.
    isRunning = false;
    return 0.0f;
}

void ActionSound::Skip()
{
    // A sound that would only have played through the skipped part is never started.
    if (soundAction == SoundAction::FadeOut || soundAction == SoundAction::Stop || loop) {
        // Waiting is switched off for this one Run so that it does not ask for a pause, and the
        // saved setting is put back for later uses.
        bool wait = willWait;
        willWait = false;
        Run();
        willWait = wait;
    }
    // Also ends the wait for a sound that was already playing when the skip came.
    isRunning = false;
}

// ---------------------------------------------------------------- Play one-shot

ActionSoundShot::ActionSoundShot()
{
    isDisplayed = true;
    category = ActionCategory::Sound;
    title = "Play one-shot";
    description = "Plays an AudioClip once without the need for a Sound object.";
}

void ActionSoundShot::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("origin", origin);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("audioClip", audioClip);
    v.Field("audioClipParameterID", audioClipParameterID);
}

void ActionSoundShot::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeOrigin = AssignFile(parameters, parameterID, constantID, origin.Get());
    runtimeClip = AssignClip(parameters, audioClipParameterID, audioClip);
}

// Builds a temporary object with its own AudioSource, so no Sound is needed and several shots can
// overlap. The object is set to be destroyed after the clip's length, which cleans it up whether
// or not the action waits.
float ActionSoundShot::Run()
{
    if (isRunning) {
        isRunning = false;
        return 0.0f;
    }
    Engine::World* world = Engine::World::Current();
    if (!runtimeClip || !world)
        return 0.0f;
    // The main camera stands in when no origin is set. With neither, the object stays where it was
    // created.
    Engine::Object* at = runtimeOrigin ? runtimeOrigin.Get() : ObjectOf(KickStarter::mainCamera());
    Engine::Object* shot = world->CreateObject("One shot audio");
    if (at)
        shot->transform.SetPosition(at->transform.GetPosition());
    auto* source = shot->AddComponent<Engine::AudioSource>();
    source->SetClip(runtimeClip);
    // The volume is read once here, so a later change to the effects option does not reach a shot
    // that is already playing.
    source->SetVolume(Options::GetSFXVolume());
    source->Play();
    // Kept so that Skip can stop this exact source.
    playedSource = source;
    float length = runtimeClip->Length();
    world->Destroy(shot, length);
    if (!willWait)
        return 0.0f;
    isRunning = true;
    return length;
}

// Silences the shot instead of starting one. The source this action created is tried first, and
// the search by clip is used when that reference is empty.
void ActionSoundShot::Skip()
{
    isRunning = false;
    if (Engine::AudioSource* source = playedSource.Get()) {
        source->Stop();
        return;
    }
    // Not started by this action in this run: stop the first plain source playing the clip.
    Engine::World* world = Engine::World::Current();
    if (!world || !runtimeClip)
        return;
    // Sources that share an object with a Sound are passed over, so a clip played through a Sound
    // is not cut off. At most one source is stopped.
    for (Engine::AudioSource* source : world->FindObjectsOfType<Engine::AudioSource>())
        if (source->GetClip() == runtimeClip && source->IsPlaying() && !source->GetObject().GetComponent<Sound>()) {
            source->Stop();
            return;
        }
}

// ---------------------------------------------------------------- Play music

ActionMusic::ActionMusic()
{
    isDisplayed = true;
    category = ActionCategory::Sound;
    title = "Play music";
    description = "Plays or queues music clips.";
}

void ActionMusic::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("trackID", trackID);
    v.Field("trackIDParameterID", trackIDParameterID);
    v.Field("fadeTime", fadeTime);
    v.Field("fadeTimeParameterID", fadeTimeParameterID);
    v.Field("loop", loop);
    v.Field("isQueued", isQueued);
    v.Field("resumeFromStart", resumeFromStart);
    v.Field("resumeIfPlayedBefore", resumeIfPlayedBefore);
    v.Field("musicAction", musicAction);
}

// The resolved values are written back into the fields themselves, and Run and Skip read them from
// there.
void ActionMusic::AssignValues(std::vector<ActionParameter>* parameters)
{
    trackID = AssignInteger(parameters, trackIDParameterID, trackID);
    fadeTime = AssignFloat(parameters, fadeTimeParameterID, fadeTime);
}

Soundtrack* ActionMusic::Track() const
{
    StateHandler* state = KickStarter::stateHandler();
    return state ? state->GetMusicEngine() : nullptr;
}

// Takes the fade time as an argument because Run passes fadeTime while Skip passes 0. Returns the
// time reported by the Soundtrack, or 0 when there is none.
float ActionMusic::Perform(float time)
{
    Soundtrack* track = Track();
    if (!track)
        return 0.0f;
    switch (musicAction) {
    case MusicAction::Play: return track->Play(trackID, loop, isQueued, time, resumeIfPlayedBefore, 0);
    case MusicAction::Crossfade: return track->Crossfade(trackID, loop, isQueued, time, resumeIfPlayedBefore);
    case MusicAction::Stop: return track->StopAll(time);
    case MusicAction::ResumeLastStopped: return track->ResumeLastQueue(time, resumeFromStart);
    }
    return 0.0f;
}

// The wait is the time the Soundtrack returns, not fadeTime itself. If Perform returns 2 and
// willWait is on, the first call returns 2 and the second returns 0.
float ActionMusic::Run()
{
    if (isRunning) {
        isRunning = false;
        return 0.0f;
    }
    isRunning = true;
    float t = Perform(fadeTime);
    // A queued track may start much later, so the action does not wait for it.
    if (t > 0 && willWait && !isQueued)
        return t;
    isRunning = false;
    return 0.0f;
}

// Carries out the same music change with no fade, so the right track is in place after the skip.
void ActionMusic::Skip()
{
    isRunning = false;
    Perform(0);
}

ActionAmbience::ActionAmbience()
{
    title = "Play ambience";
    description = "Plays or queues ambience clips.";
}

// Gives the ambience Soundtrack where ActionMusic::Track gives the music one. Null when there is
// no StateHandler.
Soundtrack* ActionAmbience::Track() const
{
    StateHandler* state = KickStarter::stateHandler();
    return state ? state->GetAmbienceEngine() : nullptr;
}

// ---------------------------------------------------------------- Change volume

ActionVolume::ActionVolume()
{
    isDisplayed = true;
    category = ActionCategory::Sound;
    title = "Change volume";
    description = "Alters the 'relative volume' of any Sound object.";
}

void ActionVolume::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("soundObject", soundObject);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("newRelativeVolume", newRelativeVolume);
    v.Field("newRelativeVolumeParameterID", newRelativeVolumeParameterID);
    v.Field("changeTime", changeTime);
    v.Field("changeTimeParameterID", changeTimeParameterID);
}

void ActionVolume::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeSound = AssignSound(parameters, parameterID, constantID, soundObject.Get());
    newRelativeVolume = AssignFloat(parameters, newRelativeVolumeParameterID, newRelativeVolume);
    changeTime = AssignFloat(parameters, changeTimeParameterID, changeTime);
}

// The change is requested on the first call alone; the second call just ends the wait. Repeating
// the request would start the change over.
float ActionVolume::Run()
{
    if (!isRunning)
        if (Sound* sound = runtimeSound.Get())
            sound->ChangeRelativeVolume(newRelativeVolume, changeTime);
    // Without a Sound the time is 0, so a missing target does not hold up the list.
    return KnownTime(*this, runtimeSound ? changeTime : 0.0f);
}

// ---------------------------------------------------------------- Mixer snapshot

void SnapshotMix::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("snapshot", snapshot);
    v.Field("weight", weight);
}

ActionMixerSnapshot::ActionMixerSnapshot()
{
    isDisplayed = true;
    category = ActionCategory::Sound;
    title = "Set Mixer snapshot";
    description = "Transitions to a single or multiple Audio Mixer Snapshots.";
}

void ActionMixerSnapshot::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("numSnapshots", numSnapshots);
    v.Field("audioMixer", audioMixer);
    v.Field("snapshot", snapshot);
    v.Field("snapshotMixes", snapshotMixes);
    v.Field("changeTime", changeTime);
}

// Moves to one snapshot by name, or blends several by weight, then waits for changeTime through
// KnownTime.
float ActionMixerSnapshot::Run()
{
    // The transition is already under way, so this call clears isRunning and returns 0.
    if (isRunning)
        return KnownTime(*this, 0);
    // The action's own mixer comes before the one in the settings.
    std::shared_ptr<Engine::AudioMixerAsset> mixer = audioMixer ? audioMixer : SettingsManager::InUse().audioMixer;
    if (numSnapshots == 1) {
        if (snapshot.empty() || !mixer) {
            VaskDebug::LogWarning("No Audio Mixer Snapshot assigned.");
            return 0.0f;
        }
        mixer->TransitionTo(snapshot, changeTime);
    } else {
        if (!audioMixer)
            return 0.0f;
        std::vector<std::string> names;
        std::vector<float> weights;
        // The two lists match by index. Mixes of A at 0.25 and B at 0.75 give the names A, B and
        // the weights 0.25, 0.75, so both must be filled in the same pass.
        for (const SnapshotMix& mix : snapshotMixes) {
            names.push_back(mix.snapshot);
            weights.push_back(mix.weight);
        }
        audioMixer->TransitionToSnapshots(names, weights, changeTime);
    }
    return KnownTime(*this, changeTime);
}

// ---------------------------------------------------------------- Footsteps

ActionFootstepSounds::ActionFootstepSounds()
{
    isDisplayed = true;
    category = ActionCategory::Sound;
    title = "Change footsteps";
    description = "Changes the sounds used by a FootstepSounds component.";
}

void ActionFootstepSounds::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("footstepSounds", footstepSounds);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("footstepSoundType", footstepSoundType);
    v.Field("newSounds", newSounds);
}

void ActionFootstepSounds::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeObject = WorldSupport::Subject(parameters, parameterID, constantID, footstepSounds.Get(), isPlayer);
}

// Replaces the whole set of running or walking sounds on the component; nothing is merged with the
// earlier set.
float ActionFootstepSounds::Run()
{
    Engine::Object* o = runtimeObject.Get();
    // For the player the component may sit on a child object, so the search goes down the
    // hierarchy. For other objects it must be on the object itself.
    FootstepSounds* steps = o ? (isPlayer ? o->GetComponentInChildren<FootstepSounds>(true) : o->GetComponent<FootstepSounds>()) : nullptr;
    if (!steps) {
        VaskDebug::LogWarning("No FootstepSounds component set.");
        return 0.0f;
    }
    (footstepSoundType == FootstepSoundType::Run ? steps->runSounds : steps->footstepSounds) = newSounds;
    return 0.0f;
}

void RegisterSoundActions()
{
    // The flag lasts as long as the program, so repeat calls do not register the types again.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAction<ActionSound>();
    RegisterAction<ActionSoundShot>();
    RegisterAction<ActionMusic>();
    RegisterAction<ActionAmbience>();
    RegisterAction<ActionVolume>();
    RegisterAction<ActionMixerSnapshot>();
    RegisterAction<ActionFootstepSounds>();
}

} // namespace Vask
