/*
 * Converts bytes to padded Base64 text and back, using one alphabet for both directions: encoding
 * indexes it directly, decoding goes through a reverse table built from it. Three bytes and four
 * characters meet in a 24-bit number, so both loops work on whole groups. Decoding gives up at the
 * first bad group and never returns a partial result.
 */
#include "framework/save/Base64.h"

#include <array>
#include <cstdint>

namespace Vask::Base64 {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet at compile time: 'A' maps to 0 and '/' to 63. Bytes outside the alphabet
// keep -1, '=' included, so padding needs its own handling wherever the table is read.
constexpr std::array<int8_t, 256> MakeTable()
{
    std::array<int8_t, 256> table{};
    for (auto& t : table)
        t = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto decodeTable = MakeTable();

} // namespace

bool IsBase64Char(char c)
{
    return c == '=' || decodeTable[static_cast<unsigned char>(c)] >= 0;
}

std::string Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    // One leftover byte fills two characters: "M" (0x4D) gives the values 19 and 16, written as
    // "TQ==". Two leftover bytes need three characters and a single "=".
    if (rest == 1) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                // Padding only at the very end, and only in the last two places.
                if (!last || k < 2)
                    return std::nullopt;
                ++padding;
                v[k] = 0;
            } else {
                if (padding > 0)
                    return std::nullopt;
                v[k] = decodeTable[static_cast<unsigned char>(c)];
                if (v[k] < 0)
                    return std::nullopt;
            }
        }
        uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
        out += static_cast<char>((n >> 16) & 0xFF);
        // Padding tells how many bytes are absent: "TQ==" gives n = 0x4D0000 with two paddings, so
        // only 0x4D is kept.
        if (padding < 2)
            out += static_cast<char>((n >> 8) & 0xFF);
        if (padding < 1)
            out += static_cast<char>(n & 0xFF);
    }
    return out;
}

} // namespace Vask::Base64
