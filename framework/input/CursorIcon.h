#pragma once
// Cursor icons: a texture, optionally a sprite sheet played as a frame animation.
#include "engine/core/Serialize.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Texture;
class Sprite;
} // namespace Engine

namespace Vask {

class CursorIconBase {
public:
    virtual ~CursorIconBase() = default;

    std::shared_ptr<Engine::Texture> texture;
    bool isAnimated = false;
    int numFrames = 1;
    int numRows = 1;
    int numCols = 1;
    /// Fraction of the screen width.
    float size = 0.04f;
    /// Frames per second before the per-frame factors.
    float animSpeed = 4.0f;
    bool endAnimOnLastFrame = false;
    bool skipFirstFrameWhenLooping = false;
    /// Fraction of the drawn size by which the picture moves up-left so its hot spot sits on the pointer.
    Engine::Vec2 clickOffset{0, 0};
    /// Per-frame factors on animSpeed; missing entries count 1.
    std::vector<float> frameSpeeds;
    bool alwaysAnimate = false;
    /// Texture name + column + row of the current frame.
    std::string uniqueIdentifier;

    // Runtime frame state.
    float frameIndex = 0.0f;
    /// UV fraction of one frame.
    float frameWidth = 1.0f;
    float frameHeight = 1.0f;

    /// Draws the icon centred on a screen point (y up) and returns the texture drawn (null when none).
    Engine::Texture* Draw(Engine::Vec2 centre, bool canAnimate = true);
    /// The drawn box (GUI coordinates, y down) of an icon centred on a screen point.
    Engine::Rect GetDrawRect(Engine::Vec2 centre) const;
    /// Advances the frame by the frame time and returns the frame's UV rectangle.
    Engine::Rect GetAnimatedRect();
    /// The animation restarts at frame 0.
    void Reset() { frameIndex = 0.0f; }
    /// Whether the icon plays its sheet (animated, at least one frame, a sheet with rows and columns).
    bool IsPlayable() const;
    /// The current frame cut from the sheet (cached per frame index); null when it cannot be cut.
    std::shared_ptr<Engine::Texture> GetCurrentFrameTexture();
    /// Forgets the cached frame sprites.
    void ClearSprites() { sprite.reset(); }
    /// Forgets the frame textures and sprites (after the texture was replaced).
    void ClearCache();
    /// A sprite of the whole texture, pivot at its centre, made once.
    Engine::Sprite* GetSprite() { return GetSharedSprite().get(); }
    std::shared_ptr<Engine::Sprite> GetSharedSprite();
    /// Copies every setting of another icon.
    void Copy(const CursorIconBase& icon);

    virtual void VisitFields(Engine::FieldVisitor& v);

private:
    int CurrentColumn(int& row) const;

    std::map<int, std::shared_ptr<Engine::Texture>> frameTextures;
    std::shared_ptr<Engine::Sprite> sprite;
    bool warnedUnplayable = false;
};

class CursorIcon : public CursorIconBase {
public:
    /// Skipped when cycling.
    bool dontCycle = false;
    std::string label;
    int lineID = -1;
    /// Stable identifier used by hotspots and items.
    int id = 0;

    /// Copies every setting, including the label and id.
    void Copy(const CursorIcon& icon);

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
