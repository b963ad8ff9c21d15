/*
 * Describes a piece of a texture and converts its pixel rectangle into world size and 0..1 texture
 * coordinates, both by way of TextureRect so that an empty rectangle means the same everywhere. It
 * also links sprites to resource names: Find turns a name into a sprite, and SpriteField stores a
 * sprite as a name and calls Find when reading it back.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

#include <atomic>

namespace Engine {

void Sprite::VisitFields(FieldVisitor& v)
{
    v.Field("texture", texture);
    v.Field("rect", rect);
    v.Field("pivot", pivot);
    v.Field("pixelsPerUnit", pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, const Vec2& pivot, float pixelsPerUnit)
{
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

Rect Sprite::TextureRect() const
{
    // One non-positive side is enough to select the whole texture. Without a texture the rect is
    // returned as it is, even when empty.
    if ((rect.width <= 0 || rect.height <= 0) && texture)
        return Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return rect;
}

Vec2 Sprite::WorldSize() const
{
    const Rect r = TextureRect();
    // The check from Create is repeated because the field is public and VisitFields can also set
    // it; it keeps the divisor positive.
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return Vec2{r.width / ppu, r.height / ppu};
}

Rect Sprite::TexCoords() const
{
    // Avoids dividing by zero below. A 64x32 rect at (32, 0) in a 128x64 texture gives {0.25, 0,
    // 0.5, 0.5}.
    if (!texture || texture->Width() == 0 || texture->Height() == 0)
        return Rect{0, 0, 1, 1};
    const Rect r = TextureRect();
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return Rect{r.x / w, r.y / h, r.width / w, r.height / h};
}

std::shared_ptr<Sprite> Sprite::Find(Resources& resources, std::string_view name, bool warnIfMissing)
{
    if (name.empty())
        return nullptr;
    auto asset = resources.LoadAsset(name, false);
    if (auto sprite = std::dynamic_pointer_cast<Sprite>(asset))
        return sprite;
    if (auto texture = std::dynamic_pointer_cast<Texture>(asset))
        return texture->WholeSprite();
    if (warnIfMissing)
        Log::Warning("Sprite '" + std::string(name) + "' was not found");
    return nullptr;
}

void SpriteField(FieldVisitor& v, std::string_view fieldName, std::shared_ptr<Sprite>& sprite)
{
    // A key that is absent leaves the name untouched, so the sprite keeps its default.
    static const std::string unset = "\x01";
    std::string spriteName = v.IsReading() ? unset : std::string();
    if (!v.IsReading() && sprite) {
        World* world = World::Current();
        if (sprite->name.empty() && world) {
            // Shared by all worlds, so generated names do not repeat within a run. The name stays
            // on the sprite, and later writes reuse it.
            static std::atomic<int> counter{0};
            sprite->name = "#sprite" + std::to_string(++counter);
            world->GetResources().AddAsset(sprite->name, sprite);
        }
        spriteName = sprite->name;
    }
    v.Field(fieldName, spriteName);
    // A key that is present but empty clears the sprite. Find is told not to warn because the
    // visitor reports the failure with the field's name.
    if (v.IsReading() && spriteName != unset) {
        World* world = World::Current();
        sprite = (world && !spriteName.empty()) ? Sprite::Find(world->GetResources(), spriteName, false) : nullptr;
        if (world && !spriteName.empty() && !sprite)
            v.ReportFieldWarning(fieldName, "no sprite or texture \"" + spriteName + "\" in the resources");
    }
}

} // namespace Engine
