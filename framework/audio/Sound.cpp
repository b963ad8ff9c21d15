/*
 * Drives one audio source's playback and works out its volume. SetMaxVolume computes the target,
 * smoothVolume follows it, and SetFinalVolume writes that to the source; a running fade skips the
 * last step and writes the source itself. The play, fade and stop methods set the state that
 * UpdateVolume then advances on each update. Saving copies this state out, and loading restarts
 * playback before putting the fade back.
 */
#include "framework/audio/Sound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/core/SettingsManager.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/core/EventManager.h"
#include "framework/dialogue/Dialog.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/save/Options.h"
#include "framework/save/RememberData.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Vask {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}

// Only the configured settings are visited; the state of a playing sound goes through GetSaveData
// and LoadData.
void Sound::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("soundType", soundType);
    v.Field("playWhilePaused", playWhilePaused);
    v.Field("relativeVolume", relativeVolume);
    v.Field("surviveSceneChange", surviveSceneChange);
    v.Field("smoothUpdateSpeed", smoothUpdateSpeed);
    v.Field("loop", loop);
}

void Sound::Awake()
{
    Engine::AudioSource* source = FindSource();
    // The target is computed and snapped before it is applied, otherwise the source would start
    // from smoothVolume's default of 1.
    SetMaxVolume();
    SnapSmoothVolume();
    if (source) {
        source->SetIgnorePause(playWhilePaused);
        SetFinalVolume();
    }
}

// Start calls this too, so it can run twice; the volumeHandler check keeps that from adding a
// second subscription.
void Sound::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
    // A changed volume option takes effect at once; the frame update applies the new target.
    if (volumeHandler < 0)
        volumeHandler = EventManager::OnChangeVolume.Add(
            [this](SoundType type, float) {
                if (type == soundType)
                    SetMaxVolume();
            },
            this);
}

void Sound::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
    // The handler captures this object, so it must not stay subscribed after the sound is
    // disabled.
    if (volumeHandler >= 0)
        EventManager::OnChangeVolume.Remove(volumeHandler);
    // -1 marks no subscription, which lets the next OnEnable add one again.
    volumeHandler = -1;
}

Engine::AudioSource* Sound::Source() const { return audioSource.Get(); }

Engine::AudioSource* Sound::FindSource()
{
    if (!audioSource)
        audioSource = GetObject().GetComponent<Engine::AudioSource>();
    return audioSource.Get();
}

bool Sound::GamePaused()
{
    // Without a state handler the game counts as not paused.
    StateHandler* s = KickStarter::stateHandler();
    return s && s->IsPaused();
}

void Sound::Play()
{
    Engine::AudioSource* source = FindSource();
    // The source's own loop flag wins; the field is used only when there is no source.
    Play(source ? source->GetLoop() : loop);
}

void Sound::Play(bool doLoop)
{
    loop = doLoop;
    // Every plain start cancels a running fade, so code that wants both must set the fade after
    // calling Play.
    fadeTime = 0.0f;
    SetMaxVolume();
    SnapSmoothVolume();
    Engine::AudioSource* source = FindSource();
    if (!source) {
        // With no source this flag is the only record of playing, and IsPlaying falls back to it.
        isPlaying = true;
        return;
    }
    source->SetLoop(doLoop);
    SetFinalVolume();
    source->Play();
    isPlaying = source->IsPlaying();
}

void Sound::Play(const std::shared_ptr<Engine::AudioClip>& clip, bool doLoop, int timeSamples)
{
    Engine::AudioSource* source = FindSource();
    if (!source)
        return;
    if (source->GetClip() != clip)
        source->SetClip(clip);
    source->SetTimeSamples(std::max(timeSamples, 0));
    Play(doLoop);
}

void Sound::PlayAtPoint(bool doLoop, int samplePoint)
{
    if (Engine::AudioSource* source = FindSource())
        source->SetTimeSamples(std::max(samplePoint, 0));
    Play(doLoop);
}

void Sound::Stop()
{
    fadeTime = 0.0f;
    isPlaying = false;
    if (Engine::AudioSource* source = FindSource())
        source->Stop();
}

