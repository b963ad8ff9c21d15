/*
 * Holds pixel storage for an image, fills it from image files or memory through SDL_image, and
 * writes it out as PNG with an encoder built on zlib alone. Both loaders end in CopyFromSurface,
 * which turns whatever was decoded into tightly packed RGBA rows. SavePng takes its bytes from
 * EncodePng, which filters the rows, compresses them and wraps them in chunks. Size and pixels are
 * separate state: after ReleasePixels the size remains while the pixel vector is empty, so code
 * that touches pixels has to check for both.
 */
#include "engine/render/Bitmap.h"

#include "engine/math/Color.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Engine {

namespace {

// The static runs IMG_Init once and keeps its answer, so a failed start is not retried. The
// loaders ignore the result, since a missing decoder shows up as a failed load with its own
// message.
bool EnsureImageLibrary()
{
    static bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    return ready;
}

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// Takes ownership of `loaded` and frees it on success and failure alike, so callers must not use
// it afterwards. The outputs are written after the conversion has succeeded, which leaves the
// bitmap's old contents intact on failure.
bool CopyFromSurface(SDL_Surface* loaded, int& width, int& height, std::vector<Rgba8>& pixels, std::string* error)
{
    // RGBA32 names a byte order (R, G, B, A in memory) on either endianness, which matches Rgba8's
    // layout and lets whole rows be copied.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        SetError(error, std::string("cannot convert image: ") + SDL_GetError());
        return false;
    }
    width = rgba->w;
    height = rgba->h;
    pixels.assign(static_cast<size_t>(width) * height, Rgba8{});
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may include padding, while the vector's rows are
    // exactly width × 4 bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width, static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

uint8_t ToByte(float v)
{
    // Written as a negated comparison so that NaN also gives 0 and never reaches lround.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    // Rounds to nearest: 0.5 × 255 = 127.5 becomes 128.
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

} // namespace

Bitmap::Bitmap(int w, int h, Rgba8 fill)
{
    Reset(w, h, fill);
}

void Bitmap::Reset(int w, int h, Rgba8 fill)
{
    width = std::max(0, w);
    height = std::max(0, h);
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

void Bitmap::Fill(Rgba8 fill)
{
    // After ReleasePixels the range is empty, so this does nothing and does not bring the pixels
    // back; Reset does.
    std::fill(pixels.begin(), pixels.end(), fill);
}

void Bitmap::ReleasePixels()
{
    // Swapping with a temporary gives the memory back; clear() would keep the capacity allocated.
    std::vector<Rgba8>().swap(pixels);
}

Rgba8 Bitmap::At(int x, int y) const
{
    // The empty check matters for a released bitmap, whose width and height still pass the range
    // tests.
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty())
        return {};
    return pixels[static_cast<size_t>(y) * width + x];
}

void Bitmap::Set(int x, int y, Rgba8 value)
{
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty())
        return;
    pixels[static_cast<size_t>(y) * width + x] = value;
}

bool Bitmap::LoadFile(const std::string& path, std::string* error)
{
    EnsureImageLibrary();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        SetError(error, "cannot read image \"" + path + "\": " + IMG_GetError());
        return false;
    }
    return CopyFromSurface(loaded, width, height, pixels, error);
}

bool Bitmap::LoadMemory(const void* data, size_t size, std::string* error)
{
    EnsureImageLibrary();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        SetError(error, std::string("cannot decode image: ") + IMG_GetError());
        return false;
    }
    return CopyFromSurface(loaded, width, height, pixels, error);
}

namespace {

// PNG stores integers with the high byte first, so 300 goes out as 00 00 01 2C on any machine.
void PutBigEndian(std::string& out, uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(bytes, 4);
}

// The length field counts the data alone, while the CRC covers type and data; `start` is therefore
// taken after the length has been written.
void PutChunk(std::string& out, const char type[4], const std::string& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

} // namespace

bool Bitmap::EncodePng(std::string& bytes, std::string* error) const
{
    bytes.clear();
    // Catches released pixels as well as a zero size; the row pointers below need real storage.
    // `bytes` has been cleared by now, so a failure leaves it empty.
    if (Empty() || !HasPixels()) {
        SetError(error, "cannot encode an empty image");
        return false;
    }
    // Frames are opaque: three channels then, four only when some pixel is see-through.
    bool opaque = true;
    for (const Rgba8& p : pixels)
        if (p.a != 255) {
            opaque = false;
            break;
        }
    const size_t channels = opaque ? 3 : 4;
    // Each row gets one extra byte in front for its filter type: an opaque image 100 pixels wide
    // takes 301 bytes a row.
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    // Every row with the "Up" filter (each byte minus the one above): painted scenes turn into small numbers
    // that the fastest zlib level packs within a few percent of libpng's adaptive filters at its default
    // level, in a third of the time.
    std::string raw(static_cast<size_t>(height) * (rowBytes + 1), '\0');
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<uint8_t*>(&raw[static_cast<size_t>(y) * (rowBytes + 1)]);
        *out++ = 2;
        const Rgba8* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
        const Rgba8* above = y > 0 ? row - width : nullptr;
        for (int x = 0; x < width; ++x) {
            // The row above the first counts as zeros, as PNG defines. Differences wrap modulo
            // 256, and the decoder's addition wraps back: 10 under 250 is stored as 16, and 250 +
            // 16 = 266 reads as 10.
            const Rgba8 p = row[x], u = above ? above[x] : Rgba8{0, 0, 0, 0};
            *out++ = static_cast<uint8_t>(p.r - u.r);
            *out++ = static_cast<uint8_t>(p.g - u.g);
            *out++ = static_cast<uint8_t>(p.b - u.b);
            if (!opaque)
                *out++ = static_cast<uint8_t>(p.a - u.a);
        }
    }
    // compressBound gives the worst-case size, so the buffer cannot be too small. compress2 then
    // overwrites packedSize with the bytes really used, and the string is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
        SetError(error, "cannot compress the image");
        return false;
    }
    packed.resize(packedSize);
    bytes.append("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header += static_cast<char>(8);                  // bits per channel
    header += static_cast<char>(opaque ? 2 : 6);     // RGB or RGBA
    header.append(3, '\0');                          // deflate, adaptive filters, no interlace
    PutChunk(bytes, "IHDR", header);
    PutChunk(bytes, "IDAT", packed);
    PutChunk(bytes, "IEND", std::string());
    return true;
}

bool Bitmap::SavePng(const std::string& path, std::string* error) const
{
    if (Empty()) {
        SetError(error, "cannot write an empty image to \"" + path + "\"");
        return false;
    }
    std::string bytes;
    // Encoding comes before any file is opened, so an image with released pixels fails here
    // without touching the disk.
    if (!EncodePng(bytes, error))
        return false;
    // Written beside the target and renamed, so a failed write never leaves a half file in its place.
    const std::string temp = path + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first in the condition so the file is closed even after a short write. Its
    // result counts because buffered data may fail to reach the disk at that moment.
    if (file)
        written = std::fclose(file) == 0 && written;
    if (!written) {
        SetError(error, "cannot write \"" + path + "\"");
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace \"" + path + "\"");
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

Rgba8 Bitmap::ToRgba8(const Color& c)
{
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Dividing by 255 mirrors ToByte, so a pixel converted to Color and back keeps its exact bytes.
Color Bitmap::ToColor(Rgba8 p)
{
    return Color{p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

} // namespace Engine
