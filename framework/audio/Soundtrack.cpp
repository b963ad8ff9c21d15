/*
 * Plays music and ambience from a queue whose element 0 is the current track, with fades,
 * remembered positions and save texts. Play and Crossfade both go through HandlePlay, which
 * appends to the queue or replaces it and starts the track. From then on _Update must keep
 * running: UpdateStep counts down a delayed start, moves on to the next entry and advances the
 * volume. The queue, the audio source and delayAudioID have to be read together, because while an
 * ID is pending the queue already names the new track but the source still has the old clip.
 */
#include "framework/audio/Soundtrack.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/audio/MusicCrossfade.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/SaveData.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace Vask {

namespace {

// Shortest round-trip text, independent of the locale ("1.5", "0").
std::string FloatText(float v)
{
    // The shortest text of a float is well below 32 characters, so to_chars cannot run out of room
    // and its error code needs no check.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return std::string(buffer, result.ptr);
}

// Returns views into `text`, so the string behind it must outlive the result. Empty pieces are
// kept: "1||2" gives "1", "" and "2", and an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// The whole text must be one number in range: "12" passes, while "", " 12", "+12" and "12a" fail.
// A failed call may still have written `out` ("12a" leaves 12 there), so callers must discard it.
bool ParseInt(std::string_view text, int& out)
{
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out)
{
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // The comparison of `out` with itself fails only for NaN, which from_chars would otherwise
    // accept from the text "nan".
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && out == out;
}

bool ParseFlag(std::string_view text, bool& out)
{
    if (text != "0" && text != "1")
        return false;
    out = text == "1";
    return true;
}

} // namespace

Soundtrack::Soundtrack()
{
    // Only a default for derived classes: their constructor bodies run after this one, and
    // Ambience replaces the value with SFX.
    soundType = SoundType::Music;
    surviveSceneChange = true;
}

const std::vector<MusicStorage>& Soundtrack::Storages() const { return SettingsManager::InUse().musicStorages; }

const std::vector<MusicStorage>& Music::Storages() const { return SettingsManager::InUse().musicStorages; }

const std::vector<MusicStorage>& Ambience::Storages() const { return SettingsManager::InUse().ambienceStorages; }

// HandlePlay calls this before it starts a track. Ambience keeps the empty base version, so
// starting ambience ends nothing here.
void Music::EndOthers() { EndOld(SoundType::Music, this); }

void Music::Awake()
{
    Soundtrack::Awake();
    // The music engine lives for the whole run, so it carries the options' link to the mixer.
    SettingsManager::InUse().ApplyMixerVolumes();
    // The handler captures nothing and asks for the settings on each call, so a volume change goes
    // to the settings in use at that moment.
    EventManager::OnChangeVolume.Add([](SoundType type, float volume) { SettingsManager::InUse().ApplyMixerVolume(type, volume); },
                                     this);
}

// Sets surviveSceneChange a second time, so a value written to the field after construction does
// not last into Sound::Awake.
void Soundtrack::Awake()
{
    // The source is added on first use when there is none, so one authored later on the object is found first.
    surviveSceneChange = true;
    Sound::Awake();
}

void Soundtrack::Start()
{
    Sound::Start();
    // Finds or creates the fader now, so the warning about a missing one comes at start and later
    // calls get the cached reference.
    EnsureCrossfade();
}

Engine::AudioSource* Soundtrack::EnsureSource()
{
    if (Engine::AudioSource* source = FindSource())
        return source;
    // The engine object made on demand has no source of its own yet.
    audioSource = GetObject().AddComponent<Engine::AudioSource>();
    return audioSource.Get();
}

// Looks at the cached reference first, then through the child objects; a MusicCrossfade on this
// object itself is not looked for. If none turns up, a child is built. Code that only needs to
// stop or update a fader reads `crossfade` directly instead, so that it does not create one.
MusicCrossfade* Soundtrack::EnsureCrossfade()
{
    if (MusicCrossfade* c = crossfade.Get())
        return c;
    for (Engine::Object* child : GetObject().Children())
        if (MusicCrossfade* c = child->GetComponentInChildren<MusicCrossfade>(true)) {
            crossfade = c;
            return c;
        }
    VaskDebug::LogWarning("The " + GetObject().name +
                              " requires a 'MusicCrossfade' component to be attached as a child component.\r\n"
                              "One has been added automatically, but you should update the source prefab.",
                          &GetObject());
    Engine::Object* child = GetWorld().CreateObject("Crossfader", GetObject().GetScene());
    child->SetParent(&GetObject(), false);
    // The source is added before the fader, so it is already on the child when the MusicCrossfade
    // component arrives.
    child->AddComponent<Engine::AudioSource>();
    crossfade = child->AddComponent<MusicCrossfade>();
    return crossfade.Get();
}

