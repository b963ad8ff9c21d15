#pragma once
#include "engine/core/Asset.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Texture;
class Resources;
class FieldVisitor;

/// A rectangle of a texture with a pivot, placed in the world at `pixelsPerUnit` texels per world unit.
class Sprite : public Asset {
    ENGINE_TYPE(Sprite)
public:
    std::shared_ptr<Texture> texture;
    /// Texture pixels, origin bottom-left. An empty rect means the whole texture.
    Rect rect;
    /// 0..1 within the rect, from its bottom-left; (0.5, 0.5) is the centre.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    /// Fields of a "*.asset.json" sprite: texture (name), rect, pivot, pixelsPerUnit.
    void VisitFields(FieldVisitor& v) override;

    /// Creates a sprite of a texture rectangle (pixels, origin bottom-left).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect, const Vec2& pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    /// The rect, or the whole texture when the rect is empty.
    Rect TextureRect() const;
    /// Size in world units.
    Vec2 WorldSize() const;
    /// The rect as 0..1 texture coordinates (origin bottom-left).
    Rect TexCoords() const;

    /// Sprite by resource name: a sprite asset, or the whole-texture sprite of a texture of that name.
    static std::shared_ptr<Sprite> Find(Resources& resources, std::string_view name, bool warnIfMissing = true);
};

/// Declares a sprite field stored in data as the sprite's resource name (a texture name works too).
/// Code-made sprites are registered with the current world's resources under a generated name on writing,
/// so copies and saves find them again.
void SpriteField(FieldVisitor& v, std::string_view name, std::shared_ptr<Sprite>& sprite);

} // namespace Engine
