/*
 * Implements the actions that change how characters and plain objects are animated, sorted, faded
 * and given materials. AssignValues resolves the configured target and parameters into runtime
 * references, and Run then acts on those, giving up early when something it needs is missing. Run
 * is polled: a non-zero return asks for another call, isRunning tells that later call from the
 * first, and 0 means the action is done. Skip, where it is overridden, goes straight to the end
 * state. RegisterAnimationActions has to be called for the types to be registered.
 */
#include "framework/actions/library/AnimationActions.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/actions/library/SoundActions.h"
#include "framework/actions/library/WorldSupport.h"
#include "framework/audio/FootstepSounds.h"
#include "framework/characters/AnimEngine_SpritesNative.h"
#include "framework/characters/Char.h"
#include "framework/characters/SortingMap.h"
#include "framework/characters/SpriteFader.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/scenes/SceneSettings.h"

namespace Vask {

using WorldSupport::ObjectOf;

namespace {

// The field goes in as its Object and the chosen subject is turned back into a Char, so the
// player, parameter, ID and field choices all share one route.
Char* AssignChar(std::vector<ActionParameter>* parameters, int parameterID, int constantID, Char* field, bool isPlayer)
{
    return WorldSupport::CharacterOf(WorldSupport::Subject(parameters, parameterID, constantID, ObjectOf(field), isPlayer));
}

AnimEngine_SpritesNative* SpriteEngine(Char& c) { return dynamic_cast<AnimEngine_SpritesNative*>(c.GetAnimEngine()); }

// A sprite engine names the animator it uses for the character. With another kind of engine, the
// character's object and its children are searched instead. The result can be null, so callers
// check it.
Engine::Animator* AnimatorOf(Char& c)
{
    AnimEngine_SpritesNative* engine = SpriteEngine(c);
    return engine ? engine->GetAnimator(c) : c.GetObject().GetComponentInChildren<Engine::Animator>(true);
}

// A fade time of zero or less cuts straight to the clip.
void PlayClip(Engine::Animator& animator, const std::string& clip, float fadeTime, int layer)
{
    if (fadeTime > 0)
        animator.CrossFade(clip, fadeTime, layer);
    else
        animator.Play(clip, layer);
}

} // namespace

// ---------------------------------------------------------------- Character: Animate

ActionCharAnim::ActionCharAnim()
{
    isDisplayed = true;
    category = ActionCategory::Character;
    title = "Animate";
    description = "Affects a Character's animation. Can play or stop a custom animation, change a standard animation, or reset to idle.";
}

// runtimeChar is left out of the visited fields because AssignValues works it out again for each
// run.
void ActionCharAnim::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("animChar", animChar);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("clip2D", clip2D);
    v.Field("clip2DParameterID", clip2DParameterID);
    v.Field("method", method);
    v.Field("standard", standard);
    v.Field("includeDirection", includeDirection);
    v.Field("changeSound", changeSound);
    v.Field("newSound", newSound);
    v.Field("newSoundParameterID", newSoundParameterID);
    v.Field("changeSpeed", changeSpeed);
    v.Field("newSpeed", newSpeed);
    v.Field("layerInt", layerInt);
    v.Field("fadeTime", fadeTime);
    v.Field("idleAfter", idleAfter);
    v.Field("idleAfterCustom", idleAfterCustom);
    v.Field("hideHead", hideHead);
}

// Parameter values are written over clip2D and newSound themselves, and those are what Run and
// Skip read. The sound is replaced only if the assigned object really is an AudioClip; otherwise
// the previous one stays.
void ActionCharAnim::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeChar = AssignChar(parameters, parameterID, constantID, animChar.Get(), isPlayer);
    clip2D = AssignString(parameters, clip2DParameterID, clip2D);
    if (auto sound = std::dynamic_pointer_cast<Engine::AudioClip>(AssignObject(parameters, newSoundParameterID, newSound)))
        newSound = sound;
}