const MusicStorage* Soundtrack::FindTrack(int trackID) const { return MusicStorage::Find(Storages(), trackID); }

float Soundtrack::Play(int trackID, bool doLoop, bool isQueued, float time, bool resumeIfPlayedBefore, int newTrackTimeSamples)
{
    return HandlePlay(trackID, doLoop, isQueued, time, false, resumeIfPlayedBefore, newTrackTimeSamples);
}

float Soundtrack::Crossfade(int trackID, bool doLoop, bool isQueued, float time, bool resumeIfPlayedBefore,
                            int newTrackTimeSamples)
{
    return HandlePlay(trackID, doLoop, isQueued, time, true, resumeIfPlayedBefore, newTrackTimeSamples);
}

// Common path of Play and Crossfade. It returns 0 when the request is queued, refused, already
// first in the queue or started without a fade. Otherwise it returns the seconds until full
// volume: `time` for a plain fade-in or a cross-fade, twice that for a fade out and then in.
float Soundtrack::HandlePlay(int trackID, bool doLoop, bool isQueued, float time, bool isCrossfade,
                             bool resumeIfPlayedBefore, int newTrackTimeSamples)
{
    MusicCrossfade* fader = EnsureCrossfade();
    if (fader && fader->IsFadingOut())
        fader->Stop();

    const MusicStorage* track = FindTrack(trackID);
    if (!track || !track->audioClip) {
        VaskDebug::LogWarning("Cannot play soundtrack - no AudioClip assigned!", &GetObject());
        return 0.0f;
    }

    // With nothing queued and nothing playing, a queued request falls through and starts at once.
    // An appended entry keeps its raw start position; UpdateStep works out the resume position and
    // clamps it when the entry's turn comes.
    if (isQueued && (!queuedSoundtrack.empty() || IsPlaying())) {
        queuedSoundtrack.push_back({trackID, doLoop, time, isCrossfade, resumeIfPlayedBefore, newTrackTimeSamples});
        return 0.0f;
    }
    // Asking again for the first track changes nothing. This also holds while its delayed start is
    // pending, so repeated calls do not restart the fade.
    if (!queuedSoundtrack.empty() && queuedSoundtrack[0].trackID == trackID)
        return 0.0f;

    bool wasPlaying = IsPlaying();
    EndOthers();
    // Has to come before the queue is cleared and the clip replaced, since it reads the outgoing
    // track's ID from element 0 and its position from the source.
    StoreSoundtrackSampleByIndex(0);
    // A start scheduled by an earlier play is overtaken by this one.
    ClearDelay();
    int samples = resumeIfPlayedBefore ? GetSoundtrackSample(trackID, newTrackTimeSamples) : newTrackTimeSamples;
    samples = ClampToClip(*track, samples);
    queuedSoundtrack.clear();
    // The entry is stored before the sound starts, even if the start is delayed, so
    // GetCurrentTrackID reports the new track while the old one is still fading out.
    queuedSoundtrack.push_back({trackID, doLoop, time, isCrossfade, resumeIfPlayedBefore, samples});
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnPlaySoundtrack(trackID, IsMusic(), doLoop, time, samples);

    Engine::AudioSource* source = EnsureSource();
    if (!wasPlaying) {
        relativeVolume = track->relativeVolume;
        SetMaxVolume();
        if (source->GetClip() != track->audioClip)
            source->SetClip(track->audioClip);
        if (time <= 0.0f) {
            // While the game is paused the clip is started directly; otherwise even an immediate
            // start goes through a fade of one millisecond.
            if (GamePaused())
                Play(track->audioClip, doLoop, samples);
            else
                FadeIn(0.001f, doLoop, samples);
            return 0.0f;
        }
        FadeIn(time, doLoop, samples);
        return time;
    }
    return StartOverPlaying(*track, time, isCrossfade, doLoop, resumeIfPlayedBefore, samples);
}

