#pragma once
// The animation engine a character drives; this base plays nothing and turns linearly.
#include "framework/characters/CharTypes.h"

#include <string>
#include <utility>

namespace Vask {

class Char;

/// How an animation engine blends a character's turning.
enum class TurningStyle { Linear = 0, Script = 1, RootMotion = 2 };

/// Base animation engine: every clip request is accepted and does nothing.
class AnimEngine {
public:
    explicit AnimEngine(std::string className) : className(std::move(className)) {}
    virtual ~AnimEngine() = default;

    /// Class name; a character re-creates its engine when this does not end with its chosen engine's name.
    const std::string& ClassName() const { return className; }
    TurningStyle turningStyle = TurningStyle::Linear;
    /// Sprite engines draw flat sprites rather than rotating models.
    bool isSpriteBased = true;
    RootMotionType rootMotion = RootMotionType::None;

    virtual void PlayIdle(Char&) {}
    virtual void PlayWalk(Char&) {}
    virtual void PlayRun(Char&) {}
    virtual void PlayTalk(Char&) {}
    virtual void PlayTurnLeft(Char& c) { PlayIdle(c); }
    virtual void PlayTurnRight(Char& c) { PlayIdle(c); }
    virtual void PlayJump(Char&) {}
    virtual void PlayVertical(Char&) {}
    virtual void AnimateHeadTurn(Char&) {}
    /// Brings the sprite child's direction and mirroring up to the character's facing at once.
    virtual void RefreshSpriteChild(Char&) {}
    virtual void LipSync(Char&) {}
    /// Name of the sprite frame shown now; "" when the engine shows none.
    virtual std::string CurrentFrameName(Char&) { return {}; }

private:
    std::string className;
};

} // namespace Vask