// The first call starts the chosen method. PlayCustom and ResetToIdle may set isRunning and return
// a pause, in which case the next call comes back into the same case to continue or finish.
float ActionCharAnim::Run()
{
    Char* c = runtimeChar.Get();
    if (!c) {
        VaskDebug::LogWarning("Could not create animation engine!");
        return 0.0f;
    }
    if (!c->GetAnimEngine()) {
        VaskDebug::LogWarning("Could not create animation engine for " + c->GetObject().name);
        return 0.0f;
    }
    Engine::Animator* animator = AnimatorOf(*c);
    // With clip2D "Wave" and a spriteDirection of "L" this gives "Wave_L". An empty name gets no
    // suffix, so the empty check below still catches it.
    const std::string clip = includeDirection && !clip2D.empty() ? clip2D + "_" + c->spriteDirection : clip2D;
    switch (method) {
    case AnimMethodChar::PlayCustom: {
        if (isRunning) {
            if (animator) {
                Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layerInt);
                // normalizedTime is the played fraction of the clip. A 2 second clip at 0.25
                // leaves 2 * 0.75 - 0.1 = 1.4 seconds, so the wait ends a tenth of a second before
                // the clip does. Once the fraction reaches 1 the result is negative and the wait
                // is over.
                float remaining = info.length * (1.0f - info.normalizedTime) - 0.1f;
                if (remaining > 0)
                    return remaining;
            }
            // Only an action that waits gets this far, so idleAfter has no effect on a clip
            // started with willWait off.
            if (idleAfter)
                c->charState = CharState::Idle;
            isRunning = false;
            return 0.0f;
        }
        // Without a clip name the character's state is left untouched.
        if (clip.empty())
            return 0.0f;
        // With nothing to play the clip on, the character goes to Idle rather than being left in
        // Custom.
        if (!animator) {
            c->charState = CharState::Idle;
            return 0.0f;
        }
        c->charState = CharState::Custom;
        PlayClip(*animator, clip, fadeTime, layerInt);
        // The head clip plays on the engine's head layer, separately from the clip just started.
        // It applies only to a character with Standard talking animation whose sprite engine keeps
        // talking on a layer of its own.
        if (AnimEngine_SpritesNative* engine = SpriteEngine(*c))
            if (hideHead && c->talkingAnimation == TalkingAnimation::Standard && engine->separateTalkingLayer)
                engine->PlayCharAnim(*c, engine->hideHeadClip, engine->headLayer);
        if (!willWait)
            return 0.0f;
        // The clip's length is not read yet; the next call measures how much of it is left.
        isRunning = true;
        return defaultPauseTime();
    }
    case AnimMethodChar::StopCustom:
        // A character in any other state, such as one already idle, is left as it is.
        if (c->charState == CharState::Custom)
            c->charState = CharState::Idle;
        return 0.0f;
    case AnimMethodChar::ResetToIdle:
        // With idleAfterCustom the first call only returns a default pause, and the second,
        // finding isRunning set, applies the idle. Without it the idle is applied on the first
        // call. willWait plays no part here.
        if (idleAfterCustom && !isRunning) {
            isRunning = true;
            return defaultPauseTime();
        }
        isRunning = false;
        c->charState = CharState::Idle;
        if (AnimEngine* engine = c->GetAnimEngine())
            engine->PlayIdle(*c);
        return 0.0f;
    case AnimMethodChar::SetStandard:
        // An empty clip name keeps the current standard clip, while the speed and sound below can
        // still be changed.
        if (!clip2D.empty()) {
            switch (standard) {
            case AnimStandard::Idle: c->idleAnimSprite = clip2D; break;
            case AnimStandard::Walk: c->walkAnimSprite = clip2D; break;
            case AnimStandard::Run: c->runAnimSprite = clip2D; break;
            case AnimStandard::Talk: c->talkAnimSprite = clip2D; break;
            }
        }
        // Only walking and running have a speed scale, so changeSpeed does nothing for Idle and
        // Talk.
        if (changeSpeed) {
            if (standard == AnimStandard::Run)
                c->runSpeedScale = newSpeed;
            else if (standard == AnimStandard::Walk)
                c->walkSpeedScale = newSpeed;
        }
        // The new sound becomes the whole list for that gait, replacing every sound it held
        // before. A character with no FootstepSounds is passed over silently.
        if (changeSound && newSound && (standard == AnimStandard::Walk || standard == AnimStandard::Run))
            if (FootstepSounds* steps = c->GetObject().GetComponentInChildren<FootstepSounds>(true))
                (standard == AnimStandard::Run ? steps->runSounds : steps->footstepSounds) = {newSound};
        return 0.0f;
    }
    return 0.0f;
}

