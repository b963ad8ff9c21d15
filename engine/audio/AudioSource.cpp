/*
 * Keeps a source's settings in its own members and mirrors them into one voice of the world's
 * mixer. Setters change the member first and then copy the settings to the voice, so a voice
 * created later, or again in a new system, starts with the current values. Mixer access goes
 * through Bound, which gives null once the voice or its system is gone, and happens under the
 * system's lock. That lock is a plain std::mutex, so helpers that take it must be called without
 * holding it. Play, pause and stop requests are recorded after the lock is released.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Serialize.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// std::clamp would pass NaN through, so non-finite values take the fallback instead. Infinity does
// too: it gives the fallback, not hi.
float Clamp(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
} // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource()
{
    // Normally released in OnDestroy; this covers a source dropped without destroy callbacks.
    if (AudioSystem* s = Bound()) {
        std::lock_guard guard(s->Lock());
        s->Mixer().DestroyVoice(voice);
    }
}

AudioSystem* AudioSource::Bound() const
{
    // The token is shared and outlives the system, so its flag can still be read when the raw
    // system pointer dangles. Test it before using that pointer.
    return voice != 0 && system && systemToken && systemToken->alive ? system : nullptr;
}

void AudioSource::VisitFields(FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("loop", loop);
    v.Field("mute", mute);
    v.Field("playOnAwake", playOnAwake);
    v.Field("ignoreListenerPause", ignorePause);
    v.Field("spatialBlend", spatialBlend);
    v.Field("outputAudioMixerGroup", outputGroup);
    v.Field("outputAudioMixer", outputMixer);
    if (v.IsReading()) {
        // Loaded values bypass the setters, so their ranges are enforced here. There is no earlier
        // good value to keep, so non-finite data becomes 1.
        volume = Clamp(volume, 0.0f, 1.0f, 1.0f);
        pitch = Clamp(pitch, 0.0f, 3.0f, 1.0f);
        // Without a voice nothing needs pushing yet: EnsureVoice resolves the bus and copies the
        // settings when it creates one.
        if (voice != 0) {
            ResolveBus();
            PushSettings();
        }
    }
}

AudioSystem* AudioSource::System()
{
    // Binds on first use and binds again when the earlier system has died. Voice ids belong to one
    // mixer, so the old id must not be carried over.
    if (!system || !systemToken || !systemToken->alive) {
        system = &AudioSystem::Of(GetWorld());
        systemToken = system->Token();
        voice = 0; // a voice of a system that is gone
    }
    return system;
}

bool AudioSource::EnsureVoice()
{
    if (Bound())
        return true;
    // Keeps a late Play or seek from creating a new voice after OnDestroy has released the old
    // one.
    if (IsDestroyed())
        return false;
    AudioSystem* s = System();
    {
        // This scope must end before the two calls below, because PushSettings and AddMixer
        // (through ResolveBus) lock the same mutex.
        std::lock_guard guard(s->Lock());
        voice = s->Mixer().CreateVoice();
    }
    if (voice == 0)
        return false;
    // The bus has to be known first, since PushSettings copies it into the voice.
    ResolveBus();
    PushSettings();
    return true;
}

void AudioSource::ResolveBus()
{
    // Bus 0 is the master output, and it stays selected when no group is named or the group is not
    // found.
    bus = 0;
    if (outputGroup.empty())
        return;
    AudioSystem* s = System();
    // FindBus searches only mixers the system already knows, so the mixer is added first.
    // Repeating this is harmless, as AddMixer ignores duplicates.
    if (outputMixer)
        s->AddMixer(outputMixer);
    int found = s->FindBus(outputGroup, outputMixer.get());
    if (found < 0) {
        Log::Warning("Audio source '" + GetObject().name + "': no mixer group named '" + outputGroup + "'; it plays to the master output.",
                     &GetObject());
        return;
    }
    bus = found;
}

void AudioSource::PushSettings()
{
    AudioSystem* s = Bound();
    if (!s)
        return;
    std::lock_guard guard(s->Lock());
    AudioVoice* v = s->Mixer().Voice(voice);
    if (!v)
        return;
    // Only a different clip stops and rewinds the voice. A volume change halfway through a clip
    // also comes through here and must leave the position alone.
    if (v->clip != clip) {
        v->clip = clip;
        v->playing = false;
        v->paused = false;
        // A seek made for the old clip must not decide where the new one starts.
        v->seeked = false;
        v->position = 0.0;
    }
    v->volume = volume;
    v->pitch = pitch;
    v->loop = loop;
    v->mute = mute;
    v->ignorePause = ignorePause;
    v->bus = bus;
}

// The result can be ignored: Play, PlayOneShot and the seeks call EnsureVoice again.
void AudioSource::Awake() { EnsureVoice(); }

void AudioSource::Start()
{
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable()
{
    AudioSystem* s = Bound();
    if (!s)
        return;
    std::lock_guard guard(s->Lock());
    // Stops the mixer voice directly, so no Stop event is recorded. The voice itself is kept for
    // when the source is enabled again.
    s->Mixer().Stop(voice);
}

void AudioSource::OnDestroy()
{
    AudioSystem* s = Bound();
    if (!s)
        return;
    std::lock_guard guard(s->Lock());
    s->Mixer().DestroyVoice(voice);
    // With a zero id Bound returns null, so the destructor does not destroy the voice a second
    // time.
    voice = 0;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> newClip)
{
    clip = std::move(newClip);
    PushSettings();
}

void AudioSource::SetVolume(float value)
{
    // The current volume is the fallback: 2 becomes 1, while NaN changes nothing.
    volume = Clamp(value, 0.0f, 1.0f, volume);
    PushSettings();
}

void AudioSource::SetPitch(float value)
{
    pitch = Clamp(value, 0.0f, 3.0f, pitch);
    PushSettings();
}

void AudioSource::SetLoop(bool on)
{
    loop = on;
    PushSettings();
}

void AudioSource::SetMute(bool on)
{
    mute = on;
    PushSettings();
}

void AudioSource::SetIgnorePause(bool on)
{
    ignorePause = on;
    PushSettings();
}

void AudioSource::SetOutputGroup(std::string groupName, std::shared_ptr<AudioMixerAsset> mixer)
{
    outputGroup = std::move(groupName);
    outputMixer = std::move(mixer);
    if (voice != 0) {
        ResolveBus();
        PushSettings();
    }
}

void AudioSource::Play()
{
    // EnsureVoice comes last so that a source without a clip, or a disabled one, does not create a
    // voice. Once it succeeds, Bound below cannot be null.
    if (!clip || !IsActiveAndEnabled() || !EnsureVoice())
        return;
    AudioSystem* s = Bound();
    {
        std::lock_guard guard(s->Lock());
        s->Mixer().Play(voice);
    }
    s->Record(AudioEvent::Kind::Play, *this, clip.get(), volume);
}

void AudioSource::Stop()
{
    AudioSystem* s = Bound();
    if (!s)
        return;
    {
        std::lock_guard guard(s->Lock());
        s->Mixer().Stop(voice);
    }
    s->Record(AudioEvent::Kind::Stop, *this, clip.get(), volume);
}

void AudioSource::Pause()
{
    AudioSystem* s = Bound();
    if (!s)
        return;
    {
        std::lock_guard guard(s->Lock());
        s->Mixer().Pause(voice);
    }
    s->Record(AudioEvent::Kind::Pause, *this, clip.get(), volume);
}

void AudioSource::UnPause()
{
    AudioSystem* s = Bound();
    if (!s)
        return;
    {
        std::lock_guard guard(s->Lock());
        s->Mixer().UnPause(voice);
    }
    s->Record(AudioEvent::Kind::UnPause, *this, clip.get(), volume);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale)
{
    if (!oneShot || !IsActiveAndEnabled() || !EnsureVoice())
        return;
    AudioSystem* s = Bound();
    // A non-finite scale makes the one-shot silent. The record below holds the product: volume 0.5
    // with scale 0.5 is logged as 0.25.
    const float scale = Clamp(volumeScale, 0.0f, 1.0f, 0.0f);
    // Taken before the move below, which may leave oneShot empty.
    const AudioClip* raw = oneShot.get();
    {
        std::lock_guard guard(s->Lock());
        s->Mixer().PlayOneShot(voice, std::move(oneShot), scale);
    }
    s->Record(AudioEvent::Kind::OneShot, *this, raw, volume * scale);
}

bool AudioSource::IsPlaying() const
{
    AudioSystem* s = Bound();
    if (!s)
        return false;
    std::lock_guard guard(s->Lock());
    return s->Mixer().IsPlaying(voice);
}

bool AudioSource::IsPaused() const
{
    AudioSystem* s = Bound();
    if (!s)
        return false;
    std::lock_guard guard(s->Lock());
    const AudioVoice* v = s->Mixer().Voice(voice);
    return v && v->paused;
}

float AudioSource::GetHeardVolume() const
{
    AudioSystem* s = Bound();
    if (!s)
        return 0.0f;
    std::lock_guard guard(s->Lock());
    return s->Mixer().EffectiveGain(voice);
}

int AudioSource::GetTimeSamples() const
{
    AudioSystem* s = Bound();
    if (!s)
        return 0;
    std::lock_guard guard(s->Lock());
    const AudioVoice* v = s->Mixer().Voice(voice);
    // The cast drops any fraction: position 1000.75 reads as 1000.
    return v ? static_cast<int>(v->position) : 0;
}

float AudioSource::GetTime() const
{
    AudioSystem* s = Bound();
    if (!s || !clip)
        return 0.0f;
    std::lock_guard guard(s->Lock());
    const AudioVoice* v = s->Mixer().Voice(voice);
    // Position counts the clip's own frames, so 22050 in a 44100 Hz clip reads as 0.5 seconds.
    return v ? static_cast<float>(v->position / clip->Frequency()) : 0.0f;
}

void AudioSource::SetTimeSamples(int samples)
{
    if (!EnsureVoice())
        return;
    AudioSystem* s = Bound();
    std::lock_guard guard(s->Lock());
    s->Mixer().Seek(voice, static_cast<double>(samples));
}

void AudioSource::SetTime(float seconds)
{
    // Seconds need the clip's frequency to become frames, so unlike SetTimeSamples this does
    // nothing without a clip. At 44100 Hz, 1.5 seconds seeks to frame 66150.
    if (!clip || !EnsureVoice())
        return;
    AudioSystem* s = Bound();
    std::lock_guard guard(s->Lock());
    s->Mixer().Seek(voice, static_cast<double>(seconds) * clip->Frequency());
}

} // namespace Engine
