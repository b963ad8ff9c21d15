#pragma once
// CPU-side textures: every texture has readable pixels; drawing samples them in software. A texture read
// from an image file keeps the file's bytes, so a window that holds it on the GPU can free the decoded
// pixels; anything that reads them later (software drawing, captures, hit tests) decodes them again.
#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/render/Bitmap.h"

#include <memory>
#include <string>

namespace Engine {

class Resources;
class Sprite;

enum class FilterMode { Point = 0, Bilinear = 1 };

/// An image asset. Pixel coordinates have the origin at the bottom-left (row 0 is the bottom row).
class Texture : public Asset {
    ENGINE_TYPE(Texture)
public:
    Texture() = default;
    /// A width × height texture filled with `fill`.
    Texture(int width, int height, const Color& fill = Color{0, 0, 0, 0});
    explicit Texture(Bitmap image, std::string name = {});

    int Width() const { return image.Width(); }
    int Height() const { return image.Height(); }
    FilterMode filterMode = FilterMode::Bilinear;

    /// Pixel at (x, y) from the bottom-left, clamped to the edges; transparent black for an empty texture.
    Color GetPixel(int x, int y) const;
    /// Ignored out of range.
    void SetPixel(int x, int y, const Color& c);
    /// Bilinear sample at (u, v) in 0..1 from the bottom-left; texel centres sit at (i + 0.5) / size, edges clamp.
    Color GetPixelBilinear(float u, float v) const;

    /// A new texture holding the pixels of a rectangle (pixels, origin bottom-left), clamped to this texture.
    std::shared_ptr<Texture> Crop(int x, int y, int width, int height, std::string name = {}) const;

    /// Rows top to bottom, as drawn; decoded again first when they were released.
    const Bitmap& GetImage() const;
    /// The image object draw steps point at, without decoding: its size always holds, its pixels only while
    /// HoldsPixels(). Whoever reads its pixels calls GetImage first.
    const Bitmap& DrawSource() const { return image; }
    /// For changing pixels in place; the texture then counts as changed and no longer follows its file.
    Bitmap& MutableImage();
    /// Frees the decoded pixels when they can be decoded again from the file's bytes (a no-op otherwise, and
    /// for a texture whose pixels the game reads one by one: decoding those for every read would cost far
    /// more than they take). Whether the texture is opaque is worked out first, so that answer stays.
    void ReleasePixels() const;
    /// False while released pixels wait to be decoded again.
    bool HoldsPixels() const { return image.HasPixels(); }
    /// Whether ReleasePixels can free anything: the texture came from image bytes and was not changed since.
    bool CanReleasePixels() const { return encoded != nullptr; }
    /// Whether every pixel has alpha 1 (worked out once after each change).
    bool IsOpaque() const;

    /// Reads a PNG file; null with `error` set on failure.
    static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string* error = nullptr);
    /// Decodes PNG bytes; null with `error` set on failure.
    static std::shared_ptr<Texture> FromBytes(const std::string& bytes, std::string name, std::string* error = nullptr);

    /// A sprite of the whole texture with its pivot at the centre, shared while anyone holds it.
    std::shared_ptr<Sprite> WholeSprite(float pixelsPerUnit = 100);

private:
    enum class Opacity { Unknown, Opaque, SeeThrough };
    void DecodeAgain() const;
    /// The pixels are a cache of `encoded` when there is one.
    mutable Bitmap image;
    std::shared_ptr<const std::string> encoded;
    /// Set by the pixel readers (GetPixel, GetPixelBilinear, Crop): such a texture keeps its pixels.
    mutable bool readByPixel = false;
    mutable Opacity opacity = Opacity::Unknown;
    std::weak_ptr<Sprite> wholeSprite;
};

/// Registers the ".png", ".jpg" (textures) and ".ttf", ".otf" (fonts) loaders and the "Sprite" asset type.
void RegisterRenderResources(Resources& resources);

} // namespace Engine
