/*
 * Runs one world's audio around a mixer that it shares with the output device under a single lock.
 * Each frame it advances the device, updates the known mixer assets, pushes changed group gains to
 * their buses and then removes temporary sources that have finished. Sources find the system
 * through Of, route to buses through AddMixer and FindBus, and watch its token to learn when it is
 * gone. Methods that lock must not be called with the lock already held.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr size_t MaxRecordedEvents = 20000;
}

namespace {

std::shared_ptr<Asset> LoadClip(const std::string& name, const std::string& bytes, const std::string& label)
{
    AudioDecodeResult result = DecodeAudio(bytes, name);
    if (!result.clip) {
        Log::Warning("Cannot read audio clip '" + label + "': " + result.error);
        return nullptr;
    }
    return result.clip;
}

} // namespace

AudioSystem::AudioSystem(World& world, AudioBackendKind backend) : world(world)
{
    world.GetResources().RegisterLoader(".wav", LoadClip);
    world.GetResources().RegisterLoader(".ogg", LoadClip);
    // No device exists yet, so this call always opens one.
    SetBackend(backend);
}

void AudioSystem::SetBackend(AudioBackendKind backend)
{
    // Compares with the device that is actually open, not with the last request. If a request for
    // real output ended in a simulated device, asking again tries again.
    if (device && (backend == AudioBackendKind::Simulated) == device->IsSimulated())
        return;
    device.reset(); // not under the lock: closing waits for the output thread, which takes it
    device = OpenAudioDevice(backend, mixer, lock);
    // Reopening puts recording back to the new device's default and discards an earlier
    // SetRecording.
    recording = device->IsSimulated();
}

AudioSystem& AudioSystem::Install(World& world, AudioBackendKind backend)
{
    AudioSystem& system = Of(world);
    system.SetBackend(backend);
    return system;
}

AudioSystem::~AudioSystem()
{
    // Sources may outlive the system. Clearing the flag makes their Bound return null, so they
    // leave the dying mixer alone.
    token->alive = false;
    device.reset(); // the output thread stops before the mixer goes
}

AudioSystem& AudioSystem::Of(World& world)
{
    if (auto* existing = world.GetSystem<AudioSystem>())
        return *existing;
    return *world.AddSystem(std::make_unique<AudioSystem>(world, AudioBackendKind::Simulated));
}

void AudioSystem::BeginFrame(World& w)
{
    const float realSeconds = w.time.realDeltaTime;
    // The comparison is also false for negative and NaN times, so the device then advances by
    // zero.
    device->FrameUpdate(realSeconds > 0.0f ? realSeconds : 0.0);
    // Mixers update before the gains are applied, so a transition step is heard in this frame
    // rather than the next.
    for (auto& binding : mixers)
        binding.mixer->Update(realSeconds);
    ApplyMixerGains();

    // Temporary one-shot objects go once their clip is over (held ones stay while the pause lasts).
    for (size_t i = 0; i < temporary.size();) {
        // The reference gives null if the object was destroyed elsewhere; then only the list entry
        // is dropped.
        AudioSource* source = temporary[i].Get();
        if (source && source->IsPlaying()) {
            ++i;
            continue;
        }
        if (source)
            w.Destroy(&source->GetObject());
        // The next entry moves into slot i, so i stays where it is.
        temporary.erase(temporary.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioSystem::SetPaused(bool on)
{
    std::lock_guard guard(lock);
    mixer.SetPaused(on);
}

void AudioSystem::ApplicationPause(World&, bool paused)
{
    std::lock_guard guard(lock);
    if (paused) {
        // Remembers a pause the game had already set, so returning to the foreground does not lift
        // it.
        pausedBeforeBackground = mixer.IsPaused();
        mixer.SetPaused(true);
    } else {
        mixer.SetPaused(pausedBeforeBackground);
    }
}

bool AudioSystem::IsPaused() const
{
    std::lock_guard guard(lock);
    return mixer.IsPaused();
}

void AudioSystem::SetVolume(float volume)
{
    std::lock_guard guard(lock);
    // Non-finite input resets to full volume instead of keeping the old value; 1.5 is clamped to
    // 1.
    mixer.SetMasterGain(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
}

float AudioSystem::GetVolume() const
{
    std::lock_guard guard(lock);
    return mixer.MasterGain();
}

AudioSource* AudioSystem::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vec3 position, float volume)
{
    if (!clip)
        return nullptr;
    Object* object = world.CreateObject("One shot audio");
    object->transform.SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->spatialBlend = 1.0f;
    // The clip must be set before Play, which does nothing without one.
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play();
    // Play records its own event as well, so a started clip leaves both a Play and a PlayAtPoint
    // entry. GetVolume supplies the clamped volume.
    Record(AudioEvent::Kind::PlayAtPoint, *source, clip.get(), source->GetVolume());
    // From here BeginFrame decides the object's end. A source that never started is not playing,
    // so it goes at the next check.
    temporary.emplace_back(source);
    return source;
}

std::vector<AudioSource*> AudioSystem::Sources(const Scene* scene, bool includeInactive) const
{
    return world.FindObjectsOfType<AudioSource>(includeInactive, scene);
}

void AudioSystem::AddMixer(std::shared_ptr<AudioMixerAsset> asset)
{
    if (!asset)
        return;
    for (auto& b : mixers)
        if (b.mixer == asset)
            return;
    MixerBinding binding;
    binding.mixer = std::move(asset);
    {
        // Released before ApplyMixerGains, which takes the same lock. Buses are created in group
        // order, so buses[g] always serves groups[g].
        std::lock_guard guard(lock);
        for (size_t g = 0; g < binding.mixer->groups.size(); ++g)
            binding.buses.push_back(mixer.CreateBus());
    }
    mixers.push_back(std::move(binding));
    ApplyMixerGains();
}

int AudioSystem::FindBus(std::string_view group, const AudioMixerAsset* asset) const
{
    for (const auto& b : mixers) {
        if (asset && b.mixer.get() != asset)
            continue;
        int g = b.mixer->FindGroup(group);
        // A group added to the asset since the last ApplyMixerGains has no bus yet: index 3 with 3
        // buses is skipped and the search goes on.
        if (g >= 0 && g < static_cast<int>(b.buses.size()))
            return b.buses[g];
    }
    return -1;
}

void AudioSystem::ApplyMixerGains()
{
    for (auto& b : mixers) {
        // An unchanged version means the buses are up to date, which saves taking the lock every
        // frame.
        if (b.appliedVersion == b.mixer->Version())
            continue;
        // Groups added to the asset after it was bound get their buses now.
        std::lock_guard guard(lock);
        while (b.buses.size() < b.mixer->groups.size())
            b.buses.push_back(mixer.CreateBus());
        for (size_t g = 0; g < b.mixer->groups.size(); ++g)
            mixer.SetBusGain(b.buses[g], b.mixer->GroupGain(static_cast<int>(g)));
        b.appliedVersion = b.mixer->Version();
    }
}

void AudioSystem::Record(AudioEvent::Kind kind, const AudioSource& source, const AudioClip* clip, float volume)
{
    if (!recording)
        return;
    // At 20000 events the oldest 10000 go in one step, so the costly shift of the vector happens
    // rarely instead of on every new event.
    if (events.size() >= MaxRecordedEvents)
        events.erase(events.begin(), events.begin() + MaxRecordedEvents / 2); // keep the recent half
    // Names are copied, so an event stays readable after its source and clip are gone.
    events.push_back({kind, source.GetObject().name, clip ? clip->Name() : std::string(), volume, world.time.frameCount});
}

void RegisterAudioTypes()
{
    auto& registry = TypeRegistry::Instance();
    // The lookups let this run once per world without registering a type twice.
    if (!registry.Find(AudioSource::StaticTypeName()))
        registry.Register<AudioSource>();
    if (!registry.Find(AudioListener::StaticTypeName()))
        registry.Register<AudioListener>();
    if (!registry.Find(AudioMixerAsset::StaticTypeName()))
        registry.Register<AudioMixerAsset>();
}

void InstallAudio(World& world, AudioBackendKind backend)
{
    RegisterAudioTypes();
    AudioSystem::Install(world, backend);
}

} // namespace Engine