// Leaves the character as a complete run would have, without any waiting. isRunning is cleared
// first so that the call to Run further down starts afresh rather than resuming.
void ActionCharAnim::Skip()
{
    Char* c = runtimeChar.Get();
    isRunning = false;
    if (!c || !c->GetAnimEngine())
        return;
    if (method == AnimMethodChar::PlayCustom) {
        Engine::Animator* animator = AnimatorOf(*c);
        // A waited clip with idleAfter would have ended in Idle, so the clip is not played at all.
        // In the other cases the character would have stayed in Custom, so the clip is entered
        // late, at 0.8 of its length, and without a cross-fade.
        if (willWait && idleAfter) {
            c->charState = CharState::Idle;
        } else if (animator && !clip2D.empty()) {
            c->charState = CharState::Custom;
            animator->Play(includeDirection ? clip2D + "_" + c->spriteDirection : clip2D, layerInt, 0.8f);
        }
        return;
    }
    // The other methods finish in a single Run as long as ResetToIdle does not ask for its pause.
    // The flag is therefore switched off for this call and then restored, so that a later normal
    // run still waits.
    bool wait = idleAfterCustom;
    idleAfterCustom = false;
    Run();
    idleAfterCustom = wait;
    isRunning = false;
}

// ---------------------------------------------------------------- Character: Change rendering

ActionCharRender::ActionCharRender()
{
    isDisplayed = true;
    category = ActionCategory::Character;
    title = "Change rendering";
    description = "Overrides a Character's scale, sorting order, sprite direction or Sorting Map.";
}

void ActionCharRender::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("_char", _char);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("renderLock_sorting", renderLock_sorting);
    v.Field("mapType", mapType);
    v.Field("sortingOrder", sortingOrder);
    v.Field("sortingOrderParameterID", sortingOrderParameterID);
    v.Field("sortingLayer", sortingLayer);
    v.Field("sortingLayerParameterID", sortingLayerParameterID);
    v.Field("renderLock_scale", renderLock_scale);
    v.Field("scale", scale);
    v.Field("renderLock_direction", renderLock_direction);
    v.Field("direction", direction);
    v.Field("renderLock_sortingMap", renderLock_sortingMap);
    v.Field("sortingMap", sortingMap);
    v.Field("sortingMapConstantID", sortingMapConstantID);
}

void ActionCharRender::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeChar = AssignChar(parameters, parameterID, constantID, _char.Get(), isPlayer);
    sortingOrder = AssignInteger(parameters, sortingOrderParameterID, sortingOrder);
    sortingLayer = AssignString(parameters, sortingLayerParameterID, sortingLayer);
    // The map is resolved through its owning object, so the SortingMap has to be looked up again
    // on whatever object comes back.
    Engine::Object* map = AssignFile(sortingMapConstantID, ObjectOf(sortingMap.Get()));
    runtimeSortingMap = map ? map->GetComponent<SortingMap>() : nullptr;
}

// The four locks are independent, and NoChange leaves its setting alone. They all need a sprite
// engine, even the scale lock, whose values are stored on the character.
float ActionCharRender::Run()
{
    Char* c = runtimeChar.Get();
    if (!c)
        return 0.0f;
    AnimEngine_SpritesNative* engine = SpriteEngine(*c);
    if (!engine)
        return 0.0f;
    // For Set, mapType picks which SetSorting is called: the one taking a layer name or the one
    // taking an order number.
    if (renderLock_sorting == RenderLock::Release)
        engine->ReleaseSorting(*c);
    else if (renderLock_sorting == RenderLock::Set && mapType == SortingMapType::SortingLayer)
        engine->SetSorting(*c, sortingLayer);
    else if (renderLock_sorting == RenderLock::Set)
        engine->SetSorting(*c, sortingOrder);
    // The sprite form of the scale, direction and sorting-map locks.
    if (renderLock_scale == RenderLock::Set) {
        // scale is a percentage, so 150 is stored as 1.5. Release only drops the lock and does not
        // touch spriteScale here.
        c->lockScale = true;
        c->spriteScale = static_cast<float>(scale) / 100.0f;
    } else if (renderLock_scale == RenderLock::Release) {
        c->lockScale = false;
    }
    // The direction lock is held by the engine, not by the character as the scale lock is.
    if (renderLock_direction == RenderLock::Set)
        engine->SetSpriteDirection(*c, direction);
    else if (renderLock_direction == RenderLock::Release)
        engine->lockDirection = false;
    if (renderLock_sortingMap != RenderLock::NoChange) {
        SceneSettings* scene = KickStarter::sceneSettings();
        // Set uses the map resolved in AssignValues, and Release goes back to the scene's own map.
        // Either can be null, and that null is handed on to the followers.
        SortingMap* map = renderLock_sortingMap == RenderLock::Set ? runtimeSortingMap.Get() : (scene ? scene->sortingMap.Get() : nullptr);
        for (FollowSortingMap* f : c->GetObject().GetComponentsInChildren<FollowSortingMap>(true)) {
            // Following is on only after a release. A set lock turns it off, so the follower keeps
            // the custom map given to it next.
            f->followSortingMap = renderLock_sortingMap == RenderLock::Release;
            f->customSortingMap = map;
            f->SetSortingMap(map);
        }
    }
    return 0.0f;
}

