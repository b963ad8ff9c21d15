/*
 * Turns a character's facing into a direction suffix and plays the clip named by a stem plus that
 * suffix. AnimateHeadTurn has to run before the Play methods: it scales the character, works out
 * spriteAngle, spriteDirection and flipFrames, mirrors the sprite child and sets the head's
 * suffix, and the Play methods then only read that state. With a separate talking layer, the head
 * gets its own clip on headLayer. The complex engine shares the facing work but writes animator
 * parameters instead of choosing clips.
 */
#include "framework/characters/AnimEngine_SpritesNative.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/characters/SortingMap.h"
#include "framework/characters/Char.h"
#include "framework/scenes/SceneSettings.h"

#include <cmath>

namespace Vask {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

void ReplaceFirst(std::string& s, char from, char to)
{
    const size_t at = s.find(from);
    if (at != std::string::npos)
        s[at] = to;
}

} // namespace

std::shared_ptr<AnimEngine> CreateAnimEngine(AnimationEngine kind)
{
    switch (kind) {
    case AnimationEngine::SpritesNative: return std::make_shared<AnimEngine_SpritesNative>();
    case AnimationEngine::SpritesNativeComplex: return std::make_shared<AnimEngine_SpritesNativeComplex>();
    default: break;
    }
    // Other kinds get the base engine under a name ending in the chosen engine's name; a character
    // re-creates an engine whose name does not end that way.
    auto engine = std::make_shared<AnimEngine>(std::string("AnimEngine_") + AnimationEngineName(kind));
    engine->isSpriteBased = kind == AnimationEngine::Sprites2DToolkit;
    return engine;
}

// ---- Set-up ----

void AnimEngine_SpritesNative::Declare(Char&)
{
    turningStyle = TurningStyle::Linear;
    isSpriteBased = true;
    declared = true;
}

void AnimEngine_SpritesNative::EnsureDeclared(Char& c)
{
    if (!declared)
        Declare(c);
}

const SpriteDirectionData& AnimEngine_SpritesNative::Directions(Char& c)
{
    // Built once from the character's flags and then reused, so a later change to doDirections or
    // doDiagonals has no effect until directionsBuilt or the data's isUpgraded is cleared.
    if (!directionsBuilt || !directionData.isUpgraded) {
        directionData = SpriteDirectionData(c.doDirections, c.doDiagonals);
        directionsBuilt = true;
    }
    return directionData;
}

Engine::Object* AnimEngine_SpritesNative::GetSpriteChild(Char& c)
{
    if (spriteChild && !spriteChild->IsDestroyed())
        return spriteChild;
    if (Engine::Animator* a = animatorOfCharacter.Get(c.GetObject(), true))
        return &a->GetObject();
    // Falling back to the character itself means the result is never null, which GetAnimator
    // relies on when it dereferences it.
    return &c.GetObject();
}

Engine::Animator* AnimEngine_SpritesNative::GetAnimator(Char& c)
{
    return animatorOfSpriteChild.Get(*GetSpriteChild(c), true);
}

// ---- Facing ----

void AnimEngine_SpritesNative::PrepareSpriteChild(Char& c)
{
    EnsureDeclared(c);
    const SpriteDirectionData& set = Directions(c);
    // In flat scenes the view axes are the world's; characters keep their facing on the x-z plane.
    Engine::Vec3 forward = c.GetForward();
    // Only x and z count, rescaled to unit length: (3, 0, 4) gives r 0.6 and f 0.8. A zero length
    // skips the division.
    const float len = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (len > 0) {
        forward.x /= len;
        forward.z /= len;
    }
    const float f = forward.z;
    const float r = forward.x;
    spriteAngle = SpriteDirectionData::SpriteAngle(f, r);

    // Custom animations play unmirrored unless flipCustomAnims is set, and spriteDirection keeps
    // its last value meanwhile.
    if (c.charState == CharState::Custom && !flipCustomAnims) {
        flipFrames = false;
    } else {
        if (!lockDirection)
            c.spriteDirection = set.GetDirectionalSuffix(spriteAngle);
        if (set.HasDirections()) {
            // The suffix is rewritten to the side that has clips: facing UL under LeftMirrorsRight
            // selects the UR clip and flips it.
            if (frameFlipping == Vask_2DFrameFlipping::LeftMirrorsRight && c.spriteDirection.find('L') != std::string::npos) {
                ReplaceFirst(c.spriteDirection, 'L', 'R');
                flipFrames = true;
            } else if (frameFlipping == Vask_2DFrameFlipping::RightMirrorsLeft &&
                       c.spriteDirection.find('R') != std::string::npos) {
                ReplaceFirst(c.spriteDirection, 'R', 'L');
                flipFrames = true;
            } else {
                flipFrames = false;
            }
        }
    }
    // Snapping comes after the suffix is chosen, so it leaves the body's clip alone and affects
    // only later readers of spriteAngle, such as TurnHead and the angle parameter.
    if (angleSnapping != AngleSnapping::None)
        spriteAngle = SpriteDirectionData::FlattenSpriteAngle(spriteAngle, angleSnapping);
}

