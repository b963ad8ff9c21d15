/*
 * Copies a character's render settings and scripted head target into plain records and puts them
 * back. TakeRenderData and ApplyRenderData work on the live components, while RenderDataOf and
 * WriteRenderData move the same fields out of and into a PlayerData. The live pair looks for the
 * sprite child through the native sprite engine first and falls back on the character's own
 * object. Sorting maps and head targets are stored as Constant IDs with 0 for none, so a target or
 * custom map without an ID is logged and left out.
 */
#include "framework/characters/CharacterRecords.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/characters/AnimEngine_SpritesNative.h"
#include "framework/characters/Char.h"
#include "framework/characters/SortingMap.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/ConstantID.h"
#include "framework/save/SaveData.h"
#include "framework/scenes/SceneSettings.h"

namespace Vask {

namespace {

// Null when the character runs on another kind of animation engine, so callers test the result.
// GetAnimEngine may re-create the engine, which is why the character can't be const here.
AnimEngine_SpritesNative* SpriteEngine(Char& c) { return dynamic_cast<AnimEngine_SpritesNative*>(c.GetAnimEngine()); }

/// The sprite child's sorting follower, else the character's own.
FollowSortingMap* Follower(Char& c)
{
    if (AnimEngine_SpritesNative* engine = SpriteEngine(c))
        if (FollowSortingMap* f = engine->GetFollower(c))
            return f;
    return c.GetObject().GetComponent<FollowSortingMap>();
}

/// The sprite child's renderer, else the character's.
Engine::SpriteRenderer* Renderer(Char& c)
{
    if (AnimEngine_SpritesNative* engine = SpriteEngine(c))
        if (Engine::Object* child = engine->GetSpriteChild(c))
            if (auto* r = child->GetComponent<Engine::SpriteRenderer>())
                return r;
    return c.GetObject().GetComponentInChildren<Engine::SpriteRenderer>(true);
}

} // namespace

CharRenderData TakeRenderData(Char& c, const std::string& who)
{
    CharRenderData d;
    // With another engine the lock stays at its default, false.
    if (AnimEngine_SpritesNative* engine = SpriteEngine(c))
        d.lockDirection = engine->lockDirection;
    d.spriteDirection = c.spriteDirection;
    d.lockScale = c.lockScale;
    d.spriteScale = c.spriteScale;
    if (FollowSortingMap* f = Follower(c))
        d.lockSorting = f->lockSorting;
    if (Engine::SpriteRenderer* r = Renderer(c)) {
        d.sortingOrder = r->sortingOrder;
        d.sortingLayer = r->sortingLayerName;
    }
    // The first follower found stands for them all, inactive ones included; ApplyRenderData later
    // gives every follower the same map.
    std::vector<FollowSortingMap*> followers = c.GetObject().GetComponentsInChildren<FollowSortingMap>(true);
    if (!followers.empty()) {
        FollowSortingMap* first = followers.front();
        d.followSortingMap = first->followSortingMap;
        if (!first->followSortingMap)
            if (SortingMap* map = first->customSortingMap.Get()) {
                d.customSortingMapID = ConstantID::Of(&map->GetObject());
                // The ID stays 0 here, which ApplyRenderData reads as the scene's default map.
                if (d.customSortingMapID == 0)
                    VaskDebug::LogWarning(who + " SortingMap, " + map->GetObject().name + ", was not saved because it has no Constant ID");
            }
    }
    return d;
}

void ApplyRenderData(Char& c, const CharRenderData& d)
{
    AnimEngine_SpritesNative* engine = SpriteEngine(c);
    if (engine)
        engine->lockDirection = d.lockDirection;
    c.lockScale = d.lockScale;
    // The lock lives on the follower. Without one, the sprite engine releases its sorting instead,
    // before any locked order is written to the renderer below.
    FollowSortingMap* follower = Follower(c);
    if (follower)
        follower->lockSorting = d.lockSorting;
    else if (engine)
        engine->ReleaseSorting(c);
    // Direction, scale and sorting are overwritten only under their locks; otherwise the character
    // keeps its present values.
    if (d.lockDirection)
        c.spriteDirection = d.spriteDirection;
    if (d.lockScale)
        c.spriteScale = d.spriteScale;
    if (d.lockSorting)
        if (Engine::SpriteRenderer* r = Renderer(c)) {
            r->sortingOrder = d.sortingOrder;
            r->sortingLayerName = d.sortingLayer;
        }
    SceneSettings* scene = KickStarter::sceneSettings();
    SortingMap* defaultMap = scene ? scene->sortingMap.Get() : nullptr;
    for (FollowSortingMap* f : c.GetObject().GetComponentsInChildren<FollowSortingMap>(true)) {
        f->followSortingMap = d.followSortingMap;
        SortingMap* map = nullptr;
        // A custom map is looked up only when the followers don't follow the scene's map. With
        // followSortingMap false and ID 42, object 42's map is used if found, else the default;
        // with followSortingMap true, 42 is ignored. The result is null when there is no default
        // either.
        if (!d.followSortingMap && d.customSortingMapID != 0)
            map = ConstantID::FindComponent<SortingMap>(d.customSortingMapID);
        if (!map)
            map = defaultMap;
        f->customSortingMap = map;
        f->SetSortingMap(map);
    }
}

// Must mirror WriteRenderData field by field: one added to CharRenderData but missed here would
// come back at its default.
CharRenderData RenderDataOf(const PlayerData& r)
{
    CharRenderData d;
    d.lockDirection = r.playerLockDirection;
    d.spriteDirection = r.playerSpriteDirection;
    d.lockScale = r.playerLockScale;
    d.spriteScale = r.playerSpriteScale;
    d.lockSorting = r.playerLockSorting;
    d.sortingOrder = r.playerSortingOrder;
    d.sortingLayer = r.playerSortingLayer;
    d.followSortingMap = r.followSortingMap;
    d.customSortingMapID = r.customSortingMapID;
    return d;
}

void WriteRenderData(const CharRenderData& d, PlayerData& r)
{
    r.playerLockDirection = d.lockDirection;
    r.playerSpriteDirection = d.spriteDirection;
    r.playerLockScale = d.lockScale;
    r.playerSpriteScale = d.spriteScale;
    r.playerLockSorting = d.lockSorting;
    r.playerSortingOrder = d.sortingOrder;
    r.playerSortingLayer = d.sortingLayer;
    r.followSortingMap = d.followSortingMap;
    r.customSortingMapID = d.customSortingMapID;
}

CharHeadTurnData TakeHeadTurnData(const Char& character, const std::string& who)
{
    CharHeadTurnData d;
    Engine::Object* target = character.GetHeadTurnTarget();
    // A hotspot target, or a scripted point with no object behind it, gives an empty record, which
    // ApplyHeadTurnData turns into a cleared head target.
    if (character.GetHeadFacing() != HeadFacing::Manual || !target)
        return d;
    const int id = ConstantID::Of(target);
    if (id == 0) {
        VaskDebug::LogWarning(who + " head-turning target Transform, " + target->name + ", was not saved because it has no Constant ID",
                              &character.GetObject());
        return d;
    }
    const Engine::Vec3 offset = character.GetHeadTurnTargetOffset();
    d.isHeadTurning = true;
    d.headTargetID = id;
    d.headTargetX = offset.x;
    d.headTargetY = offset.y;
    d.headTargetZ = offset.z;
    return d;
}

void ApplyHeadTurnData(Char& character, const CharHeadTurnData& data)
{
    // ID 0 is never looked up, and a failed lookup ends like an empty record: the head target is
    // cleared, whatever its kind.
    Engine::Object* target = data.isHeadTurning && data.headTargetID != 0 ? ConstantID::FindObject(data.headTargetID) : nullptr;
    if (target)
        character.SetHeadTurnTarget(target, {data.headTargetX, data.headTargetY, data.headTargetZ}, true, HeadFacing::Manual);
    else
        character.ClearHeadTurnTarget(true);
}

} // namespace Vask
