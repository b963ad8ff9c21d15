/*
 * Turns the bytes of a WAV or Ogg Vorbis file into an AudioClip of interleaved float samples in
 * -1..1. DecodeAudio picks a decoder from the first four bytes; DecodeWav walks the chunks itself,
 * while DecodeOgg feeds libvorbisfile from memory through small stream callbacks. Both check the
 * layout before using it, refuse clips longer than MaxDecodedFrames and end in AudioClip::Create.
 * Failures come back as a result with a null clip and an error text.
 */
#include "engine/audio/AudioDecoder.h"

#include "engine/audio/AudioClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

constexpr int MaxChannels = 8;

// Each byte is widened before its shift: a plain byte promotes to int, where a top byte of 128 or
// more shifted by 24 would not fit.
uint32_t ReadU32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

AudioDecodeResult Fail(std::string error) { return {nullptr, std::move(error)}; }

enum class WavFormat : int { Pcm = 1, Float = 3, Extensible = 0xFFFE };

// Reads one little-endian sample. The caller must have checked the format first: any float width
// other than 32 is read as 64 bits, and any integer width not listed as 32. 8-bit data is unsigned
// around 128, so 0 gives -1 and 192 gives 0.5.
float Sample(const unsigned char* p, int bits, bool isFloat)
{
    if (isFloat) {
        if (bits == 32) {
            uint32_t u = ReadU32(p);
            float f;
            std::memcpy(&f, &u, 4);
            return f;
        }
        uint64_t u = uint64_t(ReadU32(p)) | uint64_t(ReadU32(p + 4)) << 32;
        double d;
        std::memcpy(&d, &u, 8);
        return static_cast<float>(d);
    }
    switch (bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word so that the shift back down copies the sign
        // bit: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return v / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<int32_t>(ReadU32(p)) / 2147483648.0);
    }
}

} // namespace

AudioDecodeResult DecodeWav(std::string_view bytes, std::string name)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail("not a RIFF WAVE file");

    bool haveFormat = false;
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* pcm = nullptr;
    size_t pcmSize = 0;

    size_t pos = 12;
    // Eight bytes must remain for the chunk id and size, which also keeps `size - body` from
    // wrapping below zero.
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        uint64_t chunkSize = ReadU32(chunk + 4);
        size_t body = pos + 8;
        size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > available)
                return Fail("format chunk is truncated");
            // Offsets count from the chunk header, so the format fields start at 8 and the bit
            // depth at 22 lies 14 bytes into the body.
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            bits = ReadU16(chunk + 22);
            if (format == static_cast<int>(WavFormat::Extensible)) {
                if (chunkSize < 40)
                    return Fail("extensible format chunk is truncated");
                // The sub-format GUID starts with the plain format code.
                format = ReadU16(chunk + 8 + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = data + body;
            // Streamed writers leave the size unset (0 or 0xFFFFFFFF); take what is there.
            pcmSize = chunkSize > available || chunkSize == 0 ? available : static_cast<size_t>(chunkSize);
            // A data chunk met before the format is remembered and the walk goes on, since the
            // samples can't be read without the format.
            if (haveFormat)
                break;
        }
        // Stops before stepping past the end, so `pos` passes `size` by at most the one padding
        // byte.
        if (chunkSize > available)
            break;
        pos = body + static_cast<size_t>(chunkSize) + (chunkSize & 1); // chunks are padded to even sizes
    }
    if (!haveFormat)
        return Fail("no format chunk");
    if (!pcm)
        return Fail("no data chunk");
    if (channels < 1 || channels > MaxChannels)
        return Fail("unsupported channel count " + std::to_string(channels));
    if (rate < 1 || rate > 384000)
        return Fail("unsupported sample rate " + std::to_string(rate));
    bool isFloat = format == static_cast<int>(WavFormat::Float);
    // Past this check `bits` is a width that Sample handles and at least 8, so `frameBytes` below
    // can't be zero.
    if (isFloat ? (bits != 32 && bits != 64) : (format != static_cast<int>(WavFormat::Pcm) || (bits != 8 && bits != 16 && bits != 24 && bits != 32)))
        return Fail("unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");

    const size_t bytesPerSample = static_cast<size_t>(bits / 8);
    const size_t frameBytes = bytesPerSample * channels;
    // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo give 2 frames of 4
    // bytes.
    size_t frames = pcmSize / frameBytes;
    if (static_cast<int64_t>(frames) > MaxDecodedFrames)
        return Fail("clip is too long");
    std::vector<float> out(frames * channels);
    for (size_t i = 0; i < out.size(); ++i) {
        float v = Sample(pcm + i * bytesPerSample, bits, isFloat);
        out[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    return {AudioClip::Create(std::move(name), static_cast<int>(rate), channels, std::move(out)), {}};
}

namespace {

// A read cursor over bytes it doesn't own; `pos` never exceeds `size`, which StreamRead relies on
// when it subtracts them.
struct MemoryStream {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

// Follows fread: copies whole items only and returns their count, with 0 at the end of the data.
size_t StreamRead(void* ptr, size_t size, size_t count, void* source)
{
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0)
        return 0;
    size_t items = std::min(count, (s->size - s->pos) / size);
    std::memcpy(ptr, s->data + s->pos, items * size);
    s->pos += items * size;
    return items;
}

// Follows fseek: seeking exactly to the end is allowed, and a target out of range returns -1 with
// the position unchanged.
int StreamSeek(void* source, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->pos) : static_cast<ogg_int64_t>(s->size);
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(s->size))
        return -1;
    s->pos = static_cast<size_t>(target);
    return 0;
}