float Soundtrack::StartOverPlaying(const MusicStorage& track, float time, bool isCrossfade, bool doLoop, bool resume,
                                   int samples)
{
    Engine::AudioSource* source = EnsureSource();
    if (time <= 0.0f) {
        Sound::Stop();
        relativeVolume = track.relativeVolume;
        Play(track.audioClip, doLoop, samples);
        return 0.0f;
    }
    if (!isCrossfade) {
        // The old track keeps its own volume while it fades; the new one takes its volume when it starts.
        FadeOutThenIn(track, time, doLoop, resume, samples);
        // The old track needs `time` to fade out and the new one `time` to fade in: 1.5 seconds
        // gives 3.
        return 2.0f * time;
    }
    // The fader must get the source before SetClip, while it still holds the old clip and its
    // playback position.
    if (MusicCrossfade* fader = EnsureCrossfade())
        fader->FadeOut(source, time);
    relativeVolume = track.relativeVolume;
    source->SetClip(track.audioClip);
    FadeIn(time, doLoop, samples);
    return time;
}

// Starts the fade-out and notes what to play afterwards; UpdateStep calls AfterDelay once
// delayTime has run down. The track is kept by ID and looked up again then, so no pointer into the
// settings' list is held across frames.
void Soundtrack::FadeOutThenIn(const MusicStorage& track, float time, bool doLoop, bool resume, int samples)
{
    FadeOut(time);
    delayAudioID = track.ID;
    delayTime = time;
    delayFadeTime = time;
    delayLoop = doLoop;
    delayResumeIfPlayedBefore = resume;
    delayNewTrackTimeSamples = samples;
}

void Soundtrack::AfterDelay()
{
    int trackID = delayAudioID;
    // Cleared before the lookup, so a track that has disappeared meanwhile does not leave the
    // delay pending. UpdateStep can then go back to handling the queue and pass over the entry.
    delayAudioID = -1;
    delayTime = 0.0f;
    const MusicStorage* track = FindTrack(trackID);
    if (!track || !track->audioClip)
        return;
    // When resuming, a stored position of this track wins; the position given by HandlePlay is
    // only the fallback.
    int samples = delayResumeIfPlayedBefore ? GetSoundtrackSample(trackID, delayNewTrackTimeSamples) : delayNewTrackTimeSamples;
    Engine::AudioSource* source = EnsureSource();
    if (source->GetClip() != track->audioClip)
        source->SetClip(track->audioClip);
    relativeVolume = track->relativeVolume;
    FadeIn(delayFadeTime, delayLoop, ClampToClip(*track, samples));
}

// An ID of -1 means that nothing is pending. The other delay fields keep their old values, which
// are not read until FadeOutThenIn has set them again.
void Soundtrack::ClearDelay()
{
    delayAudioID = -1;
    delayTime = 0.0f;
}

float Soundtrack::ResumeLastQueue(float time, bool playFromStart)
{
    if (lastQueuedSoundtrack.empty())
        return 0.0f;
    // A copy, because HandlePlay raises the play event, and a handler that calls StopAll would
    // replace the member while `first` and the loop below still need it.
    std::vector<QueuedSoundtrack> saved = lastQueuedSoundtrack;
    const QueuedSoundtrack& first = saved[0];
    int samples = playFromStart ? 0 : GetSoundtrackSample(first.trackID, lastTimeSamples);
    float result = HandlePlay(first.trackID, first.trackLoop, false, time, false, false, samples);
    // HandlePlay leaves the queue as it was when the track or its clip is missing. Adding the rest
    // then would put it behind an unrelated track.
    if (queuedSoundtrack.empty() || queuedSoundtrack[0].trackID != first.trackID)
        return result;
    for (size_t i = 1; i < saved.size(); ++i)
        queuedSoundtrack.push_back(saved[i]);
    return result;
}

// Saves the queue before emptying it, so ResumeLastQueue can rebuild it. Calling this with nothing
// queued saves an empty queue, after which there is nothing to resume. With storeCurrentIndex
// false the saved position is 0.
float Soundtrack::StopAll(float time, bool storeCurrentIndex)
{
    ClearDelay();
    lastQueuedSoundtrack = queuedSoundtrack;
    lastTimeSamples = 0;
    if (storeCurrentIndex) {
        StoreSoundtrackSampleByIndex(0);
        if (!queuedSoundtrack.empty())
            lastTimeSamples = GetSoundtrackSample(queuedSoundtrack[0].trackID, 0);
    }
    queuedSoundtrack.clear();
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnStopSoundtrack(IsMusic(), time);
    // With a fade time, a running cross-fade is left to finish by itself; an immediate stop must
    // silence it as well.
    if (time <= 0.0f)
        if (MusicCrossfade* fader = crossfade.Get())
            fader->Stop();
    FadeOut(time);
    return time;
}

