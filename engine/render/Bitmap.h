#pragma once
// A CPU raster of 8-bit RGBA pixels, rows stored top to bottom (GUI space: origin top-left, y down).
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct Color;

/// One pixel as stored: straight (not premultiplied) alpha.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba8& x, const Rgba8& y) = default;
};

/// 8-bit RGBA image, row-major, row 0 at the top.
class Bitmap {
public:
    Bitmap() = default;
    /// A width × height image filled with `fill` (sizes below 0 count as 0).
    Bitmap(int width, int height, Rgba8 fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }
    /// Frees the pixels but keeps the size (a texture whose pixels live on the GPU); At reads transparent black
    /// and Set does nothing until Reset or a load gives it pixels again.
    void ReleasePixels();
    /// False once the pixels were released.
    bool HasPixels() const { return Empty() || !pixels.empty(); }
    /// Resizes and fills every pixel.
    void Reset(int width, int height, Rgba8 fill = {});
    void Fill(Rgba8 fill);

    /// Pixel at column x, row y from the top; a transparent black pixel when out of range.
    Rgba8 At(int x, int y) const;
    /// Ignored when out of range.
    void Set(int x, int y, Rgba8 value);
    Rgba8* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const Rgba8* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    Rgba8* Data() { return pixels.data(); }
    const Rgba8* Data() const { return pixels.data(); }

    /// Reads a PNG (or any format the image library knows). On failure returns false and sets `error`.
    bool LoadFile(const std::string& path, std::string* error = nullptr);
    /// Decodes an image held in memory.
    bool LoadMemory(const void* data, size_t size, std::string* error = nullptr);
    /// Writes a PNG. On failure returns false and sets `error`; an existing file is then left as it was.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

    /// Encodes as PNG bytes (for files written through a FileSystem). On failure returns false and sets `error`.
    bool EncodePng(std::string& bytes, std::string* error = nullptr) const;

    /// Converts a 0..1 colour (clamped) to stored bytes, and back.
    static Rgba8 ToRgba8(const Color& c);
    static Color ToColor(Rgba8 p);

private:
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;
};

} // namespace Engine
