/*
 * Turns a position on the floor into drawing order, scale and depth. A map measures how far a
 * point lies along its forward axis and picks a band. In LateUpdate a follower looks up its band,
 * writes the band's order or layer to its renderers and stores both. UpdateSimilarFollowers groups
 * followers by those stored values and calls SetDepth to set apart the ones that share a band. A
 * follower needs Start first, which collects its renderers, saves their orders and picks the map.
 */
#include "framework/characters/SortingMap.h"

#include "engine/core/Serialize.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/characters/Char.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/scenes/SceneSettings.h"

#include <algorithm>
#include <cmath>

namespace Vask {

void SortingArea::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("z", z);
    v.Field("order", order);
    v.Field("layer", layer);
    v.Field("color", color);
    v.Field("scale", scale);
    v.Field("orderAsString", orderAsString);
}

// ---- SortingMap ----

void SortingMap::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}

void SortingMap::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

void SortingMap::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("mapType", mapType);
    v.Field("sortingAreas", sortingAreas);
    v.Field("affectScale", affectScale);
    v.Field("affectSpeed", affectSpeed);
    v.Field("originScale", originScale);
    v.Field("sortingMapScaleType", sortingMapScaleType);
    v.Field("scalingAnimationCurve", scalingAnimationCurve);
}

Engine::Vec3 SortingMap::GetAreaPosition(int i) const
{
    if (i < 0 || i >= static_cast<int>(sortingAreas.size()))
        return GetTransform().GetPosition();
    return GetTransform().GetPosition() + GetTransform().Forward() * sortingAreas[static_cast<size_t>(i)].z;
}

// Only distance along the forward axis counts, so a step sideways never changes the band. The
// first far edge ahead wins, so bands have to be listed with rising z. With edges at 2, 5 and 9, a
// point 5 along gives -3, 0 and 4, hence index 2; a point 12 along also ends in the last band.
int SortingMap::GetAreaIndex(const Engine::Vec3& position) const
{
    const int n = static_cast<int>(sortingAreas.size());
    if (n == 0)
        return -1;
    const Engine::Vec3 forward = GetTransform().Forward();
    // A strict dot test: a point exactly on an edge belongs to the band beyond it.
    for (int i = 0; i < n; ++i)
        if (Engine::Dot(forward, GetAreaPosition(i) - position) > 0)
            return i;
    return n - 1;
}

// Keys have to be sorted by x, as the first one at or beyond t ends the search. Outside the keys
// the nearest end value holds. With keys (0, 0.5) and (1, 1), t = 0.4 gives 0.5 + 0.5 × 0.4 = 0.7.
float SortingMap::EvaluateCurve(float t) const
{
    const auto& keys = scalingAnimationCurve;
    if (keys.empty())
        return 1;
    if (t <= keys.front().x)
        return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            const float span = keys[i].x - keys[i - 1].x;
            const float u = span > 0 ? (t - keys[i - 1].x) / span : 1;
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * u;
        }
    return keys.back().y;
}

float SortingMap::GetScale(const Engine::Vec3& p) const
{
    if (!affectScale)
        return 1;
    const int n = static_cast<int>(sortingAreas.size());
    if (n == 0)
        return static_cast<float>(originScale);
    const bool curve = sortingMapScaleType == SortingMapScaleType::AnimationCurve;
    // Curve values are fractions, so 0.8 becomes 80 percent. The floor of 1 keeps a low curve from
    // giving a zero or negative scale.
    auto curveScale = [&](float t) { return std::max(1.0f, EvaluateCurve(t) * 100); };
    const Engine::Vec3 forward = GetTransform().Forward();
    if (Engine::Dot(forward, GetTransform().GetPosition() - p) > 0)
        return curve ? curveScale(0) : static_cast<float>(originScale);
    const Engine::Vec3 last = GetAreaPosition(n - 1);
    if (Engine::Dot(forward, last - p) <= 0)
        return curve ? curveScale(1) : static_cast<float>(sortingAreas.back().scale);
    if (curve) {
        const float lastZ = sortingAreas.back().z;
        // The dot product is the distance left to the last edge, so t is the progress across all
        // bands together: with lastZ = 10 and 4 left, t is 0.6.
        return curveScale(lastZ != 0 ? 1 - Engine::Dot(forward, last - p) / lastZ : 1);
    }
    for (int i = 0; i < n; ++i) {
        const float ahead = Engine::Dot(forward, GetAreaPosition(i) - p);
        if (ahead <= 0)
            continue;
        const float prevZ = i == 0 ? 0 : sortingAreas[static_cast<size_t>(i - 1)].z;
        const float prevScale = static_cast<float>(i == 0 ? originScale : sortingAreas[static_cast<size_t>(i - 1)].scale);
        const float areaScale = static_cast<float>(sortingAreas[static_cast<size_t>(i)].scale);
        const float width = sortingAreas[static_cast<size_t>(i)].z - prevZ;
        if (width <= 0)
            return areaScale;
        // The proportion falls from 1 at the near edge to 0 at the far edge, hence the inversion
        // below. In a band of width 4 going from 100 to 50, 1 left ahead gives 0.25, and 0.75 ×
        // -50 + 100 = 62.5.
        const float proportion = ahead / width;
        return (1 - proportion) * (areaScale - prevScale) + prevScale;
    }
    return static_cast<float>(sortingAreas.back().scale);
}