// Does not go through Play, which would clear the fade and set the full volume.
void Sound::FadeIn(float time, bool doLoop, int timeSamples)
{
    Engine::AudioSource* source = FindSource();
    if (!source || !source->GetClip())
        return;
    if (time <= 0.0f) {
        // A fade of no length would divide by zero; it is a plain start.
        PlayAtPoint(doLoop, timeSamples);
        return;
    }
    loop = doLoop;
    source->SetLoop(doLoop);
    fadeTime = originalFadeTime = time;
    fadeType = FadeType::fadeIn;
    SetMaxVolume();
    // Silenced before Play so that nothing is heard at the old volume until the first update
    // raises it.
    source->SetVolume(0.0f);
    source->SetTimeSamples(std::max(timeSamples, 0));
    source->Play();
    isPlaying = source->IsPlaying();
}

void Sound::FadeOut(float time)
{
    if (time <= 0.0f || !IsPlaying()) {
        Stop();
        return;
    }
    // Playback goes on here; UpdateVolume lowers the volume and calls Stop once the time is used
    // up.
    fadeTime = originalFadeTime = time;
    fadeType = FadeType::fadeOut;
    SetMaxVolume();
}

bool Sound::IsFading() const { return fadeTime > 0.0f; }

bool Sound::IsFadingOut() const { return fadeTime > 0.0f && fadeType == FadeType::fadeOut; }

bool Sound::IsPlaying() const
{
    Engine::AudioSource* source = Source();
    return source ? source->IsPlaying() : isPlaying;
}

bool Sound::IsPlaying(const std::shared_ptr<Engine::AudioClip>& clip) const
{
    Engine::AudioSource* source = Source();
    return source && clip && source->GetClip() == clip && source->IsPlaying();
}

bool Sound::IsLooping() const
{
    Engine::AudioSource* source = Source();
    return source ? source->GetLoop() : loop;
}

void Sound::SetVolume(float volume)
{
    relativeVolume = volume;
    // Drops any timed change, which would otherwise overwrite the new value on the next update.
    relativeChangeTime = 0.0f;
    SetMaxVolume();
    SnapSmoothVolume();
    // During a fade the source is left alone, since the next fade step uses the new maxVolume
    // anyway.
    if (!IsFading())
        SetFinalVolume();
}

void Sound::ChangeRelativeVolume(float newRelativeVolume, float changeTime)
{
    if (changeTime <= 0.0f) {
        SetVolume(newRelativeVolume);
        return;
    }
    // Starts from the present value, so a change that interrupts another carries on from where
    // that one had got to.
    originalRelativeVolume = relativeVolume;
    targetRelativeVolume = newRelativeVolume;
    relativeChangeTime = originalRelativeChangeTime = changeTime;
}

void Sound::SetMaxVolume()
{
    maxVolume = relativeVolume;
    const SettingsManager& settings = SettingsManager::InUse();
    // In mixer-group mode the options are left out here, because scaling the source as well would
    // apply them twice.
    if (settings.volumeControl == VolumeControl::AudioSources) {
        switch (soundType) {
        case SoundType::SFX: maxVolume *= Options::GetSFXVolume(); break;
        case SoundType::Music: maxVolume *= Options::GetMusicVolume(); break;
        case SoundType::Speech: maxVolume *= Options::GetSpeechVolume(); break;
        case SoundType::Other: maxVolume *= otherVolume; break;
        }
    }
    // Ducking asks whichever scene's dialogue is current, so the answer never outlives a scene.
    Dialog* dialog = KickStarter::dialog();
    const SpeechManager* speech = KickStarter::speechManager();
    if (speech && dialog && dialog->AudioIsPlaying()) {
        if (soundType == SoundType::Music)
            maxVolume *= 1.0f - speech->musicDucking;
        else if (soundType == SoundType::SFX)
            maxVolume *= 1.0f - speech->sfxDucking;
    }
}

// Closes a share of the gap per step: a step of 0.02 at speed 5 covers a tenth, so going from 1 to
// 0 gives 0.9, then 0.81. The clamp keeps a long step from overshooting the target.
void Sound::SetSmoothVolume()
{
    if (smoothVolume == maxVolume)
        return;
    if (smoothUpdateSpeed <= 0.0f)
        smoothVolume = maxVolume;
    else
        smoothVolume += (maxVolume - smoothVolume) * Clamp01(lastStep * smoothUpdateSpeed);
}