// ---------------------------------------------------------------- Character: Hold object

ActionCharHold::ActionCharHold()
{
    isDisplayed = true;
    category = ActionCategory::Character;
    title = "Hold object";
    description = "Parents a GameObject to a Character's hand Transform, as chosen in the Character's inspector.";
}

void ActionCharHold::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("_char", _char);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("objectToHold", objectToHold);
    v.Field("objectToHoldID", objectToHoldID);
    v.Field("objectToHoldParameterID", objectToHoldParameterID);
    v.Field("hand", hand);
    v.Field("rotate90", rotate90);
}

void ActionCharHold::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeChar = AssignChar(parameters, parameterID, constantID, _char.Get(), isPlayer);
    // Unlike the character, the held object has no player option; it comes from the parameter, the
    // ID or the field.
    runtimeObject = AssignFile(parameters, objectToHoldParameterID, objectToHoldID, objectToHold.Get());
}

float ActionCharHold::Run()
{
    Char* c = runtimeChar.Get();
    if (!c) {
        VaskDebug::LogWarning("Could not create animation engine!");
        return 0.0f;
    }
    AnimEngine* engine = c->GetAnimEngine();
    // Sprite engines have no hands to hold anything in.
    if (!engine || engine->isSpriteBased)
        return 0.0f;
    // The rotation is set only after HoldObject has accepted the object, and it is local, so it
    // counts from the new parent. Without rotate90 any earlier local rotation is cleared to zero.
    if (Engine::Object* o = runtimeObject.Get(); o && c->HoldObject(o, hand))
        o->transform.SetLocalEulerAngles(rotate90 ? Engine::Vec3{0, 0, 90} : Engine::Vec3{0, 0, 0});
    return 0.0f;
}

// ---------------------------------------------------------------- Object: Animate

ActionAnim::ActionAnim()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Animate";
    description = "Causes a GameObject to play or stop an animation.";
}

void ActionAnim::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("_anim2D", _anim2D);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("method", method);
    v.Field("clip2D", clip2D);
    v.Field("clip2DParameterID", clip2DParameterID);
    v.Field("layerInt", layerInt);
    v.Field("fadeTime", fadeTime);
}

void ActionAnim::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeObject = AssignFile(parameters, parameterID, constantID, _anim2D.Get());
    clip2D = AssignString(parameters, clip2DParameterID, clip2D);
}

// When the action waits, the first call starts the clip and the second one ends the action. The
// wait is thus one default pause, whatever the clip's length.
float ActionAnim::Run()
{
    if (isRunning) {
        isRunning = false;
        return 0.0f;
    }
    if (method == AnimMethod::BlendShape) {
        VaskDebug::LogWarning("BlendShapes not available for 2D animation.");
        return 0.0f;
    }
    Engine::Object* o = runtimeObject.Get();
    Engine::Animator* animator = o ? o->GetComponentInChildren<Engine::Animator>(true) : nullptr;
    // A missing object, animator or clip name ends the action without a warning.
    if (!animator || clip2D.empty())
        return 0.0f;
    PlayClip(*animator, clip2D, fadeTime, layerInt);
    if (!willWait)
        return 0.0f;
    isRunning = true;
    return defaultPauseTime();
}