// Puts each band but the last on a straight line from originScale at distance 0 to the last band's
// scale. With originScale 100 and a last band at z 10 with scale 50, a band at z 4 gets -20 + 100
// = 80.
void SortingMap::SetInBetweenScales()
{
    if (sortingAreas.size() < 2)
        return;
    const SortingArea& last = sortingAreas.back();
    if (last.z == 0)
        return;
    for (size_t i = 0; i + 1 < sortingAreas.size(); ++i)
        sortingAreas[i].scale =
            static_cast<int>(sortingAreas[i].z / last.z * static_cast<float>(last.scale - originScale)) + originScale;
}

bool SortingMap::SortByScreenPosition(const FollowSortingMap* a, const FollowSortingMap* b)
{
    // Orthographic 2D views: screen y grows with world y.
    return a->GetTransform().GetPosition().y < b->GetTransform().GetPosition().y;
}

// Only enabled followers on this map take part, and a separation distance of zero or less leaves
// all depths as they are. A locked follower is grouped by the order or layer it was locked to.
void SortingMap::UpdateSimilarFollowers()
{
    SceneSettings* settings = KickStarter::sceneSettings();
    StateHandler* handler = KickStarter::stateHandler();
    if (!settings || !handler || settings->sharedLayerSeparationDistance <= 0)
        return;
    std::vector<FollowSortingMap*> mine;
    for (FollowSortingMap* f : handler->FollowSortingMaps())
        if (f->GetSortingMap() == this && f->IsActiveAndEnabled())
            mine.push_back(f);
    for (const SortingArea& area : sortingAreas) {
        std::vector<FollowSortingMap*> group;
        for (FollowSortingMap* f : mine)
            if (mapType == SortingMapType::OrderInLayer ? f->SortingOrder() == area.order : f->SortingLayer() == area.layer)
                group.push_back(f);
        // A follower alone in its band returns to its original depth, which undoes an earlier
        // shift.
        if (group.size() == 1) {
            group[0]->SetDepth(0);
        } else if (group.size() > 1) {
            // The lowest on screen keeps its original depth and each one above moves a step
            // further: y values 3, 1 and 2 give depths 2, 0 and 1. Stability keeps followers of
            // equal height in the handler's order.
            std::stable_sort(group.begin(), group.end(), SortByScreenPosition);
            for (size_t k = 0; k < group.size(); ++k)
                group[k]->SetDepth(static_cast<int>(k));
        }
    }
}

// ---- FollowSortingMap ----

void FollowSortingMap::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("lockSorting", lockSorting);
    v.Field("affectChildren", affectChildren);
    v.Field("followSortingMap", followSortingMap);
    v.Field("customSortingMap", customSortingMap);
    v.Field("offsetOriginal", offsetOriginal);
    v.Field("livePreview", livePreview);
    v.Field("depthAxis", depthAxis);
}

void FollowSortingMap::Awake()
{
    ownRenderer = GetObject().GetComponent<Engine::SpriteRenderer>();
    if (!ownRenderer.Get() && !affectChildren)
        VaskDebug::LogWarning("FollowSortingMap on " + GetObject().name + " must be attached alongside a Renderer component.",
                              &GetObject());
    // SetDepth moves this object's own transform, which on the root would be the character itself,
    // so the component is switched off here.
    if (GetObject().GetComponent<Char>()) {
        VaskDebug::LogWarning("The 'Follow Sorting Map' component attached to the character '" + GetObject().name +
                                  " is on the character's root - it should instead be placed on their sprite child.  To "
                                  "prevent movement locking, the Follow Sorting Map has been disabled.",
                              &GetObject());
        SetEnabled(false);
    }
}

void FollowSortingMap::OnEnable()
{
    if (!started)
        return; // Start registers once the renderers' offsets are known.
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}