void Sound::SnapSmoothVolume() { smoothVolume = maxVolume; }

void Sound::SetFinalVolume()
{
    if (Engine::AudioSource* source = Source())
        source->SetVolume(Clamp01(smoothVolume));
}

void Sound::EndOld(SoundType type, const Sound* ignoreSound)
{
    // Stop is virtual, so a derived sound ends in its own way.
    for (Sound* sound : GetWorld().FindObjectsOfType<Sound>())
        if (sound != ignoreSound && sound->soundType == type && sound->IsEnabled())
            sound->Stop();
}

void Sound::TurnOn() { Play(); }

void Sound::TurnOff() { Stop(); }

void Sound::Kill() { Stop(); }

void Sound::TryDestroy()
{
    if (!destroyWhenFinished || surviveSceneChange)
        return;
    // A sound still playing is only marked; UpdateVolume destroys the object once playback has
    // ended.
    if (IsPlaying())
        destroyPending = true;
    else
        GetWorld().Destroy(&GetObject());
}

void Sound::AfterLoad()
{
    SetMaxVolume();
    // A fade writes its own volume on each step, so applying the full volume here would be heard
    // as a jump.
    if (!IsFading()) {
        SnapSmoothVolume();
        SetFinalVolume();
    }
}

void Sound::GetSaveData(SoundData& data) const
{
    Engine::AudioSource* source = Source();
    data.isPlaying = IsPlaying();
    data.isLooping = IsLooping();
    data.samplePoint = source ? source->GetTimeSamples() : 0;
    data.clipID.clear();
    // A clip without an asset ID leaves clipID empty, and LoadData then keeps whatever clip the
    // source has.
    if (source && source->GetClip() && source->GetClip()->assetID != 0)
        data.clipID = std::to_string(source->GetClip()->assetID);
    data.relativeVolume = relativeVolume;
    data.maxVolume = maxVolume;
    data.smoothVolume = smoothVolume;
    data.fadeTime = fadeTime;
    data.originalFadeTime = originalFadeTime;
    data.fadeType = static_cast<int>(fadeType);
    data.otherVolume = otherVolume;
    data.targetRelativeVolume = targetRelativeVolume;
    data.originalRelativeVolume = originalRelativeVolume;
    data.relativeChangeTime = relativeChangeTime;
    data.originalRelativeChangeTime = originalRelativeChangeTime;
}

void Sound::LoadData(const SoundData& data)
{
    relativeVolume = data.relativeVolume;
    otherVolume = data.otherVolume;
    targetRelativeVolume = data.targetRelativeVolume;
    originalRelativeVolume = data.originalRelativeVolume;
    relativeChangeTime = data.relativeChangeTime;
    originalRelativeChangeTime = data.originalRelativeChangeTime;
    if (!data.isPlaying) {
        Stop();
        return;
    }
    Engine::AudioSource* source = FindSource();
    if (source && !data.clipID.empty()) {
        char* end = nullptr;
        long long id = std::strtoll(data.clipID.c_str(), &end, 10);
        // The whole text must be a number; with something like "12ab" the source keeps its present
        // clip.
        if (end && *end == '\0') {
            // FindLive is asked first, and the world's resources only when it yields no audio
            // clip.
            std::shared_ptr<Engine::AudioClip> clip = std::dynamic_pointer_cast<Engine::AudioClip>(Engine::Asset::FindLive(id));
            if (!clip)
                clip = std::dynamic_pointer_cast<Engine::AudioClip>(GetWorld().GetResources().FindByAssetID(id));
            if (clip && clip != source->GetClip())
                source->SetClip(clip);
        }
    }
    int samples = data.samplePoint;
    if (source && source->GetClip())
        samples = std::clamp(samples, 0, std::max(source->GetClip()->Samples() - 1, 0));
    PlayAtPoint(data.isLooping, samples);
    // PlayAtPoint recomputes both volumes and clears the fade, so the saved values must be written
    // after it or they would be lost.
    maxVolume = data.maxVolume;
    smoothVolume = data.smoothVolume;
    fadeType = data.fadeType == static_cast<int>(FadeType::fadeOut) ? FadeType::fadeOut : FadeType::fadeIn;
    originalFadeTime = data.originalFadeTime;
    // A saved fade length of 0 means no fade, which also keeps the division below from having a
    // zero divisor.
    fadeTime = originalFadeTime > 0.0f ? std::clamp(data.fadeTime, 0.0f, originalFadeTime) : 0.0f;
    if (source && IsFading()) {
        // With 1 of 4 seconds left t is 0.75, so a fade in resumes at 0.75 of maxVolume and a fade
        // out at 0.25.
        float t = (originalFadeTime - fadeTime) / originalFadeTime;
        source->SetVolume(Clamp01(fadeType == FadeType::fadeIn ? t * maxVolume : (1.0f - t) * maxVolume));
    } else {
        SetFinalVolume();
    }
}