// Unlike StopAll it drops the resume queue and stops the fader whatever the time. Positions in
// oldSoundtrackSamples remain, so a later Play with resume can still use them.
float Soundtrack::ForceStopAll(float time)
{
    ClearDelay();
    if (MusicCrossfade* fader = crossfade.Get())
        fader->Stop();
    queuedSoundtrack.clear();
    lastQueuedSoundtrack.clear();
    lastTimeSamples = 0;
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnStopSoundtrack(IsMusic(), time);
    FadeOut(time);
    return time;
}

void Soundtrack::ClearSoundtrackQueue()
{
    if (queuedSoundtrack.size() > 1)
        queuedSoundtrack.resize(1);
}

int Soundtrack::GetCurrentTrackID() const { return queuedSoundtrack.empty() ? -1 : queuedSoundtrack[0].trackID; }

void Soundtrack::SetRelativeVolume(float volume)
{
    relativeVolume = volume;
    SetMaxVolume();
}

// Keeps at most one position per track, overwriting an earlier one. During a delayed start element
// 0 names the incoming track while the source holds the outgoing clip, so the clip comparison
// prevents storing the wrong position.
void Soundtrack::StoreSoundtrackSampleByIndex(size_t index)
{
    if (index >= queuedSoundtrack.size())
        return;
    int trackID = queuedSoundtrack[index].trackID;
    const MusicStorage* track = FindTrack(trackID);
    Engine::AudioSource* source = Source();
    // Only the track whose clip is actually on the source has a position to keep.
    if (!track || !source || !track->audioClip || source->GetClip() != track->audioClip)
        return;
    int samples = source->GetTimeSamples();
    for (SoundtrackSample& s : oldSoundtrackSamples)
        if (s.trackID == trackID) {
            s.timeSample = samples;
            return;
        }
    oldSoundtrackSamples.push_back({trackID, samples});
}

void Soundtrack::ClearSoundtrackSample(int trackID)
{
    std::erase_if(oldSoundtrackSamples, [&](const SoundtrackSample& s) { return s.trackID == trackID; });
}

int Soundtrack::GetSoundtrackSample(int trackID, int fallback) const
{
    for (const SoundtrackSample& s : oldSoundtrackSamples)
        if (s.trackID == trackID)
            return s.timeSample;
    return fallback;
}

// Limits a position to the valid samples 0 to length - 1. For a clip of 1000 samples, 1200 becomes
// 999 and -5 becomes 0. A missing or empty clip gives 0, and the inner max keeps the upper bound
// from falling below the lower one, which std::clamp does not allow.
int Soundtrack::ClampToClip(const MusicStorage& track, int samples) const
{
    int length = track.audioClip ? track.audioClip->Samples() : 0;
    return std::clamp(samples, 0, std::max(length - 1, 0));
}

void Soundtrack::_Update()
{
    bool paused = GamePaused();
    if (paused) {
        const SettingsManager& settings = SettingsManager::InUse();
        bool mayPlay = IsMusic() ? settings.playMusicWhilePaused : settings.playAmbienceWhilePaused;
        // Returning here freezes the queue, the delay and the fades together, so they continue
        // from the same state after the pause.
        if (!mayPlay)
            return;
    }
    // While paused the fixed step replaces the frame time, so fades and delays still advance on
    // each call.
    UpdateStep(paused ? Engine::Time::FixedDeltaTime() : Engine::Time::DeltaTime());
}

