// Renders lines of text to small Ogg Vorbis voice clips with espeak-ng. Built and run by tools/make_voices.py;
// not part of the project's build, so the build never needs espeak-ng.
//
// Reads one clip a line on standard input: OUTPUT-PATH <tab> VOICE <tab> PITCH <tab> WORDS-PER-MINUTE <tab> TEXT
// and writes mono clips at the synthesiser's rate. Serial numbers come from the path, so the same input gives
// the same bytes.
#include <espeak-ng/speak_lib.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<short> samples;

int Collect(short* wav, int count, espeak_EVENT*)
{
    if (wav)
        samples.insert(samples.end(), wav, wav + count);
    return 0;
}

/// Drops the synthesiser's leading and trailing silence, keeping a short pad so words do not start clipped.
void TrimSilence(std::vector<short>& s, int rate)
{
    const int threshold = 300;
    size_t first = 0, last = s.size();
    while (first < s.size() && std::abs(s[first]) < threshold)
        ++first;
    while (last > first && std::abs(s[last - 1]) < threshold)
        --last;
    const size_t pad = static_cast<size_t>(rate / 20);
    first = first > pad ? first - pad : 0;
    last = std::min(s.size(), last + pad);
    s = std::vector<short>(s.begin() + static_cast<long>(first), s.begin() + static_cast<long>(last));
}

bool WriteOgg(const std::string& path, const std::vector<short>& pcm, int rate)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Quality 0 on a mono 22 kHz voice is about 30 kbit/s: speech stays clear and a clip stays a few kilobytes.
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.0f) != 0) {
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "storyloom make_voices");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    unsigned serial = 2166136261u;
    for (char c : path)
        serial = (serial ^ static_cast<unsigned char>(c)) * 16777619u;
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    }

    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
                    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
                }
            }
        }
    };
    const size_t chunk = 4096;
    for (size_t at = 0; at < pcm.size(); at += chunk) {
        const size_t n = std::min(chunk, pcm.size() - at);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            buffer[0][i] = static_cast<float>(pcm[at + i]) / 32768.0f;
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(out) == 0;
}

} // namespace

int main()
{
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) {
        std::fprintf(stderr, "speak_to_ogg: espeak-ng did not start\n");
        return 1;
    }
    espeak_SetSynthCallback(Collect);
    std::string line;
    int written = 0;
    while (std::getline(std::cin, line)) {
        std::vector<std::string> f;
        std::stringstream in(line);
        for (std::string part; std::getline(in, part, '\t');)
            f.push_back(part);
        if (f.size() != 5) {
            std::fprintf(stderr, "speak_to_ogg: expected 5 tab-separated fields: %s\n", line.c_str());
            return 1;
        }
        if (espeak_SetVoiceByName(f[1].c_str()) != EE_OK) {
            std::fprintf(stderr, "speak_to_ogg: no espeak-ng voice %s\n", f[1].c_str());
            return 1;
        }
        espeak_SetParameter(espeakPITCH, std::atoi(f[2].c_str()), 0);
        espeak_SetParameter(espeakRATE, std::atoi(f[3].c_str()), 0);
        samples.clear();
        espeak_Synth(f[4].c_str(), f[4].size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        espeak_Synchronize();
        TrimSilence(samples, rate);
        if (samples.empty() || !WriteOgg(f[0], samples, rate)) {
            std::fprintf(stderr, "speak_to_ogg: could not write %s\n", f[0].c_str());
            return 1;
        }
        ++written;
    }
    espeak_Terminate();
    std::printf("wrote %d clips\n", written);
    return 0;
}
