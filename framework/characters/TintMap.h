#pragma once
// Colours sprites by where they stand: a textured quad on the floor sampled under each follower.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <memory>

namespace Engine {
class Texture;
class SpriteRenderer;
} // namespace Engine

namespace Vask {

/// A tint texture laid over the floor; needs a box collider to be sampled.
class TintMap : public Engine::Component {
    ENGINE_TYPE(TintMap)
public:
    std::shared_ptr<Engine::Texture> tintMapTexture;
    Engine::Color colorModifier{1, 1, 1, 1};
    /// Hide the map's own renderer in play.
    bool disableRenderer = true;
    /// The texture the renderer showed before the map's own was assigned.
    std::shared_ptr<Engine::Texture> actualTexture;

    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    /// Uses a new tint texture (on the renderer too).
    void AssignTexture(const std::shared_ptr<Engine::Texture>& texture);
    /// Tint at a position, blended from white by intensity (0..1), with the given alpha.
    Engine::Color GetColorData(const Engine::Vec3& position, float intensity, float alpha) const;
};

/// Tints its sprite from a tint map each late frame.
class FollowTintMap : public Engine::Component {
    ENGINE_TYPE(FollowTintMap)
public:
    bool useDefaultTintMap = true;
    Engine::Ref<TintMap> tintMap;
    float intensity = 1;
    bool affectChildren = false;

    void Awake() override;
    void LateUpdate() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    /// Finds the map again and resets the sprite to white.
    void ResetTintMap();
    /// Fades the intensity to target over time seconds (at once when time ≤ 0).
    void SetIntensity(float targetIntensity, float fadeTime);
    TintMap* GetActualTintMap() const { return actualTintMap.Get(); }

private:
    Engine::SpriteRenderer* Sprite() const;
    Engine::Ref<TintMap> actualTintMap;
    float targetIntensity = 1;
    float initialIntensity = 1;
    double fadeStartTime = 0;
    float fadeTime = 0;
};

} // namespace Vask
