#pragma once
// The one place that talks to the espeak-ng library (its header stays inside this module).
#include <string_view>
#include <vector>

namespace Engine::Espeak {

/// Synthesises the text with the voice of that code into mono samples in -1..1 at `sampleRate` frames per
/// second. False when the library cannot start or has no such voice.
bool Synthesize(std::string_view voice, std::string_view text, std::vector<float>& samples, int& sampleRate);

} // namespace Engine::Espeak