void AnimEngine_SpritesNative::UpdateSpriteChild(Char& c)
{
    Engine::Object* child = GetSpriteChild(c);
    // A sprite on the character's own object shares the character's transform, so outside native
    // 2D it is left untouched.
    if (child == &c.GetObject() && !SceneSettings::IsNative2D())
        return;
    Engine::Transform& t = child->transform;
    if (frameFlippingOn && frameFlipping != Vask_2DFrameFlipping::None) {
        Engine::Vec3 scale = t.LocalScale();
        // The sign is set from the absolute value rather than toggled, so repeated calls with the
        // same flipFrames do not flip the sprite back.
        scale.x = flipFrames ? -std::fabs(scale.x) : std::fabs(scale.x);
        t.SetLocalScale(scale);
    }
    // The character's own object is excluded because its rotation carries the facing.
    if (SceneSettings::IsNative2D() && child != &c.GetObject()) {
        const float z = t.GetLocalEulerAngles().z;
        t.SetLocalEulerAngles({0, 0, z});
    }
}

void AnimEngine_SpritesNative::AnimateHeadTurn(Char& c)
{
    // Scaling goes first because it rewrites the character's whole local scale; when the sprite
    // sits on that same object, it would otherwise undo the mirroring. TurnHead goes last because
    // it reads the direction and angle set by PrepareSpriteChild.
    UpdateScale(c);
    PrepareSpriteChild(c);
    UpdateSpriteChild(c);
    TurnHead(c, c.GetHeadTurnAngles());
}

void AnimEngine_SpritesNative::RefreshSpriteChild(Char& c)
{
    PrepareSpriteChild(c);
    UpdateSpriteChild(c);
}

void AnimEngine_SpritesNative::TurnHead(Char& c, const Engine::Vec2& angles)
{
    if (lockDirection || c.talkingAnimation != TalkingAnimation::Standard || !separateTalkingLayer) {
        headDirection = "_" + c.spriteDirection;
        return;
    }
    // The head's turn is added to the body's angle in degrees, so 0.5 radians adds about 28.6. The
    // underscore is stored with the suffix, and PlayHeadAnim appends it as it is.
    headDirection = "_" + Directions(c).GetDirectionalSuffix(spriteAngle + angles.x * kRadToDeg);
}

void AnimEngine_SpritesNative::SetSpriteDirection(Char& c, CharDirection direction)
{
    static const struct {
        CharDirection d;
        const char* suffix;
    } table[] = {{CharDirection::Up, "U"},       {CharDirection::Down, "D"},         {CharDirection::Left, "L"},
                 {CharDirection::Right, "R"},    {CharDirection::UpLeft, "UL"},      {CharDirection::DownLeft, "DL"},
                 {CharDirection::UpRight, "UR"}, {CharDirection::DownRight, "DR"}};
    for (const auto& entry : table)
        if (entry.d == direction)
            c.spriteDirection = entry.suffix;
    // A direction missing from the table keeps the current suffix but still locks it.
    lockDirection = true;
}

// ---- Scale and sorting ----

FollowSortingMap* AnimEngine_SpritesNative::GetFollower(Char& c)
{
    return follower.Get(c.GetObject());
}

void AnimEngine_SpritesNative::UpdateScale(Char& c)
{
    // Later scales are multiplied from this first recording, so they do not compound: an original
    // 2 with spriteScale 0.5 gives 1 on every call.
    if (!scaleRecorded) {
        originalScale = c.GetTransform().LocalScale();
        scaleRecorded = true;
    }
    FollowSortingMap* follower = GetFollower(c);
    if (!follower)
        return;
    if (!c.lockScale)
        c.spriteScale = follower->GetLocalScale();
    if (c.spriteScale > 0) {
        c.GetTransform().SetLocalScale(originalScale * c.spriteScale);
        // A locked scale doubles as the speed factor; otherwise the follower supplies a separate
        // one.
        c.sortingMapScale = c.lockScale ? c.spriteScale : follower->GetLocalSpeed();
    }
}

void AnimEngine_SpritesNative::SetSorting(Char& c, int order)
{
    if (FollowSortingMap* follower = GetFollower(c))
        follower->LockSortingOrder(order);
    else if (Engine::SpriteRenderer* r = c.GetObject().GetComponentInChildren<Engine::SpriteRenderer>())
        r->sortingOrder = order;
}

void AnimEngine_SpritesNative::SetSorting(Char& c, const std::string& layer)
{
    if (FollowSortingMap* follower = GetFollower(c))
        follower->LockSortingLayer(layer);
    else if (Engine::SpriteRenderer* r = c.GetObject().GetComponentInChildren<Engine::SpriteRenderer>())
        r->sortingLayerName = layer;
}

void AnimEngine_SpritesNative::ReleaseSorting(Char& c)
{
    // Only the follower's lock is lifted; an order or layer written straight to a renderer stays.
    if (FollowSortingMap* follower = GetFollower(c))
        follower->lockSorting = false;
}

