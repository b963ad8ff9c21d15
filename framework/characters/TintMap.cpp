/*
 * Tints sprites with the colour a map has at their position. FollowTintMap picks its map in
 * ResetTintMap, and each LateUpdate first advances any intensity fade, then asks GetColorData for
 * the colour and writes it to the sprite. The sprite's alpha is passed through unchanged, so a
 * fade of its transparency can run at the same time.
 */
#include "framework/characters/TintMap.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/scenes/SceneSettings.h"

#include <algorithm>

namespace Vask {

namespace {
constexpr Engine::Color kWhite{1, 1, 1, 1};
}

// ---- TintMap ----

void TintMap::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("tintMapTexture", tintMapTexture);
    v.Field("colorModifier", colorModifier);
    v.Field("disableRenderer", disableRenderer);
}

void TintMap::Awake()
{
    if (Engine::SpriteRenderer* r = GetObject().GetComponent<Engine::SpriteRenderer>()) {
        // Saved before the next lines replace the override, after which the renderer no longer
        // holds it.
        actualTexture = r->mainTextureOverride;
        if (tintMapTexture)
            r->mainTextureOverride = tintMapTexture;
        if (disableRenderer)
            r->SetEnabled(false);
    }
}

void TintMap::AssignTexture(const std::shared_ptr<Engine::Texture>& texture)
{
    tintMapTexture = texture;
    if (Engine::SpriteRenderer* r = GetObject().GetComponent<Engine::SpriteRenderer>())
        r->mainTextureOverride = texture;
}

Engine::Color TintMap::GetColorData(const Engine::Vec3& position, float intensity, float alpha) const
{
    Engine::Color c = kWhite;
    if (intensity <= 0 || !tintMapTexture) {
        // At zero intensity this gives plain white. Without a texture, colorModifier serves as one
        // flat tint for every position, blended in by intensity.
        c = Engine::Color::Lerp(kWhite, kWhite * colorModifier, std::max(0.0f, intensity));
    } else if (const Engine::Collider* collider = GetObject().GetComponent<Engine::Collider>()) {
        // Only x and y come from the position; z is taken from the map. The ray starts 0.0005
        // before the map's plane and is 0.001 long, so it ends just behind it. A miss leaves the
        // colour white.
        Engine::Ray ray{{position.x, position.y, GetTransform().GetPosition().z - 0.0005f}, {0, 0, 1}};
        Engine::RaycastHit hit;
        if (collider->Raycast(ray, hit, 0.001f)) {
            c = tintMapTexture->GetPixelBilinear(hit.textureCoord.x, hit.textureCoord.y) * colorModifier;
            if (intensity < 1)
                c = Engine::Color::Lerp(kWhite, c, intensity);
        }
    }
    c.a = alpha;
    return c;
}

// ---- FollowTintMap ----

void FollowTintMap::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("useDefaultTintMap", useDefaultTintMap);
    v.Field("tintMap", tintMap);
    v.Field("intensity", intensity);
    v.Field("affectChildren", affectChildren);
}

void FollowTintMap::Awake()
{
    // All three start out equal, so no fade is pending until SetIntensity is called.
    targetIntensity = initialIntensity = intensity;
    ResetTintMap();
}

Engine::SpriteRenderer* FollowTintMap::Sprite() const
{
    // The loop returns on its first pass, so the first child decides the result; the object's own
    // renderer is used when there are no children.
    if (affectChildren)
        for (Engine::Object* child : GetObject().Children())
            return child->GetComponentInChildren<Engine::SpriteRenderer>();
    return GetObject().GetComponent<Engine::SpriteRenderer>();
}

void FollowTintMap::ResetTintMap()
{
    // Cleared first, so that absent scene settings leave no map rather than the previous one.
    // LateUpdate then leaves the sprite at the white set below.
    actualTintMap = nullptr;
    if (useDefaultTintMap) {
        if (SceneSettings* settings = KickStarter::sceneSettings())
            actualTintMap = dynamic_cast<TintMap*>(settings->tintMap.Get());
    } else {
        actualTintMap = tintMap.Get();
    }
    if (!actualTintMap.Get())
        VaskDebug::Log(GetObject().name + " cannot find Tint Map to follow!", &GetObject());
    if (affectChildren) {
        for (Engine::SpriteRenderer* r : GetObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
            r->color = {1, 1, 1, r->color.a};
    } else if (Engine::SpriteRenderer* r = GetObject().GetComponent<Engine::SpriteRenderer>()) {
        r->color = {1, 1, 1, r->color.a};
    }
}

void FollowTintMap::SetIntensity(float target, float time)
{
    if (time <= 0) {
        intensity = initialIntensity = targetIntensity = target;
        fadeTime = 0;
        return;
    }
    // A call during a fade starts from the intensity reached so far, so there is no jump.
    initialIntensity = intensity;
    targetIntensity = target;
    fadeStartTime = Engine::Time::Now();
    fadeTime = time;
}

void FollowTintMap::LateUpdate()
{
    // A positive fadeTime doubles as the sign that a fade is running, and it is zeroed at the end.
    // Going from 1 to 0 over 2 seconds, the intensity after half a second is 1 - 0.25 = 0.75.
    if (fadeTime > 0) {
        const float t = static_cast<float>((Engine::Time::Now() - fadeStartTime) / fadeTime);
        if (t >= 1) {
            intensity = targetIntensity;
            fadeTime = 0;
        } else {
            intensity = initialIntensity + (targetIntensity - initialIntensity) * std::max(0.0f, t);
        }
    }
    TintMap* map = actualTintMap.Get();
    Engine::SpriteRenderer* r = Sprite();
    if (!map || !r)
        return;
    r->color = map->GetColorData(GetTransform().GetPosition(), intensity, r->color.a);
}

} // namespace Vask