long StreamTell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

} // namespace

AudioDecodeResult DecodeOgg(std::string_view bytes, std::string name)
{
    MemoryStream stream{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    // No close callback, because the bytes belong to the caller. Once the open succeeds, every way
    // out must call ov_clear to release the decoder's memory.
    ov_callbacks callbacks{StreamRead, StreamSeek, nullptr, StreamTell};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
        return Fail("not an Ogg Vorbis stream");

    AudioDecodeResult result;
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > MaxChannels || info->rate < 1) {
        ov_clear(&file);
        return Fail("unsupported Ogg Vorbis stream layout");
    }
    const int channels = info->channels;
    const long rate = info->rate;
    std::vector<float> out;
    ogg_int64_t total = ov_pcm_total(&file, -1);
    // The total is only a hint for reserving and is negative when unknown; the cap keeps a huge
    // claimed length from reserving more than the limit allows.
    if (total > 0)
        out.reserve(static_cast<size_t>(std::min<ogg_int64_t>(total, MaxDecodedFrames)) * channels);

    int section = 0;
    int firstSection = -1;
    for (;;) {
        float** pcm = nullptr;
        long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == OV_HOLE)
            continue; // a gap in the stream; decoding carries on after it
        if (frames < 0) {
            result.error = "corrupt Ogg Vorbis data";
            break;
        }
        if (frames == 0)
            break;
        if (firstSection < 0)
            firstSection = section;
        if (section != firstSection) {
            // A chained stream may change layout; keep only the first link's audio.
            const vorbis_info* link = ov_info(&file, section);
            // A later link with the same channel count and rate is appended to the output; the
            // first one that differs ends decoding, and what came before it is kept.
            if (!link || link->channels != channels || link->rate != rate)
                break;
        }
        // Checked before each block is appended, as the real length is known only by decoding.
        if (static_cast<int64_t>(out.size() / channels) + frames > MaxDecodedFrames) {
            ov_clear(&file);
            return Fail("clip is too long");
        }
        // The decoder returns one array per channel; the frame loop is outermost so that stereo
        // comes out as L0 R0 L1 R1.
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) {
                float v = pcm[c][f];
                out.push_back(std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f);
            }
    }
    ov_clear(&file);
    // An error is reported only when nothing was decoded. A stream that ends cleanly without audio
    // still yields a clip, with zero samples.
    if (!result.error.empty() && out.empty())
        return result;
    result.error.clear(); // audio decoded before a damaged page is kept
    result.clip = AudioClip::Create(std::move(name), static_cast<int>(rate), channels, std::move(out));
    return result;
}

// Goes by content alone; input shorter than four bytes counts as unknown.
AudioDecodeResult DecodeAudio(std::string_view bytes, std::string name)
{
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "RIFF")
        return DecodeWav(bytes, std::move(name));
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS")
        return DecodeOgg(bytes, std::move(name));
    return Fail("unknown audio format");
}

} // namespace Engine
