#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Sprite;
class Texture;

/// Base of components that draw in the camera pass.
class RendererComponent : public Component {
public:
    /// True when the world bounds met an enabled camera's view in the last rendered frame.
    bool IsVisible() const { return isVisible; }
    /// Axis-aligned world bounds; false when there is nothing to draw.
    virtual bool GetWorldBounds(Vec3& min, Vec3& max) const { return false; }

private:
    friend class Renderer;
    bool isVisible = false;
};

/// Draws a sprite at its object's transform (a negative x scale mirrors it).
class SpriteRenderer : public RendererComponent {
    ENGINE_TYPE(SpriteRenderer)
public:
    std::shared_ptr<Sprite> sprite;
    /// Multiplied with the sprite's pixels (alpha included).
    Color color{1, 1, 1, 1};
    std::string sortingLayerName = "Default";
    /// Higher draws later within its sorting layer.
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    /// Material asset IDs (kept for saves; drawing ignores them).
    std::vector<int64_t> materials;
    /// When set, drawn instead of the sprite's texture (same rectangle).
    std::shared_ptr<Texture> mainTextureOverride;

    void VisitFields(FieldVisitor& v) override;
    bool GetWorldBounds(Vec3& min, Vec3& max) const override;

    /// The four world corners: bottom-left, bottom-right, top-right, top-left of the sprite (after flips).
    bool GetWorldCorners(Vec3 corners[4]) const;

private:
    friend class Renderer;
    /// Where the last camera pass placed this sprite on screen, and what that placement was computed from:
    /// a renderer that did not move, under a camera that did not change, is placed where it was.
    struct Placement {
        uint64_t view = 0; ///< the camera view's serial; 0 before the first placement
        uint64_t pose = 0; ///< the transform's chain version
        const Sprite* sprite = nullptr;
        Vec2 size, pivot;
        bool flipX = false, flipY = false;
        float distance = 0; ///< along the camera's view axis
        Vec2 screenMin, screenMax;
        Vec2 gui[4];
        uint64_t layersVersion = 0; ///< the sorting layers' version the layer value was read for
        std::string layerName;
        int layer = 0;
    };
    Placement placement;
};

} // namespace Engine
