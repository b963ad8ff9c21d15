#include "engine/render/Bitmap.h"

#include "engine/math/Color.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Engine {

namespace {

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

bool CopyFromSurface(SDL_Surface* loaded, int& width, int& height, std::vector<Rgba8>& pixels, std::string* error)
{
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
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width, static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

uint8_t ToByte(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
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
    std::fill(pixels.begin(), pixels.end(), fill);
}

Rgba8 Bitmap::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};
    return pixels[static_cast<size_t>(y) * width + x];
}

void Bitmap::Set(int x, int y, Rgba8 value)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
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

bool Bitmap::SavePng(const std::string& path, std::string* error) const
{
    if (Empty()) {
        SetError(error, "cannot write an empty image to \"" + path + "\"");
        return false;
    }
    EnsureImageLibrary();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(pixels.data()), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        SetError(error, std::string("cannot wrap image: ") + SDL_GetError());
        return false;
    }
    // Written beside the target and renamed, so a failed write never leaves a half file in its place.
    const std::string temp = path + ".tmp";
    const bool written = IMG_SavePNG(surface, temp.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!written) {
        SetError(error, "cannot write \"" + path + "\": " + IMG_GetError());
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

namespace {

size_t AppendToString(SDL_RWops* rw, const void* data, size_t size, size_t count)
{
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 StringSize(SDL_RWops* rw)
{
    return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}

Sint64 StringSeek(SDL_RWops* rw, Sint64 offset, int whence)
{
    // Appending only: report the end, which is all the PNG writer asks for.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
        return StringSize(rw);
    return -1;
}

int CloseNothing(SDL_RWops* rw)
{
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

bool Bitmap::EncodePng(std::string& bytes, std::string* error) const
{
    bytes.clear();
    if (Empty()) {
        SetError(error, "cannot encode an empty image");
        return false;
    }
    EnsureImageLibrary();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(pixels.data()), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* rw = SDL_AllocRW();
    if (!surface || !rw) {
        SetError(error, std::string("cannot prepare the PNG encoder: ") + SDL_GetError());
        if (surface)
            SDL_FreeSurface(surface);
        if (rw)
            SDL_FreeRW(rw);
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->write = AppendToString;
    rw->size = StringSize;
    rw->seek = StringSeek;
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->close = CloseNothing;
    const bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        SetError(error, std::string("cannot encode PNG: ") + IMG_GetError());
        bytes.clear();
    }
    return ok;
}

Rgba8 Bitmap::ToRgba8(const Color& c)
{
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Bitmap::ToColor(Rgba8 p)
{
    return Color{p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

} // namespace Engine
