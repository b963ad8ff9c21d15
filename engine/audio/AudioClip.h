#pragma once
// Decoded sound: interleaved float PCM in -1..1, kept in memory and shared by every source that plays it.
#include "engine/core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip : public Asset {
    ENGINE_TYPE(AudioClip)
public:
    /// Wraps interleaved samples (frames × channels). Frequency and channels below 1 are raised to 1.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels, std::vector<float> interleaved);

    /// The resource name (or the name given at creation).
    const std::string& Name() const { return name; }
    /// Sample frames per second of the clip's own data.
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }
    /// Length in sample frames (one frame holds one sample per channel).
    int Samples() const { return samples; }
    /// Length in seconds.
    float Length() const { return frequency > 0 ? static_cast<float>(static_cast<double>(samples) / frequency) : 0.0f; }
    /// Interleaved data, Samples() × Channels() values.
    const std::vector<float>& Data() const { return data; }

private:
    int frequency = 44100;
    int channels = 1;
    int samples = 0;
    std::vector<float> data;
};

} // namespace Engine
