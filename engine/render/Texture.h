#pragma once
// CPU-side textures: every texture keeps readable pixels; drawing samples them in software.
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

    /// Rows top to bottom, as drawn.
    const Bitmap& GetImage() const { return image; }
    /// For changing pixels in place; the texture then counts as changed.
    Bitmap& MutableImage()
    {
        opacity = Opacity::Unknown;
        return image;
    }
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
    Bitmap image;
    mutable Opacity opacity = Opacity::Unknown;
    std::weak_ptr<Sprite> wholeSprite;
};

/// Registers the ".png", ".jpg" (textures) and ".ttf", ".otf" (fonts) loaders and the "Sprite" asset type.
void RegisterRenderResources(Resources& resources);

} // namespace Engine
