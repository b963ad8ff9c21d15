/*
 * Holds images in memory and lets decoded pixels come and go: a texture that keeps its encoded
 * bytes can free its pixels, and the next call that goes through GetImage decodes them again.
 * Edits go through MutableImage, which drops those bytes and the cached opacity, so a changed
 * image is not replaced by an older decode. Callers count rows from the bottom while the bitmap
 * stores them from the top, so the pixel methods flip y. The last function plugs texture and font
 * loaders into the resource system by file extension.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Texture::Texture(int w, int h, const Color& fill) : image(w, h, Bitmap::ToRgba8(fill)) {}

Texture::Texture(Bitmap img, std::string n) : image(std::move(img))
{
    name = std::move(n);
}

const Bitmap& Texture::GetImage() const
{
    if (!image.HasPixels())
        DecodeAgain();
    return image;
}

Bitmap& Texture::MutableImage()
{
    // Decoding has to come before the bytes are dropped: with released pixels and no bytes left,
    // the picture could not be restored.
    GetImage();
    encoded.reset();
    opacity = Opacity::Unknown;
    return image;
}

void Texture::ReleasePixels() const
{
    // Without encoded bytes the pixels are the only copy, so they stay.
    if (!encoded || !image.HasPixels() || readByPixel)
        return;
    // Fills the opacity cache while the pixels are still here; asked later, IsOpaque would have to
    // decode the whole image again.
    IsOpaque();
    image.ReleasePixels();
}

void Texture::DecodeAgain() const
{
    // The bitmap keeps its size after its pixels are released, so it tells what the new decode
    // must match.
    const int width = image.Width(), height = image.Height();
    Bitmap decoded;
    std::string error;
    // The same bytes decoded once before; failing now means memory ran out, and a see-through image of the
    // same size keeps every reader safe.
    if (!encoded || !decoded.LoadMemory(encoded->data(), encoded->size(), &error) || decoded.Width() != width || decoded.Height() != height) {
        Log::Error("Cannot decode texture '" + name + "' again: " + (error.empty() ? std::string("its size changed") : error));
        decoded.Reset(width, height);
    }
    image = std::move(decoded);
}

Color Texture::GetPixel(int x, int y) const
{
    readByPixel = true;
    const Bitmap& pixels = GetImage();
    if (pixels.Empty())
        return Color{0, 0, 0, 0};
    x = std::clamp(x, 0, pixels.Width() - 1);
    y = std::clamp(y, 0, pixels.Height() - 1);
    // In an image 4 pixels high, y = 0 reads bitmap row 3.
    return Bitmap::ToColor(pixels.At(x, pixels.Height() - 1 - y));
}

void Texture::SetPixel(int x, int y, const Color& c)
{
    Bitmap& pixels = MutableImage();
    if (x < 0 || y < 0 || x >= pixels.Width() || y >= pixels.Height())
        return;
    pixels.Set(x, pixels.Height() - 1 - y, Bitmap::ToRgba8(c));
}

bool Texture::IsOpaque() const
{
    if (opacity == Opacity::Unknown) {
        const Bitmap& pixels = GetImage();
        // An empty image counts as see-through, and the first pixel with alpha below 255 ends both
        // loops.
        opacity = pixels.Empty() ? Opacity::SeeThrough : Opacity::Opaque;
        for (int y = 0; y < pixels.Height() && opacity == Opacity::Opaque; ++y) {
            const Rgba8* row = pixels.Row(y);
            for (int x = 0; x < pixels.Width(); ++x)
                if (row[x].a != 255) {
                    opacity = Opacity::SeeThrough;
                    break;
                }
        }
    }
    return opacity == Opacity::Opaque;
}

Color Texture::GetPixelBilinear(float u, float v) const
{
    readByPixel = true;
    const Bitmap& pixels = GetImage();
    if (pixels.Empty())
        return Color{0, 0, 0, 0};
    // Texel centres lie at half positions: with a width of 4, u = 0.5 gives fx = 1.5, an even
    // blend of columns 1 and 2. At u = 0, fx is -0.5 and floor gives column -1, which GetPixel
    // clamps to 0, so the edge colour comes out unblended.
    const float fx = u * pixels.Width() - 0.5f;
    const float fy = v * pixels.Height() - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    const Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0), c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
    auto mix = [](float p, float q, float t) { return p + (q - p) * t; };
    return Color{mix(mix(a.r, b.r, tx), mix(c.r, d.r, tx), ty), mix(mix(a.g, b.g, tx), mix(c.g, d.g, tx), ty),
                 mix(mix(a.b, b.b, tx), mix(c.b, d.b, tx), ty), mix(mix(a.a, b.a, tx), mix(c.a, d.a, tx), ty)};
}

std::shared_ptr<Texture> Texture::Crop(int x, int y, int w, int h, std::string n) const
{
    const int x0 = std::clamp(x, 0, Width()), y0 = std::clamp(y, 0, Height());
    // The rectangle is cut, not shifted: x = -2 with w = 5 in a texture 10 wide gives x0 = 0 and
    // x1 = 3. Using x0 as the lower bound keeps the size from going negative, so a rectangle
    // wholly outside gives an empty crop.
    const int x1 = std::clamp(x + std::max(0, w), x0, Width()), y1 = std::clamp(y + std::max(0, h), y0, Height());
    readByPixel = true;
    const Bitmap& pixels = GetImage();
    Bitmap out(x1 - x0, y1 - y0);
    // Bottom-left rows map to image rows counted from the bottom.
    for (int row = 0; row < out.Height(); ++row) {
        const int srcRow = Height() - 1 - (y0 + row);
        const int dstRow = out.Height() - 1 - row;
        for (int col = 0; col < out.Width(); ++col)
            out.Set(col, dstRow, pixels.At(x0 + col, srcRow));
    }
    auto t = std::make_shared<Texture>(std::move(out), std::move(n));
    t->filterMode = filterMode;
    return t;
}

// Keeps no encoded bytes, so ReleasePixels does nothing for a texture made here; FromBytes gives
// one whose pixels can be freed.
std::shared_ptr<Texture> Texture::LoadFile(const std::string& path, std::string* error)
{
    Bitmap img;
    if (!img.LoadFile(path, error))
        return nullptr;
    return std::make_shared<Texture>(std::move(img));
}

std::shared_ptr<Texture> Texture::FromBytes(const std::string& bytes, std::string n, std::string* error)
{
    Bitmap img;
    if (!img.LoadMemory(bytes.data(), bytes.size(), error))
        return nullptr;
    auto texture = std::make_shared<Texture>(std::move(img), std::move(n));
    texture->encoded = std::make_shared<const std::string>(bytes);
    return texture;
}

std::shared_ptr<Sprite> Texture::WholeSprite(float pixelsPerUnit)
{
    // Only the latest sprite is remembered: a different pixelsPerUnit, or no holder left, makes a
    // new one.
    auto sprite = wholeSprite.lock();
    if (sprite && sprite->pixelsPerUnit == pixelsPerUnit)
        return sprite;
    sprite = std::make_shared<Sprite>();
    // The sprite owns its texture; the texture keeps the sprite only weakly, so neither leaks the other.
    sprite->texture = std::static_pointer_cast<Texture>(weak_from_this().lock());
    // A texture not owned by a shared_ptr gets a pointer without ownership, so it has to outlive
    // the sprite.
    if (!sprite->texture)
        sprite->texture = std::shared_ptr<Texture>(std::shared_ptr<Texture>{}, this);
    sprite->rect = Rect{0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->name = name;
    wholeSprite = sprite;
    return sprite;
}

void RegisterRenderResources(Resources& resources)
{
    // Type registration is done once per process, while the loaders below are added to each
    // Resources passed in.
    static bool typesRegistered = false;
    if (!typesRegistered) {
        TypeRegistry::Instance().Register<Sprite>();
        typesRegistered = true;
    }
    auto loader = [](const std::string& name, const std::string& bytes, const std::string& label) -> std::shared_ptr<Asset> {
        std::string error;
        auto texture = Texture::FromBytes(bytes, name, &error);
        if (!texture)
            Log::Warning("Cannot load texture " + label + ": " + error);
        return texture;
    };
    resources.RegisterLoader(".png", loader);
    resources.RegisterLoader(".jpg", loader);
    auto fontLoader = [](const std::string& name, const std::string& bytes, const std::string& label) -> std::shared_ptr<Asset> {
        if (bytes.empty()) {
            Log::Warning("Cannot load font " + label + ": the file is empty");
            return nullptr;
        }
        auto font = std::make_shared<Font>();
        font->name = name;
        font->SetBytes(bytes);
        return font;
    };
    // A font file on disk is mapped, not copied: only the glyphs drawn take memory.
    auto fontFileLoader = [](const std::string& name, const std::string& path, const std::string& label) -> std::shared_ptr<Asset> {
        std::string error;
        auto font = Font::LoadFile(path, &error);
        if (!font) {
            Log::Warning("Cannot load font " + label + ": " + error);
            return nullptr;
        }
        font->name = name;
        return font;
    };
    for (const char* extension : {".ttf", ".otf"}) {
        resources.RegisterLoader(extension, fontLoader);
        resources.RegisterFileLoader(extension, fontFileLoader);
    }
}

} // namespace Engine
