#pragma once
// A track player built on Sound: a queue of track IDs (the first one plays), fades between tracks,
// cross-fades through a MusicCrossfade child, and remembered playback positions for resuming.
#include "framework/core/SettingsManager.h"
#include "framework/audio/Sound.h"

#include <string>
#include <vector>

namespace Vask {

struct MainData;
class MusicCrossfade;

/// One entry of a soundtrack's queue.
struct QueuedSoundtrack {
    int trackID = 0;
    bool trackLoop = false;
    float fadeTime = 0.0f;
    bool isCrossfade = false;
    bool doResume = false;
    int newTimeSamples = 0;
    bool operator==(const QueuedSoundtrack&) const = default;
};

/// A remembered playback position of a track.
struct SoundtrackSample {
    int trackID = 0;
    int timeSample = 0;
    bool operator==(const SoundtrackSample&) const = default;
};

class Soundtrack : public Sound {
    ENGINE_TYPE(Soundtrack)
public:
    /// Element 0 is the track now playing.
    std::vector<QueuedSoundtrack> queuedSoundtrack;
    Engine::Ref<MusicCrossfade> crossfade;
    /// The queue saved by the last StopAll, for ResumeLastQueue.
    std::vector<QueuedSoundtrack> lastQueuedSoundtrack;
    std::vector<SoundtrackSample> oldSoundtrackSamples;
    int lastTimeSamples = 0;
    // A pending start after the old track has faded out.
    float delayTime = 0.0f;
    int delayAudioID = -1;
    float delayFadeTime = 0.0f;
    bool delayLoop = false;
    bool delayResumeIfPlayedBefore = false;
    int delayNewTrackTimeSamples = 0;

    Soundtrack();
    using Sound::Play;
    void Awake() override;
    void Start() override;

    /// Plays a track, fading out then in when something plays; returns the time until it is at full volume.
    float Play(int trackID, bool loop, bool isQueued, float fadeTime, bool resumeIfPlayedBefore = false,
               int newTrackTimeSamples = 0);
    /// Like Play, but the old track fades out while the new one fades in.
    float Crossfade(int trackID, bool loop, bool isQueued, float fadeTime, bool resumeIfPlayedBefore = false,
                    int newTrackTimeSamples = 0);
    /// Plays the queue saved by the last StopAll again; 0 when there is none.
    float ResumeLastQueue(float fadeTime, bool playFromStart);
    /// Keeps the queue for resuming, empties it and fades out; returns fadeTime.
    float StopAll(float fadeTime, bool storeCurrentIndex = true);
    /// Stops everything, the cross-fade too, and forgets the queue for resuming; returns fadeTime.
    float ForceStopAll(float fadeTime = 0.0f);
    /// Drops the entries queued behind the current track.
    void ClearSoundtrackQueue();
    /// The track now playing (first in the queue); −1 when none.
    int GetCurrentTrackID() const;
    void SetRelativeVolume(float volume);

    void SaveMainData(MainData& mainData);
    void LoadMainData(const MainData& mainData);

    /// Queue texts: "id:loop:fade:crossfade" entries joined by "|".
    std::string CreateTimesampleString() const;
    std::string CreateLastSoundtrackString() const;
    /// Stored positions: "id:samples" entries joined by "|".
    std::string CreateOldTimesampleString() const;
    static std::string CreateQueueString(const std::vector<QueuedSoundtrack>& queue);
    /// Reads a queue text; malformed entries are skipped.
    static std::vector<QueuedSoundtrack> ParseQueueString(const std::string& text);
    static std::vector<SoundtrackSample> ParseSampleString(const std::string& text);

    void _Update() override;

protected:
    virtual const std::vector<MusicStorage>& Storages() const;
    virtual bool IsMusic() const { return true; }
    /// Ends sounds that must not play alongside this soundtrack.
    virtual void EndOthers() {}

private:
    float HandlePlay(int trackID, bool loop, bool isQueued, float fadeTime, bool isCrossfade, bool resumeIfPlayedBefore,
                     int newTrackTimeSamples);
    const MusicStorage* FindTrack(int trackID) const;
    MusicCrossfade* EnsureCrossfade();
    Engine::AudioSource* EnsureSource();
    /// Starts `track` over a playing track without touching the queue.
    float StartOverPlaying(const MusicStorage& track, float fadeTime, bool isCrossfade, bool loop, bool resume, int samples);
    void FadeOutThenIn(const MusicStorage& track, float fadeTime, bool loop, bool resume, int samples);
    void AfterDelay();
    void ClearDelay();
    void StoreSoundtrackSampleByIndex(size_t index);
    void ClearSoundtrackSample(int trackID);
    /// The stored position of a track, or `fallback`.
    int GetSoundtrackSample(int trackID, int fallback) const;
    int ClampToClip(const MusicStorage& track, int samples) const;
    void UpdateStep(float step);
};

/// The music engine (object from the resource "MusicEngine").
class Music : public Soundtrack {
    ENGINE_TYPE(Music)
public:
    Music() { soundType = SoundType::Music; }
    /// Also drives the mixer groups from the volume options (mixer-group mode).
    void Awake() override;

protected:
    const std::vector<MusicStorage>& Storages() const override;
    bool IsMusic() const override { return true; }
    void EndOthers() override;
};

/// The ambience engine (object from the resource "AmbienceEngine").
class Ambience : public Soundtrack {
    ENGINE_TYPE(Ambience)
public:
    Ambience() { soundType = SoundType::SFX; }

protected:
    const std::vector<MusicStorage>& Storages() const override;
    bool IsMusic() const override { return false; }
};

} // namespace Vask
