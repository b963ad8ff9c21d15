#pragma once
#include "engine/core/Component.h"

namespace Vask {

/// Depth-sorting zones; the state handler asks it to update its followers in the late pass.
class SortingMap : public Engine::Component {
    ENGINE_TYPE(SortingMap)
public:
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    virtual void UpdateSimilarFollowers() {}
};

/// Follows the scene's sorting map.
class FollowSortingMap : public Engine::Component {
    ENGINE_TYPE(FollowSortingMap)
public:
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    /// Set-up when registered.
    virtual void UpdateSortingMap() {}
};

} // namespace Vask