// ---------------------------------------------------------------- Object: Blend shape

ActionBlendShape::ActionBlendShape()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Blend shape";
    description = "Animates a Skinned Mesh Renderer's blend shape.";
}

void ActionBlendShape::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("shapeObject", shapeObject);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("shapeKey", shapeKey);
    v.Field("shapeValue", shapeValue);
    v.Field("fadeTime", fadeTime);
}

// Nothing is resolved or changed. Returning 0 lets the list carry on after the warning.
float ActionBlendShape::Run()
{
    VaskDebug::LogWarning("BlendShapes not available for 2D animation.");
    return 0.0f;
}

// ---------------------------------------------------------------- Object: Fade sprite

ActionSpriteFade::ActionSpriteFade()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Fade sprite";
    description = "Fades a sprite in or out.";
}

void ActionSpriteFade::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("spriteFader", spriteFader);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("fadeType", fadeType);
    v.Field("fadeSpeed", fadeSpeed);
}

void ActionSpriteFade::AssignValues(std::vector<ActionParameter>* parameters)
{
    // The fader is found on the resolved object itself; its children are not searched.
    Engine::Object* o = AssignFile(parameters, parameterID, constantID, ObjectOf(spriteFader.Get()));
    runtimeFader = o ? o->GetComponent<SpriteFader>() : nullptr;
}

// The fade is started on the first call only, since repeating it on each poll would start it
// again. Without a fader the time handed to KnownTime is 0, so there is no fade to wait for.
float ActionSpriteFade::Run()
{
    if (!isRunning)
        if (SpriteFader* fader = runtimeFader.Get())
            fader->Fade(fadeType, fadeSpeed);
    return KnownTime(*this, runtimeFader ? fadeSpeed : 0.0f);
}

// fadeSpeed is a duration in seconds, so passing 0 asks for the finished fade at once. This works
// whether or not Run has already started it.
void ActionSpriteFade::Skip()
{
    isRunning = false;
    if (SpriteFader* fader = runtimeFader.Get())
        fader->Fade(fadeType, 0);
}

// ---------------------------------------------------------------- Object: Change material

ActionChangeMaterial::ActionChangeMaterial()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Change material";
    description = "Changes the material on any scene-based mesh object.";
}

void ActionChangeMaterial::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("obToAffect", obToAffect);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("materialIndex", materialIndex);
    v.Field("newMaterial", newMaterial);
    v.Field("newMaterialParameterID", newMaterialParameterID);
}

void ActionChangeMaterial::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeObject = WorldSupport::Subject(parameters, parameterID, constantID, obToAffect.Get(), isPlayer);
    // The material is kept in a runtime copy, so a parameter does not overwrite newMaterial.
    runtimeMaterial = AssignObject(parameters, newMaterialParameterID, newMaterial);
}

float ActionChangeMaterial::Run()
{
    Engine::Object* o = runtimeObject.Get();
    Engine::SpriteRenderer* renderer = o ? o->GetComponentInChildren<Engine::SpriteRenderer>(true) : nullptr;
    // A negative index has to be refused before the casts below, where it would wrap to a huge
    // unsigned slot number.
    if (!renderer || !runtimeMaterial || materialIndex < 0)
        return 0.0f;
    // Slots that do not exist yet are filled with 0. With one material and index 3 the list grows
    // to four entries: slots 1 and 2 hold 0, and slot 3 receives the material's asset ID.
    if (static_cast<size_t>(materialIndex) >= renderer->materials.size())
        renderer->materials.resize(static_cast<size_t>(materialIndex) + 1, 0);
    renderer->materials[static_cast<size_t>(materialIndex)] = runtimeMaterial->assetID;
    return 0.0f;
}

void RegisterAnimationActions()
{
    // The flag lasts as long as the process, so a repeated call returns without registering the
    // types twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAction<ActionCharAnim>();
    RegisterAction<ActionCharRender>();
    RegisterAction<ActionCharHold>();
    RegisterAction<ActionAnim>();
    RegisterAction<ActionBlendShape>();
    RegisterAction<ActionSpriteFade>();
    RegisterAction<ActionChangeMaterial>();
}

} // namespace Vask
