/*
 * Mixes voices into interleaved stereo, or only moves them on by time when no sound is wanted.
 * Calls such as Play and Seek find a voice's slot by id and edit its state; Mix or Advance later
 * acts on that state, both through Step, so clips end and loop by the same rule either way.
 * Nothing here takes a lock, so callers must hold the shared one.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// An id holds the slot index plus one in its low 16 bits and the slot's generation above them. The
// first voice of a new mixer is 1; once it is destroyed, the same slot next gives 65537.
constexpr uint32_t IndexBits = 16;
constexpr uint32_t IndexMask = (1u << IndexBits) - 1;
constexpr size_t MaxOneShotsPerVoice = 32;
constexpr float MaxPitch = 3.0f;

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

/// Moves a playback position on by `frames`; false when a non-looping clip ran off its end.
bool Step(double& position, double frames, int clipFrames, bool loop)
{
    position += frames;
    if (position < clipFrames)
        return true;
    if (!loop || clipFrames <= 0)
        return false;
    // The remainder keeps the overshoot, so a loop stays in time: 98 plus 5 in a 100-frame clip
    // continues at 3, and a step longer than the clip wraps as often as needed.
    position = std::fmod(position, static_cast<double>(clipFrames));
    return true;
}

/// Adds a clip into stereo output from `position` with a step of `rate` clip frames per output frame.
/// Returns false when a non-looping clip ended inside the block.
bool Render(const AudioClip& clip, double& position, double rate, bool loop, float gain, float* out, int frames)
{
    const int n = clip.Samples();
    if (n <= 0)
        return false;
    // Written as a negated range test so that NaN is caught as well.
    if (!(position >= 0.0 && position < n))
        position = 0.0; // a position left over from another clip
    const float* data = clip.Data().data();
    const int ch = clip.Channels();
    for (int i = 0; i < frames; ++i) {
        int64_t index = static_cast<int64_t>(position);
        float frac = static_cast<float>(position - static_cast<double>(index));
        int64_t next = index + 1;
        // Interpolation needs a frame after the last one: a loop blends into its first frame,
        // while a clip played once repeats its last.
        if (next >= n)
            next = loop ? 0 : n - 1;
        const float* a = data + index * ch;
        const float* b = data + next * ch;
        float left = a[0] + (b[0] - a[0]) * frac;
        // Mono feeds both sides; of a clip with more than two channels only the first two are
        // heard.
        float right = ch == 1 ? left : a[1] + (b[1] - a[1]) * frac;
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
        if (!Step(position, rate, n, loop))
            return false;
    }
    return true;
}

} // namespace

float DecibelsToLinear(float decibels)
{
    // Positive infinity gives 16, the highest gain a bus accepts; NaN and negative infinity give
    // silence.
    if (!std::isfinite(decibels))
        return decibels > 0 ? 16.0f : 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float LinearToDecibels(float linear)
{
    if (!(linear > 0.0001f)) // NaN included
        linear = 0.0001f;
    return 20.0f * std::log10(linear);
}

// Bus 0 exists from the start, so a voice's default bus is valid and CreateBus hands out numbers
// from 1.
AudioMixer::AudioMixer() { busGains.push_back(1.0f); }

VoiceId AudioMixer::CreateVoice()
{
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        // With at most 65535 slots, the index plus one still fits in the id's low 16 bits. Past
        // that, the caller gets 0, the id of no voice.
        if (slots.size() >= IndexMask)
            return 0;
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.used = true;
    slot.voice = AudioVoice{};
    ++liveVoices;
    return (slot.generation << IndexBits) | (index + 1);
}

void AudioMixer::DestroyVoice(VoiceId id)
{
    Slot* slot = Find(id);
    if (!slot)
        return;
    slot->used = false;
    slot->voice = AudioVoice{};
    // Raising the generation makes the old id fail in Find, even after the slot is reused. It is
    // kept to the 16 bits that the id has room for.
    slot->generation = (slot->generation + 1) & 0xFFFFu;
    freeSlots.push_back((id & IndexMask) - 1);
    --liveVoices;
}

AudioMixer::Slot* AudioMixer::Find(VoiceId id)
{
    uint32_t index = (id & IndexMask);
    if (index == 0 || index > slots.size())
        return nullptr;
    Slot& slot = slots[index - 1];
    return slot.used && slot.generation == (id >> IndexBits) ? &slot : nullptr;
}

const AudioMixer::Slot* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

AudioVoice* AudioMixer::Voice(VoiceId id)
{
    Slot* s = Find(id);
    return s ? &s->voice : nullptr;
}

const AudioVoice* AudioMixer::Voice(VoiceId id) const
{
    const Slot* s = Find(id);
    return s ? &s->voice : nullptr;
}

void AudioMixer::Play(VoiceId id)
{
    AudioVoice* v = Voice(id);
    if (!v || !v->clip)
        return;
    // A position set by Seek survives one Play. The mark is cleared here, and also whenever Mix or
    // Advance runs the voice, so a later Play starts from 0 again.
    if (!v->seeked)
        v->position = 0.0;
    v->seeked = false;
    v->playing = v->clip->Samples() > 0;
    v->paused = false;
}

void AudioMixer::Stop(VoiceId id)
{
    if (AudioVoice* v = Voice(id)) {
        v->playing = false;
        v->paused = false;
        v->seeked = false;
        v->position = 0.0;
        v->oneShots.clear();
    }
}

void AudioMixer::Pause(VoiceId id)
{
    AudioVoice* v = Voice(id);
    // An idle voice is not marked, otherwise a one-shot started on it later would be held until
    // UnPause.
    if (v && (v->playing || !v->oneShots.empty()))
        v->paused = true;
}

void AudioMixer::UnPause(VoiceId id)
{
    if (AudioVoice* v = Voice(id))
        v->paused = false;
}

void AudioMixer::PlayOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volumeScale)
{
    AudioVoice* v = Voice(id);
    if (!v || !clip || clip->Samples() <= 0)
        return;
    if (v->oneShots.size() >= MaxOneShotsPerVoice)
        v->oneShots.erase(v->oneShots.begin()); // the oldest gives way, so a click storm stays bounded
    v->oneShots.push_back({std::move(clip), 0.0, Clamp01(volumeScale)});
}

void AudioMixer::Seek(VoiceId id, double frame)
{
    AudioVoice* v = Voice(id);
    if (!v)
        return;
    int n = v->clip ? v->clip->Samples() : 0;
    if (!std::isfinite(frame) || frame < 0.0)
        frame = 0.0;
    // The last frame is the furthest target: seeking to 500 in a 100-frame clip gives 99. Without
    // a clip the position is 0.
    v->position = n > 0 ? std::min(frame, static_cast<double>(n - 1)) : 0.0;
    v->seeked = true;
}

bool AudioMixer::IsPlaying(VoiceId id) const
{
    const AudioVoice* v = Voice(id);
    return v && !v->paused && (v->playing || !v->oneShots.empty());
}

int AudioMixer::CreateBus()
{
    busGains.push_back(1.0f);
    return static_cast<int>(busGains.size() - 1);
}

void AudioMixer::SetBusGain(int bus, float gain)
{
    if (bus >= 0 && bus < static_cast<int>(busGains.size()))
        busGains[bus] = std::isfinite(gain) ? std::clamp(gain, 0.0f, 16.0f) : 0.0f;
}

float AudioMixer::BusGain(int bus) const
{
    // An unknown bus counts as gain 1, so a voice that points to one is still heard.
    return bus >= 0 && bus < static_cast<int>(busGains.size()) ? busGains[bus] : 1.0f;
}

void AudioMixer::SetMasterGain(float gain) { masterGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 16.0f) : 0.0f; }

bool AudioMixer::Runs(const AudioVoice& v) const
{
    // There are two separate holds, the voice's own and the global one, and ignorePause lifts only
    // the global one. One-shots alone are enough to keep a voice running.
    return !v.paused && (v.ignorePause || !paused) && (v.playing || !v.oneShots.empty());
}

// Mute is a gain of 0 and not a reason to skip the voice, so a muted clip keeps moving and is in
// the right place when unmuted.
float AudioMixer::BaseGain(const AudioVoice& v) const { return v.mute ? 0.0f : BusGain(v.bus) * masterGain; }

float AudioMixer::EffectiveGain(VoiceId id) const
{
    const AudioVoice* v = Voice(id);
    // This is about the voice's own clip: with only one-shots running the result is 0.
    if (!v || !v->playing || !Runs(*v))
        return 0.0f;
    return Clamp01(v->volume) * BaseGain(*v);
}

void AudioMixer::Mix(float* out, int frames, int deviceRate)
{
    if (frames <= 0)
        return;
    // Silence is written before the rate is checked, so the block is defined even when no voice
    // adds to it.
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    if (deviceRate <= 0)
        return;
    for (Slot& slot : slots) {
        if (!slot.used || !Runs(slot.voice))
            continue;
        AudioVoice& v = slot.voice;
        const float base = BaseGain(v);
        const float volume = Clamp01(v.volume);
        const double pitch = std::isfinite(v.pitch) ? std::clamp(v.pitch, 0.0f, MaxPitch) : 1.0f;
        if (v.playing && v.clip) {
            // Clip frames per output frame: a 24000 Hz clip on a 48000 Hz device steps by 0.5 at
            // pitch 1 and by 1 at pitch 2. At pitch 0 the position stands still.
            const double rate = v.clip->Frequency() * pitch / deviceRate;
            if (!Render(*v.clip, v.position, rate, v.loop, volume * base, out, frames)) {
                v.playing = false;
                v.position = 0.0;
            }
        }
        // Erasing moves the next one-shot into place i, so i goes up only when the current one is
        // kept.
        for (size_t i = 0; i < v.oneShots.size();) {
            OneShotPlayback& shot = v.oneShots[i];
            const double rate = shot.clip->Frequency() * pitch / deviceRate;
            if (Render(*shot.clip, shot.position, rate, false, volume * shot.volumeScale * base, out, frames))
                ++i;
            else
                v.oneShots.erase(v.oneShots.begin() + static_cast<std::ptrdiff_t>(i));
        }
        v.seeked = false;
    }
}

void AudioMixer::Advance(double seconds)
{
    // The negated test turns away NaN along with zero and negative times.
    if (!(seconds > 0.0))
        return;
    for (Slot& slot : slots) {
        if (!slot.used || !Runs(slot.voice))
            continue;
        AudioVoice& v = slot.voice;
        const double pitch = std::isfinite(v.pitch) ? std::clamp(v.pitch, 0.0f, MaxPitch) : 1.0f;
        // Time becomes clip frames directly, with no device rate involved: half a second of a
        // 44100 Hz clip at pitch 2 moves it on by 44100 frames.
        if (v.playing && v.clip && !Step(v.position, seconds * v.clip->Frequency() * pitch, v.clip->Samples(), v.loop)) {
            v.playing = false;
            v.position = 0.0;
        }
        std::erase_if(v.oneShots, [&](OneShotPlayback& shot) {
            return !Step(shot.position, seconds * shot.clip->Frequency() * pitch, shot.clip->Samples(), false);
        });
        v.seeked = false;
    }
}

} // namespace Engine