void Soundtrack::UpdateStep(float step)
{
    Engine::AudioSource* source = EnsureSource();
    playWhilePaused = IsMusic() ? SettingsManager::InUse().playMusicWhilePaused : SettingsManager::InUse().playAmbienceWhilePaused;
    source->SetIgnorePause(playWhilePaused);
    if (MusicCrossfade* fader = crossfade.Get())
        fader->_Update(step);

    // A pending start takes precedence over the queue. Otherwise a source that has gone silent
    // after the fade-out would look like a finished track, and the entry waiting to start would be
    // removed.
    if (delayAudioID >= 0) {
        delayTime -= step;
        if (delayTime <= 0.0f)
            AfterDelay();
    } else if (!queuedSoundtrack.empty()) {
        if (!source->IsPlaying()) {
            // The track has ended, so its stored position is dropped and a later resume does not
            // jump back into it.
            ClearSoundtrackSample(queuedSoundtrack[0].trackID);
            queuedSoundtrack.erase(queuedSoundtrack.begin());
            // Entries whose track has gone are passed over.
            while (!queuedSoundtrack.empty()) {
                QueuedSoundtrack& next = queuedSoundtrack[0];
                const MusicStorage* track = FindTrack(next.trackID);
                if (track && track->audioClip) {
                    int samples = next.doResume ? GetSoundtrackSample(next.trackID, next.newTimeSamples) : next.newTimeSamples;
                    relativeVolume = track->relativeVolume;
                    Play(track->audioClip, next.trackLoop, ClampToClip(*track, samples));
                    break;
                }
                queuedSoundtrack.erase(queuedSoundtrack.begin());
            }
        } else if (queuedSoundtrack.size() > 1 && queuedSoundtrack[1].fadeTime > 0.0f) {
            const std::shared_ptr<Engine::AudioClip>& clip = source->GetClip();
            float length = clip ? clip->Length() : 0.0f;
            if (clip && length > 0.0f && clip->Samples() > 0) {
                // A copy, because erasing element 0 below shifts the entries and a reference would
                // then show a different one.
                const QueuedSoundtrack next = queuedSoundtrack[1];
                // The sample at which the next entry's fade must begin to fit before the end. For
                // a clip of 10 seconds and 441000 samples with a fade of 2 seconds this is 8 / 10
                // * 441000 = 352800. A fade longer than the clip gives a negative threshold, so
                // the change happens at once. trackLoop is not consulted, so a looping track gives
                // way here too.
                double threshold = static_cast<double>(length - next.fadeTime) / length * clip->Samples();
                const MusicStorage* track = FindTrack(next.trackID);
                if (source->GetTimeSamples() > threshold) {
                    ClearSoundtrackSample(queuedSoundtrack[0].trackID);
                    queuedSoundtrack.erase(queuedSoundtrack.begin());
                    if (track && track->audioClip) {
                        int samples = next.doResume ? GetSoundtrackSample(next.trackID, next.newTimeSamples) : next.newTimeSamples;
                        StartOverPlaying(*track, next.fadeTime, next.isCrossfade, next.trackLoop, next.doResume,
                                         ClampToClip(*track, samples));
                    }
                }
            }
        }
    }

    UpdateVolume(step);
}

// Writes four fields per entry, for example "5:1:1.5:0|7:0:0:1". doResume and newTimeSamples are
// not part of the text, so entries read back have their defaults.
std::string Soundtrack::CreateQueueString(const std::vector<QueuedSoundtrack>& queue)
{
    std::string text;
    for (size_t i = 0; i < queue.size(); ++i) {
        if (i > 0)
            text += "|";
        const QueuedSoundtrack& q = queue[i];
        text += std::to_string(q.trackID) + ":" + (q.trackLoop ? "1" : "0") + ":" + FloatText(q.fadeTime) + ":" +
                (q.isCrossfade ? "1" : "0");
    }
    return text;
}

std::string Soundtrack::CreateTimesampleString() const { return CreateQueueString(queuedSoundtrack); }

std::string Soundtrack::CreateLastSoundtrackString() const { return CreateQueueString(lastQueuedSoundtrack); }

std::string Soundtrack::CreateOldTimesampleString() const
{
    std::string text;
    for (size_t i = 0; i < oldSoundtrackSamples.size(); ++i) {
        if (i > 0)
            text += "|";
        text += std::to_string(oldSoundtrackSamples[i].trackID) + ":" + std::to_string(oldSoundtrackSamples[i].timeSample);
    }
    return text;
}

