#pragma once
// Depth for flat scenes: bands across the floor set each follower's drawing order (or layer) and scale.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine {
class SpriteRenderer;
}

namespace Vask {

class FollowSortingMap;

enum class SortingMapType { SortingLayer = 0, OrderInLayer = 1 };
enum class SortingMapScaleType { Linear = 0, AnimationCurve = 1 };
enum class DepthAxis { Y = 0, Z = 1 };

/// One band: its far edge lies z along the map's forward axis.
struct SortingArea {
    float z = 0;
    int order = 0;
    std::string layer;
    Engine::Vec3 color{1, 1, 1};
    int scale = 100;
    std::string orderAsString;

    void VisitFields(Engine::FieldVisitor& v);
};

/// Depth-sorting zones; the state handler asks it to update its followers in the late pass.
class SortingMap : public Engine::Component {
    ENGINE_TYPE(SortingMap)
public:
    SortingMapType mapType = SortingMapType::OrderInLayer;
    std::vector<SortingArea> sortingAreas;
    bool affectScale = false;
    bool affectSpeed = true;
    int originScale = 100;
    SortingMapScaleType sortingMapScaleType = SortingMapScaleType::Linear;
    /// Keys (time 0..1, value) joined by straight lines.
    std::vector<Engine::Vec2> scalingAnimationCurve;

    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// World position of band i's far edge.
    Engine::Vec3 GetAreaPosition(int i) const;
    /// Index of the band a point lies in: the first whose far edge is ahead of it, else the last; -1 without bands.
    int GetAreaIndex(const Engine::Vec3& position) const;
    /// Scale in percent for a point on the floor.
    float GetScale(const Engine::Vec3& position) const;
    /// Separates followers that share a band along the depth axis.
    virtual void UpdateSimilarFollowers();
    /// Authoring aid: spreads scales evenly between the origin and the last band.
    void SetInBetweenScales();
    /// Screen-y order: true when a is lower on screen than b.
    static bool SortByScreenPosition(const FollowSortingMap* a, const FollowSortingMap* b);

private:
    float EvaluateCurve(float t) const;
};

/// Sorts its renderers (and, for characters, scales them) by where it stands on a sorting map.
class FollowSortingMap : public Engine::Component {
    ENGINE_TYPE(FollowSortingMap)
public:
    bool lockSorting = false;
    bool affectChildren = true;
    /// Follow the scene's default map rather than customSortingMap.
    bool followSortingMap = true;
    Engine::Ref<SortingMap> customSortingMap;
    bool offsetOriginal = false;
    bool livePreview = false;
    Engine::Vec3 originalDepth{0, 0, 0};
    DepthAxis depthAxis = DepthAxis::Z;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override { UpdateRenderers(); }
    void VisitFields(Engine::FieldVisitor& v) override;

    /// Takes the map to follow (scene default or custom) and records the original depth when it changes.
    virtual void UpdateSortingMap();
    /// Sets every renderer's order or layer from the band it stands in.
    void UpdateRenderers();
    /// Moves the follower from its original depth by depth × the scene's separation distance.
    void SetDepth(int depth);
    SortingMap* GetSortingMap() const { return sortingMap.Get(); }
    /// Follows the given map (the scene default when null).
    void SetSortingMap(SortingMap* map);
    /// Locks the sorting and sets the order directly.
    void LockSortingOrder(int order);
    void LockSortingLayer(const std::string& layer);
    /// Scale factor from the map (0 without one or without scaling).
    float GetLocalScale() const;
    /// Speed factor from the map (1 unless it scales speed).
    float GetLocalSpeed() const;
    int SortingOrder() const { return sortingOrder; }
    const std::string& SortingLayer() const { return sortingLayer; }
    int SharedDepth() const { return sharedDepth; }
    /// Re-reads the map after a saved game is restored.
    void AfterLoad() { UpdateSortingMap(); }

private:
    std::vector<Engine::SpriteRenderer*> Renderers() const;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> renderers;
    Engine::Ref<Engine::SpriteRenderer> ownRenderer;
    std::vector<int> offsets;
    int sortingOrder = 0;
    std::string sortingLayer;
    Engine::Ref<SortingMap> sortingMap;
    int sharedDepth = 0;
    bool depthSet = false;
    bool started = false;
};

} // namespace Vask