void FollowSortingMap::Start()
{
    // Has to be set before the OnEnable call below, which would otherwise return without
    // registering.
    started = true;
    renderers.clear();
    offsets.clear();
    if (affectChildren)
        for (Engine::SpriteRenderer* r : GetObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
            renderers.emplace_back(r);
    else if (ownRenderer.Get())
        renderers.emplace_back(ownRenderer.Get());
    // Indices in offsets match those in renderers. UpdateRenderers does nothing while renderers is
    // empty, so it hasn't overwritten these orders yet.
    for (auto& r : renderers)
        offsets.push_back(r.Get()->sortingOrder);
    OnEnable();
    UpdateSortingMap();
    if (!sortingMap.Get())
        VaskDebug::Log(GetObject().name + " cannot find Sorting Map to follow!", &GetObject());
}

void FollowSortingMap::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

void FollowSortingMap::UpdateSortingMap()
{
    SortingMap* next = nullptr;
    if (followSortingMap) {
        if (SceneSettings* settings = KickStarter::sceneSettings())
            next = settings->sortingMap.Get();
    } else {
        next = customSortingMap.Get();
    }
    if (next != sortingMap.Get()) {
        sortingMap = next;
        // Recorded once, with the first map found. A later change of map would otherwise take a
        // position already shifted by SetDepth as the original.
        if (!depthSet) {
            depthAxis = SceneSettings::IsTopDown() ? DepthAxis::Y : DepthAxis::Z;
            Engine::Transform& t = GetTransform();
            originalDepth = t.Parent() ? t.LocalPosition() : t.GetPosition();
            depthSet = true;
        }
    }
}

void FollowSortingMap::SetSortingMap(SortingMap* map)
{
    followSortingMap = map == nullptr;
    customSortingMap = map;
    UpdateSortingMap();
}

std::vector<Engine::SpriteRenderer*> FollowSortingMap::Renderers() const
{
    std::vector<Engine::SpriteRenderer*> out;
    for (const auto& r : renderers)
        if (Engine::SpriteRenderer* p = r.Get())
            out.push_back(p);
    return out;
}

void FollowSortingMap::UpdateRenderers()
{
    SortingMap* map = sortingMap.Get();
    if (lockSorting || !map || renderers.empty())
        return;
    const int i = map->GetAreaIndex(GetTransform().GetPosition());
    if (i < 0)
        return;
    const SortingArea& area = map->sortingAreas[static_cast<size_t>(i)];
    for (size_t k = 0; k < renderers.size(); ++k) {
        Engine::SpriteRenderer* r = renderers[k].Get();
        if (!r || (!affectChildren && r != ownRenderer.Get()))
            continue;
        // Offsets keep one follower's sprites in their own relative order: a band order of 10 and
        // original orders 0 and 2 give 10 and 12.
        const int offset = offsetOriginal && k < offsets.size() ? offsets[k] : 0;
        if (map->mapType == SortingMapType::OrderInLayer) {
            r->sortingOrder = area.order + offset;
        } else {
            r->sortingLayerName = area.layer;
            r->sortingOrder = offset;
        }
    }
    // Stored without the offset, because UpdateSimilarFollowers compares these with the band's own
    // values.
    sortingOrder = area.order;
    sortingLayer = area.layer;
}

// The shift is measured from originalDepth, not from the present position, so repeated calls don't
// add up. With a separation of 0.5, depth 3 puts z 1.5 above the original, or y 1.5 below it.
void FollowSortingMap::SetDepth(int depth)
{
    SceneSettings* settings = KickStarter::sceneSettings();
    if (!settings)
        return;
    sharedDepth = depth;
    const float d = static_cast<float>(depth) * settings->sharedLayerSeparationDistance;
    Engine::Transform& t = GetTransform();
    // Only the depth component moves, so a walking follower keeps its place on the floor.
    Engine::Vec3 p = t.Parent() ? t.LocalPosition() : t.GetPosition();
    if (depthAxis == DepthAxis::Y)
        p.y = originalDepth.y - d;
    else
        p.z = originalDepth.z + d;
    if (t.Parent())
        t.SetLocalPosition(p);
    else
        t.SetPosition(p);
}

// The lock makes UpdateRenderers return early, so the next LateUpdate doesn't overwrite this
// order.
void FollowSortingMap::LockSortingOrder(int order)
{
    lockSorting = true;
    for (Engine::SpriteRenderer* r : Renderers())
        r->sortingOrder = order;
    sortingOrder = order;
}

void FollowSortingMap::LockSortingLayer(const std::string& layer)
{
    lockSorting = true;
    for (Engine::SpriteRenderer* r : Renderers())
        r->sortingLayerName = layer;
    sortingLayer = layer;
}

float FollowSortingMap::GetLocalScale() const
{
    const SortingMap* map = sortingMap.Get();
    if (!map || !map->affectScale)
        return 0;
    return map->GetScale(GetTransform().GetPosition()) / 100;
}

float FollowSortingMap::GetLocalSpeed() const
{
    const SortingMap* map = sortingMap.Get();
    // Without affectScale GetLocalScale returns 0, which as a speed factor would mean standstill,
    // so both switches are needed.
    if (map && map->affectSpeed && map->affectScale)
        return GetLocalScale();
    return 1;
}

} // namespace Vask