// An entry must have exactly four valid parts. A bad one is skipped without losing its neighbours:
// "5:1:1.5:0|x|7:0:0:1" gives two entries.
std::vector<QueuedSoundtrack> Soundtrack::ParseQueueString(const std::string& text)
{
    std::vector<QueuedSoundtrack> queue;
    if (text.empty())
        return queue;
    for (std::string_view entry : Split(text, '|')) {
        std::vector<std::string_view> parts = Split(entry, ':');
        QueuedSoundtrack q;
        if (parts.size() != 4 || !ParseInt(parts[0], q.trackID) || !ParseFlag(parts[1], q.trackLoop) ||
            !ParseFloat(parts[2], q.fadeTime) || !ParseFlag(parts[3], q.isCrossfade))
            continue;
        queue.push_back(q);
    }
    return queue;
}

std::vector<SoundtrackSample> Soundtrack::ParseSampleString(const std::string& text)
{
    std::vector<SoundtrackSample> samples;
    if (text.empty())
        return samples;
    for (std::string_view entry : Split(text, '|')) {
        std::vector<std::string_view> parts = Split(entry, ':');
        SoundtrackSample s;
        // Negative positions are rejected together with malformed entries.
        if (parts.size() != 2 || !ParseInt(parts[0], s.trackID) || !ParseInt(parts[1], s.timeSample) || s.timeSample < 0)
            continue;
        samples.push_back(s);
    }
    return samples;
}

void Soundtrack::SaveMainData(MainData& mainData)
{
    int current = 0;
    Engine::AudioSource* source = Source();
    // During a delayed start the source still plays the outgoing track, so 0 is saved instead of a
    // position that belongs to another clip.
    if (!queuedSoundtrack.empty() && source && source->IsPlaying() && delayAudioID < 0) {
        const MusicStorage* track = FindTrack(queuedSoundtrack[0].trackID);
        if (track && track->audioClip == source->GetClip())
            current = source->GetTimeSamples();
    }
    if (IsMusic()) {
        mainData.musicQueueData = CreateTimesampleString();
        mainData.lastMusicQueueData = CreateLastSoundtrackString();
        mainData.musicTimeSamples = current;
        mainData.lastMusicTimeSamples = lastTimeSamples;
        mainData.oldMusicTimeSamples = CreateOldTimesampleString();
    } else {
        mainData.ambienceQueueData = CreateTimesampleString();
        mainData.lastAmbienceQueueData = CreateLastSoundtrackString();
        mainData.ambienceTimeSamples = current;
        mainData.lastAmbienceTimeSamples = lastTimeSamples;
        mainData.oldAmbienceTimeSamples = CreateOldTimesampleString();
    }
}

void Soundtrack::LoadMainData(const MainData& mainData)
{
    const bool music = IsMusic();
    // Drops entries whose track or clip is not in the current settings. The code after it relies
    // on this when it uses the first track without a null check.
    auto known = [&](std::vector<QueuedSoundtrack> queue) {
        std::erase_if(queue, [&](const QueuedSoundtrack& q) {
            const MusicStorage* track = FindTrack(q.trackID);
            return !track || !track->audioClip;
        });
        return queue;
    };
    std::vector<QueuedSoundtrack> queue = known(ParseQueueString(music ? mainData.musicQueueData : mainData.ambienceQueueData));
    lastQueuedSoundtrack = known(ParseQueueString(music ? mainData.lastMusicQueueData : mainData.lastAmbienceQueueData));
    lastTimeSamples = std::max(music ? mainData.lastMusicTimeSamples : mainData.lastAmbienceTimeSamples, 0);
    oldSoundtrackSamples = ParseSampleString(music ? mainData.oldMusicTimeSamples : mainData.oldAmbienceTimeSamples);
    int position = music ? mainData.musicTimeSamples : mainData.ambienceTimeSamples;

    // Anything pending or cross-fading belongs to the state before loading and must not act on the
    // loaded queue.
    ClearDelay();
    if (MusicCrossfade* fader = crossfade.Get())
        fader->Stop();
    queuedSoundtrack = queue;
    if (queuedSoundtrack.empty()) {
        Sound::Stop();
        return;
    }
    const QueuedSoundtrack& first = queuedSoundtrack[0];
    const MusicStorage* track = FindTrack(first.trackID);
    EnsureSource();
    relativeVolume = track->relativeVolume;
    // Starts directly at the saved position, without a fade and without going through HandlePlay,
    // which would replace the restored queue.
    Play(track->audioClip, first.trackLoop, ClampToClip(*track, position));
}

} // namespace Vask
