/*
 * Feeds sound files held in memory to the decoders and checks the clip or the error that comes
 * back. Small helpers assemble WAV files from the inside out, format body, chunk, then RIFF
 * wrapper, so a test can damage a single part. The Ogg test reads a recorded tone from disk
 * instead. Damaged input is held to one rule throughout: a result has either a clip no larger than
 * its bytes allow, or an error text.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace Engine;

namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order.
void Put16(std::string& s, uint16_t v) { s += char(v & 0xFF); s += char(v >> 8); }
void Put32(std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF); }

// Leaves the pad byte after an odd body out of the size: "abc" declares 3 but takes 4 bytes.
// Passing declaredSize writes a false size over an unchanged body; UINT32_MAX means the true one.
std::string Chunk(const char* id, const std::string& body, uint32_t declaredSize = UINT32_MAX)
{
    std::string c(id, 4);
    Put32(c, declaredSize == UINT32_MAX ? static_cast<uint32_t>(body.size()) : declaredSize);
    c += body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// With 2 channels, 22050 Hz and 16 bits, the byte rate is 88200 and a frame takes 4 bytes. The
// extensible form moves the real format code into the sub-format and puts 0xFFFE in its place.
std::string FormatBody(int format, int channels, int rate, int bits, bool extensible)
{
    std::string f;
    Put16(f, extensible ? 0xFFFE : format);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * bits / 8);
    Put16(f, channels * bits / 8);
    Put16(f, bits);
    if (extensible) {
        // Counts the bytes that follow: 2 for valid bits, 4 for the channel mask and 16 for the
        // sub-format.
        Put16(f, 22);
        Put16(f, bits);
        Put32(f, 0);
        Put16(f, format); // first bytes of the sub-format GUID
        // The length is given because the literal contains zero bytes, which would otherwise end
        // the string early.
        f += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    return f;
}

std::string Riff(const std::string& chunks)
{
    std::string s = "RIFF";
    // The RIFF size covers the "WAVE" tag and the chunks but not the 8 bytes of "RIFF" and the
    // size itself.
    Put32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

std::string Wav(int format, int channels, int rate, int bits, const std::string& pcm, bool extensible = false)
{
    return Riff(Chunk("fmt ", FormatBody(format, channels, rate, bits, extensible)) + Chunk("data", pcm));
}

// Takes ints so that values above 127 can be listed without a narrowing error where char is
// signed.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += char(v & 0xFF);
    return s;
}

// Copies the floats in the host's byte order, which matches WAV on little-endian machines.
std::string FloatBytes(std::initializer_list<float> values)
{
    std::string s;
    for (float v : values) {
        char b[4];
        std::memcpy(b, &v, 4);
        s.append(b, 4);
    }
    return s;
}

} // namespace

TEST(AudioDecoder, WavSampleFormatsDecodeToFloat)
{
    struct Case {
        const char* what;
        int format, bits;
        bool extensible;
        std::string pcm; // two frames of stereo: (min-ish, max-ish), (0, half)
        float expect[4];
    };
    // 8-bit samples are unsigned around 128, so 192 gives 64 / 128 = 0.5; the wider integers are
    // signed, so 0x4000 gives 16384 / 32768 = 0.5. The float case shows 2.5 being clamped to 1.
    const Case cases[] = {
        {"8-bit", 1, 8, false, Bytes({0, 255, 128, 192}), {-1.0f, 127 / 128.0f, 0.0f, 0.5f}},
        {"16-bit", 1, 16, false, Bytes({0x00, 0x80, 0xFF, 0x7F, 0, 0, 0x00, 0x40}), {-1.0f, 32767 / 32768.0f, 0.0f, 0.5f}},
        {"24-bit", 1, 24, false, Bytes({0, 0, 0x80, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0x40}), {-1.0f, 8388607 / 8388608.0f, 0.0f, 0.5f}},
        {"32-bit", 1, 32, false, Bytes({0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0x40}), {-1.0f, 1.0f, 0.0f, 0.5f}},
        {"float", 3, 32, false, FloatBytes({-1.0f, 2.5f, 0.0f, 0.5f}), {-1.0f, 1.0f, 0.0f, 0.5f}},
        {"extensible 16-bit", 1, 16, true, Bytes({0x00, 0x80, 0xFF, 0x7F, 0, 0, 0x00, 0x40}), {-1.0f, 32767 / 32768.0f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioDecodeResult r = DecodeWav(Wav(c.format, 2, 22050, c.bits, c.pcm, c.extensible), "tone");
        ASSERT_TRUE(r.clip) << r.error;
        EXPECT_EQ(r.clip->Frequency(), 22050);
        EXPECT_EQ(r.clip->Channels(), 2);
        // Samples counts per channel: four values in stereo make two.
        EXPECT_EQ(r.clip->Samples(), 2);
        EXPECT_FLOAT_EQ(r.clip->Length(), 2.0f / 22050.0f);
        EXPECT_EQ(r.clip->Name(), "tone");
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(r.clip->Data()[i], c.expect[i], 1e-6f) << "sample " << i;
    }
}

TEST(AudioDecoder, WavChunkLayoutIsWalkedSafely)
{
    const std::string fmt = Chunk("fmt ", FormatBody(1, 1, 8000, 16, false));
    // Three mono samples: 0.5, -0.5 and 0. A decoder out of step by one byte would miss the -0.5
    // checked below.
    const std::string pcm = Bytes({0, 0x40, 0, 0xC0, 0, 0});
    // An odd-sized chunk before the format is padded; the decoder must skip the pad byte.
    AudioDecodeResult padded = DecodeWav(Riff(Chunk("LIST", "abc") + fmt + Chunk("data", pcm)), "a");
    ASSERT_TRUE(padded.clip) << padded.error;
    EXPECT_EQ(padded.clip->Samples(), 3);
    EXPECT_FLOAT_EQ(padded.clip->Data()[1], -0.5f);

    // A data size beyond the file (streamed writers) keeps the whole frames that are there.
    std::string data = "data";
    // Written by hand because the declared size must be far larger than the 7 bytes that follow.
    Put32(data, 0x7FFFFFF0u);
    std::string overlong = Riff(fmt + data + pcm + "\x01"); // 3 frames and a stray byte
    AudioDecodeResult cut = DecodeWav(overlong, "b");
    ASSERT_TRUE(cut.clip) << cut.error;
    // 7 bytes at 2 per frame make 3 whole frames; the odd byte is dropped.
    EXPECT_EQ(cut.clip->Samples(), 3);
}

TEST(AudioDecoder, BrokenWavFilesFailWithAReason)
{
    const std::string pcm = Bytes({0, 0, 0, 0});
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A case belongs here if it must give no clip and a non-empty error. They range from missing
    // or cut chunks to well-formed files whose channel count, rate or sample format is refused.
    const Case cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX0000WAVE"},
        {"no format", Riff(Chunk("data", pcm))},
        {"no data", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16, false)))},
        {"truncated format", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16, false).substr(0, 10)))},
        {"format larger than file", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16, false), 4000))},
        {"zero channels", Wav(1, 0, 8000, 16, pcm)},
        {"zero rate", Wav(1, 1, 0, 16, pcm)},
        {"ADPCM", Wav(2, 1, 8000, 4, pcm)},
        {"12-bit", Wav(1, 1, 8000, 12, pcm)},
        {"64 channels", Wav(1, 64, 8000, 16, pcm)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioDecodeResult r = DecodeAudio(c.bytes, "x");
        EXPECT_FALSE(r.clip);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(AudioDecoder, DamagedWavBytesNeverReadOutOfBounds)
{
    std::string pcm;
    for (int i = 0; i < 64; ++i)
        pcm += char(i * 7);
    // 60 bytes at 2 channels of 3 bytes make 10 frames, the limit for the cut files below. The odd
    // layout, with a chunk ahead of an extensible format, gives the cuts more places to fall.
    const std::string good = Riff(Chunk("LIST", "info") + Chunk("fmt ", FormatBody(1, 2, 44100, 24, true)) + Chunk("data", pcm.substr(0, 60)));
    ASSERT_TRUE(DecodeWav(good, "good").clip);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        AudioDecodeResult r = DecodeWav(good.substr(0, cut), "cut");
        if (r.clip) {
            EXPECT_LE(r.clip->Samples(), 10);
        } else {
            EXPECT_FALSE(r.error.empty());
        }
    }
    // Every byte flipped in turn: whatever decodes stays within the file.
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // Inverts all eight bits, so sizes, tags and counts take on very different values.
        bad[i] = static_cast<char>(bad[i] ^ 0xFF);
        AudioDecodeResult r = DecodeWav(bad, "flip");
        if (r.clip) {
            EXPECT_LE(static_cast<size_t>(r.clip->Samples()) * r.clip->Channels(), good.size()); // at least a byte per sample
        }
    }
}

namespace {
// Binary mode keeps line-end translation from altering the data. A missing file gives an empty
// string, which the caller's size check reports.
std::string ReadFixture(const char* name)
{
    std::ifstream in(std::string(STORYLOOM_SOURCE_DIR) + "/tests/engine/audio/data/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Samples are interleaved, so one channel is read by stepping over the others.
float Peak(const AudioClip& clip, int channel)
{
    float peak = 0;
    for (int i = 0; i < clip.Samples(); ++i)
        peak = std::max(peak, std::fabs(clip.Data()[i * clip.Channels() + channel]));
    return peak;
}
} // namespace

TEST(AudioDecoder, OggVorbisDecodesFromMemory)
{
    // 0.5 s at 22050 Hz: left a 440 Hz sine at 0.5, right 880 Hz at 0.25.
    const std::string bytes = ReadFixture("tone.ogg");
    ASSERT_GT(bytes.size(), 100u);
    AudioDecodeResult r = DecodeAudio(bytes, "tone");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->Frequency(), 22050);
    EXPECT_EQ(r.clip->Channels(), 2);
    // 0.5 s at 22050 Hz.
    EXPECT_EQ(r.clip->Samples(), 11025);
    EXPECT_NEAR(r.clip->Length(), 0.5f, 1e-4f);
    // Vorbis is lossy, so the peaks get a wide tolerance; distinct levels left and right would
    // reveal swapped channels.
    EXPECT_NEAR(Peak(*r.clip, 0), 0.5f, 0.05f);
    EXPECT_NEAR(Peak(*r.clip, 1), 0.25f, 0.05f);

    // A cut-off file gives what decodes, or a failure, never a crash.
    for (size_t cut = 0; cut < bytes.size(); cut += 61) {
        AudioDecodeResult partial = DecodeOgg(bytes.substr(0, cut), "cut");
        if (partial.clip) {
            EXPECT_LE(partial.clip->Samples(), 11025);
        } else {
            EXPECT_FALSE(partial.error.empty());
        }
    }
    // Starts with the right tag but holds no stream, so a check of the tag alone would not be
    // enough.
    EXPECT_FALSE(DecodeOgg("OggS but nothing else", "bad").clip);
}