void Sound::_Update()
{
    bool paused = GamePaused();
    // Leaving here freezes fades, timed changes and a pending destroy until the game resumes.
    if (paused && !playWhilePaused)
        return;
    // While paused, the fixed step stands in for the frame time so that fades keep moving.
    UpdateVolume(paused ? Engine::Time::FixedDeltaTime() : Engine::Time::DeltaTime());
}

void Sound::UpdateVolume(float step)
{
    // SetSmoothVolume takes its step from this field, so it must be set first.
    lastStep = step;
    Engine::AudioSource* source = FindSource();

    if (relativeChangeTime > 0.0f) {
        relativeChangeTime -= step;
        // Lands on the exact target rather than on a rounded or overshot value.
        if (relativeChangeTime <= 0.0f || originalRelativeChangeTime <= 0.0f) {
            relativeChangeTime = 0.0f;
            relativeVolume = targetRelativeVolume;
        } else {
            float t = (originalRelativeChangeTime - relativeChangeTime) / originalRelativeChangeTime;
            // Going from 1 to 0.2 over 2 seconds, after 0.5 seconds t is 0.25 and the volume is
            // 0.05 + 0.75 = 0.8.
            relativeVolume = targetRelativeVolume * t + (1.0f - t) * originalRelativeVolume;
        }
        // The target depends on relativeVolume, so it is refreshed before the fade or smoothing
        // below reads it.
        SetMaxVolume();
    }

    // Fade time is used up only while the source is really playing.
    if (source && fadeTime > 0.0f && source->IsPlaying()) {
        fadeTime -= step;
        float t = originalFadeTime > 0.0f ? (originalFadeTime - fadeTime) / originalFadeTime : 1.0f;
        // Kept at the target during a fade so that normal updates continue from there without a
        // jump when it ends.
        smoothVolume = maxVolume;
        if (fadeType == FadeType::fadeIn) {
            source->SetVolume(Clamp01(t >= 1.0f ? maxVolume : t * maxVolume));
        } else if (t >= 1.0f) {
            source->SetVolume(0.0f);
            Stop();
        } else {
            source->SetVolume(Clamp01((1.0f - t) * maxVolume));
        }
        if (fadeTime < 0.0f)
            fadeTime = 0.0f;
    } else {
        SetSmoothVolume();
        SetFinalVolume();
    }

    // Checked last, so a sound whose fade out ended in this same step is removed at once.
    if (destroyPending && !IsPlaying()) {
        destroyPending = false;
        GetWorld().Destroy(&GetObject());
    }
}

Sound* Sound::CreateVoiceOutput(Engine::World& world, const std::string& name)
{
    Engine::Object* voice = world.CreateObject(name);
    // All voices share one folder object, made by the first call that does not find it.
    Engine::Object* folder = world.Find("_Sounds");
    if (!folder)
        folder = world.CreateObject("_Sounds");
    voice->SetParent(folder);
    Engine::AudioSource* source = voice->AddComponent<Engine::AudioSource>();
    source->spatialBlend = 0.0f;
    // A game without a speech group hears these voices on the master output, as it would anyway, without a
    // warning for every scene.
    if (Engine::AudioSystem::Of(world).FindBus("Speech") >= 0)
        source->SetOutputGroup("Speech");
    Sound* made = voice->AddComponent<Sound>();
    // The speech type follows the speech option and is not ducked, as ducking lowers only music
    // and effects.
    made->soundType = SoundType::Speech;
    // Set directly, so FindSource has no need to search the object.
    made->audioSource = source;
    return made;
}

} // namespace Vask
