#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels, std::vector<float> interleaved)
{
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = std::max(1, frequency);
    clip->channels = std::max(1, channels);
    // A trailing partial frame cannot be played; drop it so Samples() × Channels() is the data size.
    interleaved.resize(interleaved.size() - interleaved.size() % static_cast<size_t>(clip->channels));
    clip->samples = static_cast<int>(std::min<size_t>(interleaved.size() / clip->channels, INT32_MAX));
    interleaved.resize(static_cast<size_t>(clip->samples) * clip->channels);
    clip->data = std::move(interleaved);
    return clip;
}

} // namespace Engine
