#pragma once
// Turns WAV and Ogg Vorbis file bytes into clips. Input is untrusted: every size is checked against the bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AudioClip;

struct AudioDecodeResult {
    std::shared_ptr<AudioClip> clip; ///< Null on failure.
    std::string error;               ///< Why decoding failed; empty on success.
};

/// RIFF WAVE: PCM 8/16/24/32-bit integer and 32/64-bit float, plain or extensible format.
AudioDecodeResult DecodeWav(std::string_view bytes, std::string name);
/// Ogg Vorbis, decoded in full from memory.
AudioDecodeResult DecodeOgg(std::string_view bytes, std::string name);
/// Chooses the decoder by the file's signature ("RIFF" or "OggS").
AudioDecodeResult DecodeAudio(std::string_view bytes, std::string name);

/// Longest clip accepted, in sample frames per channel (about an hour at 48 kHz), so a hostile header
/// cannot make us allocate without bound.
constexpr int64_t MaxDecodedFrames = int64_t(48000) * 3600;

} // namespace Engine
