#pragma once
// Plays a sprite character's clips by name: a stem, "_" and the facing's direction suffix.
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "framework/characters/AnimEngine.h"
#include "framework/characters/SpriteDirectionData.h"

#include <memory>
#include <string>

namespace Engine {
class Animator;
class Object;
} // namespace Engine

namespace Vask {

class FollowSortingMap;

/// Sprite engine for native 2D animators: one clip per action and facing.
class AnimEngine_SpritesNative : public AnimEngine {
public:
    AnimEngine_SpritesNative() : AnimEngine("AnimEngine_SpritesNative") {}
    explicit AnimEngine_SpritesNative(std::string name) : AnimEngine(std::move(name)) {}

    // ---- Sprite settings of the character ----
    /// Child carrying the sprite renderer and animator; null: the first child (or self) with an animator.
    Engine::Object* spriteChild = nullptr;
    bool lockDirection = false;
    Vask_2DFrameFlipping frameFlipping = Vask_2DFrameFlipping::None;
    /// When false, the sprite's x scale is never touched.
    bool frameFlippingOn = true;
    bool flipCustomAnims = false;
    AngleSnapping angleSnapping = AngleSnapping::None;
    bool crossfadeAnims = false;
    bool separateTalkingLayer = false;
    int headLayer = 1;
    int mouthLayer = 2;
    std::string hideHeadClip = "HideHead";

    // ---- State ----
    float spriteAngle = 0;
    bool flipFrames = false;
    std::string headDirection;
    SpriteDirectionData directionData;
    bool directionsBuilt = false;
    /// The character object's scale when the engine first ran.
    Engine::Vec3 originalScale{1, 1, 1};

    /// Takes the character's defaults; sprite engines turn linearly.
    virtual void Declare(Char& character);
    void PlayIdle(Char& c) override;
    void PlayWalk(Char& c) override;
    void PlayRun(Char& c) override;
    void PlayTalk(Char& c) override;
    /// Runs before the clip choice each frame: updates the facing and mirroring.
    void AnimateHeadTurn(Char& c) override;
    void RefreshSpriteChild(Char& c) override;

    /// Works out spriteAngle, the character's spriteDirection and flipFrames from its facing.
    void PrepareSpriteChild(Char& c);
    /// Mirrors the sprite child by flipFrames and clears any x/y tilt in native 2D.
    void UpdateSpriteChild(Char& c);
    /// Sets the head's suffix; angles.x is the head's horizontal turn in radians.
    void TurnHead(Char& c, const Engine::Vec2& angles);
    /// Scales the character by its sprite's sorting-map follower and sets its speed factor from it.
    void UpdateScale(Char& c);
    /// Locks the follower's sorting and sets the order (or layer) directly; without a follower, the first renderer.
    void SetSorting(Char& c, int order);
    void SetSorting(Char& c, const std::string& layer);
    void ReleaseSorting(Char& c);
    /// The follower on the sprite child (or below the character); null when none.
    FollowSortingMap* GetFollower(Char& c);
    /// Locks the facing suffix to a direction.
    void SetSpriteDirection(Char& c, CharDirection direction);

    /// Plays a clip on a layer, cross-fading when asked unless it is already current or next.
    void PlayCharAnim(Char& c, const std::string& clip, int layer);
    void PlayStandardAnim(Char& c, const std::string& stem, bool includeDirection);
    void PlayHeadAnim(Char& c, const std::string& stem, bool includeDirection);
    void PlaySeparateHead(Char& c);

    Engine::Animator* GetAnimator(Char& c);
    Engine::Object* GetSpriteChild(Char& c);
    const SpriteDirectionData& Directions(Char& c);

protected:
    bool declared = false;
    bool scaleRecorded = false;
    // Every frame asks for these; the hierarchy rarely changes.
    Engine::ChildComponentCache<Engine::Animator> animatorOfCharacter, animatorOfSpriteChild;
    Engine::ChildComponentCache<FollowSortingMap> follower;
    void EnsureDeclared(Char& c);
};

/// Drives animator parameters (speed, talking, turning, direction, angle) instead of clip names.
class AnimEngine_SpritesNativeComplex : public AnimEngine_SpritesNative {
public:
    AnimEngine_SpritesNativeComplex() : AnimEngine_SpritesNative("AnimEngine_SpritesNativeComplex") {}
    std::string turnParameter;

    void Declare(Char& character) override;
    void PlayIdle(Char& c) override;
    void PlayWalk(Char& c) override { PlayIdle(c); }
    void PlayRun(Char& c) override { PlayIdle(c); }
    void PlayTalk(Char& c) override { PlayIdle(c); }
    void PlayTurnLeft(Char& c) override;
    void PlayTurnRight(Char& c) override;
    /// Index of the facing for the direction parameter: D 0, L 1, R 2, U 3, DL 4, DR 5, UL 6, UR 7.
    static int GetSpriteDirectionInt(const std::string& suffix);

private:
    void SetParameters(Char& c, float turn);
};

/// The engine object for a character's chosen engine (the base engine for kinds without one).
std::shared_ptr<AnimEngine> CreateAnimEngine(AnimationEngine kind);

} // namespace Vask