// ---- Clips ----

void AnimEngine_SpritesNative::PlayCharAnim(Char& c, const std::string& clip, int layer)
{
    Engine::Animator* animator = GetAnimator(c);
    if (!animator || clip.empty())
        return;
    if (crossfadeAnims) {
        // Keeps repeated requests from starting a new cross-fade to a clip that is already playing
        // or fading in.
        if (animator->GetCurrentAnimatorStateInfo(layer).IsName(clip) || animator->GetNextAnimatorStateInfo(layer).IsName(clip))
            return;
        animator->CrossFade(clip, c.animCrossfadeSpeed, layer);
    } else {
        animator->Play(clip, layer);
    }
}

void AnimEngine_SpritesNative::PlayStandardAnim(Char& c, const std::string& stem, bool includeDirection)
{
    if (stem.empty() || !GetAnimator(c))
        return;
    // For example, stem "walk" with direction "DL" plays "walk_DL".
    PlayCharAnim(c, includeDirection ? stem + "_" + c.spriteDirection : stem, 0);
}

void AnimEngine_SpritesNative::PlayHeadAnim(Char& c, const std::string& stem, bool includeDirection)
{
    if (stem.empty() || !GetAnimator(c))
        return;
    PlayCharAnim(c, includeDirection ? stem + headDirection : stem, headLayer);
}

void AnimEngine_SpritesNative::PlaySeparateHead(Char& c)
{
    if (c.talkingAnimation != TalkingAnimation::Standard || !separateTalkingLayer)
        return;
    const bool withDirection = Directions(c).HasDirections();
    PlayHeadAnim(c, c.isTalking ? c.talkAnimSprite : c.idleAnimSprite, withDirection);
}

void AnimEngine_SpritesNative::PlayIdle(Char& c)
{
    PlayStandardAnim(c, c.idleAnimSprite, Directions(c).HasDirections());
    PlaySeparateHead(c);
}

void AnimEngine_SpritesNative::PlayWalk(Char& c)
{
    PlayStandardAnim(c, c.walkAnimSprite, Directions(c).HasDirections());
    PlaySeparateHead(c);
}

void AnimEngine_SpritesNative::PlayRun(Char& c)
{
    if (c.runAnimSprite.empty()) {
        PlayWalk(c);
        return;
    }
    PlayStandardAnim(c, c.runAnimSprite, Directions(c).HasDirections());
    PlaySeparateHead(c);
}

void AnimEngine_SpritesNative::PlayTalk(Char& c)
{
    // With a separate talking layer the body keeps its idle clip, and PlaySeparateHead, reached
    // through PlayIdle, plays the talk clip on the head while isTalking is set.
    if (c.talkAnimSprite.empty() || (c.talkingAnimation == TalkingAnimation::Standard && separateTalkingLayer)) {
        PlayIdle(c);
        return;
    }
    PlayStandardAnim(c, c.talkAnimSprite, Directions(c).HasDirections());
}

// ---- Complex engine ----

void AnimEngine_SpritesNativeComplex::Declare(Char& c)
{
    AnimEngine_SpritesNative::Declare(c);
    frameFlippingOn = false;
}

int AnimEngine_SpritesNativeComplex::GetSpriteDirectionInt(const std::string& suffix)
{
    // The position is the value sent to the animator, so reordering would change what its
    // transitions see. An unknown or empty suffix gives 0, the same as D.
    static const char* const order[] = {"D", "L", "R", "U", "DL", "DR", "UL", "UR"};
    for (int i = 0; i < 8; ++i)
        if (suffix == order[i])
            return i;
    return 0;
}

void AnimEngine_SpritesNativeComplex::SetParameters(Char& c, float turn)
{
    Engine::Animator* animator = GetAnimator(c);
    if (!animator)
        return;
    // Parameters with an empty name are skipped. While turning, the speed is sent as 0 whatever
    // moveSpeed holds.
    if (!c.moveSpeedParameter.empty())
        animator->SetFloat(c.moveSpeedParameter, turn != 0 ? 0.0f : c.moveSpeed);
    if (!c.talkParameter.empty())
        animator->SetBool(c.talkParameter, c.isTalking);
    if (!turnParameter.empty())
        animator->SetFloat(turnParameter, turn);
    if (!c.directionParameter.empty())
        animator->SetInteger(c.directionParameter, GetSpriteDirectionInt(c.spriteDirection));
    if (!c.angleParameter.empty())
        animator->SetFloat(c.angleParameter, spriteAngle);
}

// Walk, run and talk forward here too; the animator tells them apart by the moveSpeed and
// isTalking values sent.
void AnimEngine_SpritesNativeComplex::PlayIdle(Char& c) { SetParameters(c, 0); }
void AnimEngine_SpritesNativeComplex::PlayTurnLeft(Char& c) { SetParameters(c, -1); }
void AnimEngine_SpritesNativeComplex::PlayTurnRight(Char& c) { SetParameters(c, 1); }

} // namespace Vask
